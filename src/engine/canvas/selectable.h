#pragma once
// Selectables: widgets with a visual state (normal, highlighted, pressed, selected, disabled) that
// follows the pointer and the interactable switch, shown by tinting or swapping sprites.
#include <cstdint>
#include <vector>

#include "engine/canvas/graphic.h"
#include "engine/input/event_data.h"
#include "reflect/delegate.h"

namespace engine {

struct ColorBlock {
  using IsReflectedValue = void;
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
  friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};

struct SpriteState {
  using IsReflectedValue = void;
  reflect::Ref<Sprite> highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
  friend bool operator==(const SpriteState&, const SpriteState&) = default;
};

class Selectable;

/// How the arrow keys leave a selectable. Automatic is Horizontal and Vertical together: the
/// nearest selectable that way. Explicit names one per direction.
struct Navigation {
  using IsReflectedValue = void;
  enum class Mode : int32_t { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
  Mode mode = Mode::Automatic;
  reflect::Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
  friend bool operator==(const Navigation&, const Navigation&) = default;
};

/// A widget event: listeners run in the order added. Adding or removing during a call takes effect
/// after it; removing one that is not there does nothing.
template <class... A>
class UIEvent : public reflect::Object {
 public:
  using Listener = reflect::Delegate<void(A...)>;
  void AddListener(const Listener& listener) { listeners_.add(listener); }
  void RemoveListener(const Listener& listener) { listeners_.remove(listener); }
  void RemoveAllListeners() { listeners_.clear(); }
  int32_t GetListenerCount() const { return static_cast<int32_t>(listeners_.size()); }
  void Invoke(const reflect::Bare<A>&... args) const { listeners_(args...); }

 private:
  reflect::Multicast<A...> listeners_;
};

class ButtonClickedEvent : public UIEvent<> {};
class ToggleEvent : public UIEvent<bool> {};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
 public:
  enum class Transition : int32_t { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
  enum class SelectionState : int32_t {
    Normal = 0,
    Highlighted = 1,
    Pressed = 2,
    Selected = 3,
    Disabled = 4
  };

  Transition m_Transition = Transition::ColorTint;
  ColorBlock m_Colors;
  SpriteState m_SpriteState;
  bool m_Interactable = true;
  reflect::Ref<Graphic> m_TargetGraphic;
  Navigation m_Navigation;

  bool interactable() const { return m_Interactable; }
  /// Runs the state transition at once, also when the state it shows stays the same.
  void set_interactable(bool on);
  reflect::Ref<Graphic> targetGraphic() const { return m_TargetGraphic; }
  void set_targetGraphic(const reflect::Ref<Graphic>& graphic);
  Transition transition() const { return m_Transition; }
  void set_transition(Transition t);
  ColorBlock colors() const { return m_Colors; }
  void set_colors(const ColorBlock& colors);
  SpriteState spriteState() const { return m_SpriteState; }
  void set_spriteState(const SpriteState& state);
  Navigation navigation() const { return m_Navigation; }
  void set_navigation(const Navigation& navigation) { m_Navigation = navigation; }

  /// The interactable selectable whose centre lies most nearly that way (a world direction) from
  /// the edge of this one: the best dot / squared distance. None when nothing lies that way.
  reflect::Ref<Selectable> FindSelectable(Vector3 direction) const;
  /// By the navigation: the explicit one, the nearest one when the mode allows the axis, else none.
  virtual reflect::Ref<Selectable> FindSelectableOnLeft() const;
  virtual reflect::Ref<Selectable> FindSelectableOnRight() const;
  virtual reflect::Ref<Selectable> FindSelectableOnUp() const;
  virtual reflect::Ref<Selectable> FindSelectableOnDown() const;
  /// Selects what lies in the move's direction, when there is something active there.
  void OnMove(AxisEventData& data) override;

  /// Interactable itself and allowed by every canvas group above.
  virtual bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  /// Makes this the event system's selection.
  virtual void Select();

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void OnSelect(reflect::Object& data) override;
  void OnDeselect(reflect::Object& data) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Every enabled selectable, oldest first.
  static const std::vector<Selectable*>& allSelectables();

  // Script-facing forms.
  int32_t s_currentSelectionState() const { return static_cast<int32_t>(currentSelectionState()); }
  void s_DoStateTransition(int32_t state, bool instant) { DoStateTransition(SelectionState(state), instant); }

 protected:
  /// Shows `state`: the colour of the tint, or the sprite of the swap. Subclasses add their own.
  virtual void DoStateTransition(SelectionState state, bool instant);
  void EvaluateAndTransitionToSelectionState() { DoStateTransition(currentSelectionState(), false); }
  virtual void InstantClearState();
  void on_destroyed() override;

  bool isPointerInside = false;
  bool isPointerDown = false;
  bool hasSelection = false;
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  Button();
  reflect::Ref<ButtonClickedEvent> m_OnClick;
  reflect::Ref<ButtonClickedEvent> onClick() const { return m_OnClick; }
  void set_onClick(const reflect::Ref<ButtonClickedEvent>& e) {
    m_OnClick = e ? e : reflect::make<ButtonClickedEvent>();
  }

  /// A left click on an active, interactable button raises onClick.
  void OnPointerClick(PointerEventData& data) override;
  void OnSubmit(reflect::Object& data) override;

 protected:
  virtual void Press();
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  enum class ToggleTransition : int32_t { None = 0, Fade = 1 };
  Toggle();

  bool m_IsOn = true;
  ToggleTransition toggleTransition = ToggleTransition::Fade;
  reflect::Ref<Graphic> graphic;
  reflect::Ref<ToggleGroup> m_Group;
  reflect::Ref<ToggleEvent> m_OnValueChanged;
  reflect::Ref<ToggleEvent> onValueChanged() const { return m_OnValueChanged; }
  void set_onValueChanged(const reflect::Ref<ToggleEvent>& e) {
    m_OnValueChanged = e ? e : reflect::make<ToggleEvent>();
  }

  bool isOn() const { return m_IsOn; }
  void set_isOn(bool on) { Set(on, true); }
  /// Changes the state without raising onValueChanged.
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  reflect::Ref<ToggleGroup> group() const { return m_Group; }
  void set_group(const reflect::Ref<ToggleGroup>& group);

  void OnPointerClick(PointerEventData& data) override;
  void OnSubmit(reflect::Object& data) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  virtual void Set(bool on, bool notify);
  void PlayEffect(bool instant);
};

/// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
class ToggleGroup : public Component {
 public:
  bool m_AllowSwitchOff = false;
  bool allowSwitchOff() const { return m_AllowSwitchOff; }
  void set_allowSwitchOff(bool on) { m_AllowSwitchOff = on; }

  void RegisterToggle(Toggle& toggle);
  void UnregisterToggle(Toggle& toggle);
  /// Turns every other toggle off, without notifying them when `notify` is false.
  void NotifyToggleOn(Toggle& toggle, bool notify = true);
  void SetAllTogglesOff(bool notify = true);
  bool AnyTogglesOn() const;
  std::vector<reflect::Ref<Toggle>> ActiveToggles() const;
  /// The first toggle on, or none.
  reflect::Ref<Toggle> GetFirstActiveToggle() const;
  void EnsureValidState();

  void s_NotifyToggleOn(Toggle* toggle) {
    if (toggle) NotifyToggleOn(*toggle);
  }

 private:
  std::vector<Toggle*> toggles_;
};

}  // namespace engine
