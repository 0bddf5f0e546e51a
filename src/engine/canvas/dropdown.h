#pragma once
// Dropdowns: a selectable that shows one of its options and, when pressed, opens a list of them
// built from a template, over a full-screen blocker that closes it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/image.h"
#include "engine/canvas/selectable.h"
#include "engine/scene/instantiate.h"
#include "engine/step/step.h"
#include "engine/text/text.h"
#include "reflect/builder.h"
#include "reflect/value.h"

namespace engine {

class Canvas;
class CanvasGroup;

/// The template is a rect transform below the dropdown, inactive, holding an item (a Toggle, with an
/// optional text and image named by itemText and itemImage) inside a content rectangle. Opening
/// copies it as the child "Dropdown List" with one item per option, then makes the "Blocker"; the
/// creation steps are virtual so that subclasses can wrap them. The list sorts on its own canvas
/// above the root canvas and fades in and out over alphaFadeSpeed seconds of real time.
class Dropdown : public Selectable,
                 public IPointerClickHandler,
                 public ISubmitHandler,
                 public ICancelHandler {
 public:
  class OptionData : public reflect::Object, public OwnedValue {
   public:
    reflect::Ref<reflect::Object> CloneOwned() const override {
      return reflect::make<OptionData>(m_Text, m_Image);
    }
    OptionData() = default;
    explicit OptionData(std::string text) : m_Text(std::move(text)) {}
    explicit OptionData(reflect::Ref<Sprite> image) : m_Image(std::move(image)) {}
    OptionData(std::string text, reflect::Ref<Sprite> image)
        : m_Text(std::move(text)), m_Image(std::move(image)) {}

    std::string m_Text;
    reflect::Ref<Sprite> m_Image;

    const std::string& get_text() const { return m_Text; }
    void set_text(const std::optional<std::string>& text) { m_Text = text.value_or(""); }
    reflect::Ref<Sprite> image() const { return m_Image; }
    void set_image(const reflect::Ref<Sprite>& image) { m_Image = image; }
  };

  /// A list of options scripts can build and hand over as a whole.
  class OptionDataList : public reflect::Object, public OwnedValue {
   public:
    reflect::Ref<reflect::Object> CloneOwned() const override;
    std::vector<reflect::Ref<OptionData>> m_Options;
    const std::vector<reflect::Ref<OptionData>>& options() const { return m_Options; }
    void set_options(const std::vector<reflect::Ref<OptionData>>& options) { m_Options = options; }
  };

  class DropdownEvent : public UIEvent<int32_t> {};

  /// Added to the template's item when the template is first used; every shown item is a copy.
  class DropdownItem : public Component, public IPointerEnterHandler, public ICancelHandler {
   public:
    reflect::Ref<Text> m_Text;
    reflect::Ref<Image> m_Image;
    reflect::Ref<RectTransform> m_RectTransform;
    reflect::Ref<Toggle> m_Toggle;

    reflect::Ref<Text> get_text() const { return m_Text; }
    void set_text(const reflect::Ref<Text>& text) { m_Text = text; }
    reflect::Ref<Image> image() const { return m_Image; }
    void set_image(const reflect::Ref<Image>& image) { m_Image = image; }
    reflect::Ref<RectTransform> rectTransform() const { return m_RectTransform; }
    void set_rectTransform(const reflect::Ref<RectTransform>& rect) { m_RectTransform = rect; }
    reflect::Ref<Toggle> toggle() const { return m_Toggle; }
    void set_toggle(const reflect::Ref<Toggle>& toggle) { m_Toggle = toggle; }

    /// Hovering an item selects it, so that keys act on it.
    void OnPointerEnter(PointerEventData& data) override;
    /// Cancel on an item closes its dropdown.
    void OnCancel(reflect::Object& data) override;
  };

  Dropdown();
  ~Dropdown() override;

  reflect::Ref<RectTransform> m_Template;
  reflect::Ref<Text> m_CaptionText;
  reflect::Ref<Image> m_CaptionImage;
  reflect::Ref<Text> m_ItemText;
  reflect::Ref<Image> m_ItemImage;
  int32_t m_Value = 0;
  std::vector<reflect::Ref<OptionData>> m_Options;
  reflect::Ref<DropdownEvent> m_OnValueChanged;
  float m_AlphaFadeSpeed = 0.15f;

  reflect::Ref<RectTransform> get_template() const { return m_Template; }
  /// A new template is checked again when the list next opens.
  void set_template(const reflect::Ref<RectTransform>& rect);
  reflect::Ref<Text> captionText() const { return m_CaptionText; }
  void set_captionText(const reflect::Ref<Text>& text);
  reflect::Ref<Image> captionImage() const { return m_CaptionImage; }
  void set_captionImage(const reflect::Ref<Image>& image);
  reflect::Ref<Text> itemText() const { return m_ItemText; }
  void set_itemText(const reflect::Ref<Text>& text);
  reflect::Ref<Image> itemImage() const { return m_ItemImage; }
  void set_itemImage(const reflect::Ref<Image>& image);
  float alphaFadeSpeed() const { return m_AlphaFadeSpeed; }
  void set_alphaFadeSpeed(float seconds) { m_AlphaFadeSpeed = seconds; }
  reflect::Ref<DropdownEvent> onValueChanged() const { return m_OnValueChanged; }
  void set_onValueChanged(const reflect::Ref<DropdownEvent>& e) {
    m_OnValueChanged = e ? e : reflect::make<DropdownEvent>();
  }

  const std::vector<reflect::Ref<OptionData>>& options() const { return m_Options; }
  /// Takes the list, keeps the value within it and shows it.
  void set_options(const std::vector<reflect::Ref<OptionData>>& options);
  void AddOptions(const std::vector<reflect::Ref<OptionData>>& options);
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<reflect::Ref<Sprite>>& images);
  /// Empties the list; the value goes back to 0.
  void ClearOptions();

