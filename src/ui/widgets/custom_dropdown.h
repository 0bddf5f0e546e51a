#pragma once
// The client's dropdowns: one whose options carry a picture loaded by path when the list opens, and
// one that tells a script each time its list opens.
#include <string>
#include <vector>

#include "engine/canvas/dropdown.h"
#include "reflect/delegate.h"

class CustomDropdown : public engine::Dropdown {
 public:
  static inline const std::string CustomDropdown_OWNER = "CustomDropdown";

  /// An option whose picture is an asset path rather than a sprite.
  class CustomOptionData : public engine::Dropdown::OptionData {
   public:
    reflect::Ref<reflect::Object> CloneOwned() const override;
    std::string m_ImgPath;

    const std::string& imagePath() const { return m_ImgPath; }
    /// Once the sprite-atlas map is loaded a value names a sprite, kept as that sprite's path ("" for
    /// a name the map lacks, which is logged).
    void set_imagePath(const std::string& path);
  };

  class CustomOptionDataList : public reflect::Object, public engine::OwnedValue {
   public:
    reflect::Ref<reflect::Object> CloneOwned() const override;
    std::vector<reflect::Ref<CustomOptionData>> m_Options;
    const std::vector<reflect::Ref<CustomOptionData>>& options() const { return m_Options; }
    void set_options(const std::vector<reflect::Ref<CustomOptionData>>& options) { m_Options = options; }
    void Add(const reflect::Ref<CustomOptionData>& data) { m_Options.push_back(data); }
  };

  reflect::Ref<CustomOptionDataList> m_CustomOptions = reflect::make<CustomOptionDataList>();

  /// `data` holds tables with the keys "text" and "spriteName", one per option in order.
  void ModifyOptionData(const reflect::Ref<reflect::Table>& data);
  const std::vector<reflect::Ref<CustomOptionData>>& options() const { return m_CustomOptions->m_Options; }
  /// Keeps the list and gives the engine's dropdown one text-only option for each.
  void set_options(const std::vector<reflect::Ref<CustomOptionData>>& options);

  void OnPointerClick(engine::PointerEventData& data) override;
  void OnSubmit(reflect::Object& data) override;
  /// Loads the pictures of the open list's items and fits the list's height to its content, up to
  /// the template's height.
  void AfterShow();
  /// An empty path hides the image; otherwise the sprite is shown once loaded, and a failed load
  /// hides the image too.
  static void LoadSprite(const reflect::Ref<engine::Image>& image, const std::string& spritePath);
};

/// Remembers the list it creates and hands it to a callback each time it has put up the blocker.
class EnhancedDropdown : public engine::Dropdown {
 public:
  using BlockerAction = reflect::Delegate<void(reflect::Ref<engine::SceneObject>)>;

  reflect::Ref<engine::SceneObject> mDropdownList;
  BlockerAction mAfterCreateBlockerAction;

  void RegisterCreateBlocker(const BlockerAction& action);

 protected:
  reflect::Ref<engine::SceneObject> CreateDropdownList(
      const reflect::Ref<engine::SceneObject>& list_template) override;
  /// What the callback raises is logged; the blocker is returned all the same.
  reflect::Ref<engine::SceneObject> CreateBlocker(const reflect::Ref<engine::Canvas>& rootCanvas) override;
};
