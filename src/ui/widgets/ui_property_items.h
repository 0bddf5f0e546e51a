#pragma once
// The list of a template's named widgets: for each marked object the widget wanted, a member-style
// name and the path from the template's root. Stored in the template for the scripts; nothing reads
// it at run time. The authoring operations build and maintain it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_object.h"

namespace RoviraDezeri::Engine {

/// Which widget of a marked object is meant.
enum class EnumUIProperty : int32_t {
  GameObject = 1,
  Text = 2,
  Image = 3,
  RawImage = 4,
  Button = 5,
  Toggle = 6,
  ToggleGroup = 7,
  Slider = 8,
  Scrollbar = 9,
  Dropdown = 10,
  InputField = 11,
  ScrollRect = 12,
  Canvas = 13,
  SpriteRenderer = 14,
  Mask = 15,
  LayoutGroup = 16,
};

/// The short names that member-style names are made of.
struct UIPropertyNameShort {
  static const std::map<EnumUIProperty, std::string> UIPropertyNameHash;
};

/// The general window layout a template follows; an authoring choice.
enum class EnumUIGeneralType : int32_t {
  UI_C61_PopupWndL_Green = 0,
  UI_C64_PopupWndL_Red = 1,
  UI_C62_PopupWndM_Green = 2,
  UI_C65_PopupWndM_Red = 3,
  UI_C63_PopupWndS_Green = 4,
  UI_C66_PopupWndS_Red = 5,
  UI_C68_PopupWndFace = 6,
  UI_C67_FullScreenWnd = 7,
};

/// One labelled choice for `uiGeneralType`.
struct UIGeneralTypeChoice {
  using IsReflectedValue = void;
  std::string label;
  EnumUIGeneralType value = EnumUIGeneralType::UI_C61_PopupWndL_Green;
};

/// One named widget reference. Each copy of a template has its own entries, naming its own objects.
class UIPropertyType final : public reflect::Object, public engine::OwnedValue {
 public:
  reflect::Ref<engine::SceneObject> UIObj;
  std::string UIResName;
  EnumUIProperty propType = EnumUIProperty::GameObject;
  std::string UIResPath;

  reflect::Ref<reflect::Object> CloneOwned() const override;
};

/// Main thread only. An object that is null or destroyed marks nothing and matches no entry.
class UIPropertyItems final : public engine::Component {
 public:
  using Entry = reflect::Ref<UIPropertyType>;
  using Objects = std::vector<reflect::Ref<engine::SceneObject>>;

  EnumUIGeneralType uiGeneralType = EnumUIGeneralType::UI_C61_PopupWndL_Green;
  static const std::vector<UIGeneralTypeChoice> OnUIExampleSelectDropDown;
  std::vector<std::string> checkNameList;
  std::string DuplicateName;
  /// Kept sorted by UIResName.
  std::vector<Entry> propList;

  /// Marks `selectObj` as `propType`, or names its entry of that kind again; the root is this
  /// component's own object.
  Entry AddItem(const reflect::Ref<engine::SceneObject>& selectObj, EnumUIProperty propType);
  /// Fills `newProp` for `selectObj`; `isInit` gives it a name unused by the entries of other
  /// objects. Then sorts the list.
  void SetPropertyInfo(const reflect::Ref<engine::SceneObject>& root,
                       const reflect::Ref<engine::SceneObject>& selectObj, EnumUIProperty propType,
                       const Entry& newProp, bool isInit);
  /// The path of the entry of that object and kind again, its name kept.
  void Modify(const reflect::Ref<engine::SceneObject>& root,
              const reflect::Ref<engine::SceneObject>& selectObj, EnumUIProperty propType);
  /// Drops the entries whose object is no longer below `selectObj`; the paths of the rest again.
  void Refresh(const reflect::Ref<engine::SceneObject>& root,
               const reflect::Ref<engine::SceneObject>& selectObj);
  /// Every entry of `selectObj`; whether any was.
  bool RemoveAll(const reflect::Ref<engine::SceneObject>& selectObj);
  /// The first entry of `selectObj` of kind `property`; whether there was one.
  bool RemoveSigleMark(const reflect::Ref<engine::SceneObject>& selectObj, EnumUIProperty property);
  void Clear() { propList.clear(); }
  /// Whether two entries share a name; the first repeated one goes to DuplicateName.
  bool CheckPropertyDuplicateName();
  int32_t CompareProp() const { return 0; }

  /// Appends every descendant's object, depth first, each before its own descendants.
  void GetAllChild(const reflect::Ref<engine::Transform>& transform, Objects& childs) const;
  /// Appends the names of `obj`'s ancestors, nearest first, up to below `root` or the top; returns the
  /// highest transform reached (`obj` itself when its parent is `root` or none).
  reflect::Ref<engine::Transform> FindUpParentName(const reflect::Ref<engine::SceneObject>& root,
                                                   const reflect::Ref<engine::Transform>& obj,
                                                   std::vector<std::string>& parentPath) const;

 private:
  Entry Find(const reflect::Ref<engine::SceneObject>& selectObj, EnumUIProperty propType) const;
  void Sort();
};

}  // namespace RoviraDezeri::Engine