  int32_t value() const { return m_Value; }
  /// Clamped to the options; a change shows the option and raises onValueChanged. Without options
  /// the value stays.
  void set_value(int32_t value) { Set(value, true); }
  void SetValueWithoutNotify(int32_t value) { Set(value, false); }
  /// Puts the chosen option's text and image into the caption.
  void RefreshShownValue();

  /// Opens the list unless it is open (or still fading out), the dropdown is not interactable, or
  /// the template is unusable (logged).
  void Show();
  /// Closes the blocker at once and the list after its fade; selects the dropdown.
  void Hide();
  /// The open list, or none.
  reflect::Ref<SceneObject> dropdownList() const { return list_; }

  void OnPointerClick(PointerEventData& data) override;
  void OnSubmit(reflect::Object& data) override;
  void OnCancel(reflect::Object& data) override;

  void Awake() override;
  void Start() override;
  void OnDisable() override;

  // Script-facing forms.
  /// Texts, sprites and options, in any mix.
  void s_AddOptions(const reflect::ValueList& options);

 protected:
  /// Copies the template below the dropdown; Show names it "Dropdown List".
  virtual reflect::Ref<SceneObject> CreateDropdownList(const reflect::Ref<SceneObject>& list_template);
  virtual void DestroyDropdownList(const reflect::Ref<SceneObject>& list);
  /// Covers the root canvas just below the list: a transparent image whose button hides the dropdown.
  virtual reflect::Ref<SceneObject> CreateBlocker(const reflect::Ref<Canvas>& rootCanvas);
  virtual void DestroyBlocker(const reflect::Ref<SceneObject>& blocker);
  /// Copies the item template next to it.
  virtual reflect::Ref<DropdownItem> CreateItem(const reflect::Ref<DropdownItem>& itemTemplate);
  /// Items go with their list; nothing by default.
  virtual void DestroyItem(const reflect::Ref<DropdownItem>& item);

  void on_destroyed() override;

 private:
  VUSK_REFLECTED(Dropdown);
  void Set(int32_t value, bool notify);
  bool SetupTemplate();
  reflect::Ref<DropdownItem> AddItem(const OptionData& data, const reflect::Ref<DropdownItem>& itemTemplate);
  void OnSelectItem(size_t index);
  void PlaceList(RectTransform& list, const Canvas& root);
  void FadeList(float to, bool destroy_after);
  Step Fade(reflect::Ref<CanvasGroup> group, float to, bool destroy_after);
  void ImmediateDestroyDropdownList();

  reflect::Ref<SceneObject> list_;
  reflect::Ref<SceneObject> blocker_;
  std::vector<reflect::Ref<DropdownItem>> items_;
  reflect::Ref<StepHandle> fade_;
  bool valid_template_ = false;
};

}  // namespace engine
