#pragma once
// Button parts that make no picture: a click sound handed to the scripts, and a graphic that only
// catches the pointer.
#include <functional>
#include <string>
#include <vector>

#include "engine/canvas/dropdown.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/selectable.h"
#include "engine/scene/component.h"
#include "ui/widgets/tab_button.h"

namespace VUSK::UI {

/// Tells the scripts which sound a control's event plays; the scripts play it. It listens from its
/// creation to its destruction: to the targets that are set, or else to the button (failing that,
/// the tab) on its own object. A toggle or tab sounds only when it turns on.
class KAGUSoundEffectUnit final : public engine::Component {
 public:
  using TriggerHandle = reflect::Delegate<void(reflect::Ref<engine::Component>, std::string)>;

  reflect::Ref<TabButton> DestTabButton;
  reflect::Ref<engine::Toggle> DestToggle;
  reflect::Ref<engine::Button> DestButton;
  reflect::Ref<engine::Dropdown> DestDropDown;
  std::string SoundType;
  reflect::Ref<engine::Button> _selfButton;
  reflect::Ref<TabButton> _selfTabButton;
  bool _enableSound = true;

  bool get_EnableSound() const { return _enableSound; }
  void set_EnableSound(bool on) { _enableSound = on; }
  /// Puts `handle` in the notification table's slot for triggered sounds.
  static void RegistSoundEffectTriggerHandle(const TriggerHandle& handle);

  void Awake() override;
  void OnDestroy() override;

 private:
  void Trigger(const reflect::Ref<engine::Component>& control);
  template <class Widget, class Event>
  void listen(const reflect::Ref<Widget>& widget, const reflect::Ref<Event>& event, bool only_on);

  std::vector<std::function<void()>> unhook_;
};

}  // namespace VUSK::UI

/// Hit by the pointer over its whole rectangle and never drawn.
class EmptyRaycastGraphic : public engine::Graphic {
 protected:
  void OnPopulateMesh(engine::VertexHelper& vh) override;
};

/// The same graphic under the name the scripts and templates also know it by.
class Empty4Raycast final : public EmptyRaycastGraphic {};
