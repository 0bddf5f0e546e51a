/*
 * Maintains a template's list of named widget references. Marking an object finds or creates its
 * entry for the wanted kind, gives it a generated name that no other object's entry uses, works
 * out its path below the root and sorts the list by name; later calls recompute paths while
 * keeping names, or drop entries whose objects are gone. Every path through SetPropertyInfo ends
 * in a sort, so entries may change position during any call that reaches it. The name table and
 * the collator are shared by all components. The rest registers the types and enums for
 * reflection.
 */
#include "ui/widgets/ui_property_items.h"

#include <unicode/coll.h>
#include <unicode/stringpiece.h>

#include <algorithm>
#include <memory>

#include "engine/scene/json_stack.h"
#include "engine/scene/transform.h"
#include "reflect/builder.h"

namespace RoviraDezeri::Engine {

namespace {

using reflect::Ref;

// Testing one side is enough, since an equal reference names the same object. Without the test, an
// empty selectObj could match an entry whose own object is empty.
bool same(const Ref<engine::SceneObject>& a, const Ref<engine::SceneObject>& b) {
  return a.alive() && a == b;
}

// Names sort as the authoring tools sort them: the root collation, case-sensitive. Main thread only.
bool name_before(const std::string& a, const std::string& b) {
  // Built on the first call and kept for the life of the program. If ICU cannot supply a collator
  // the pointer stays null, and names are compared byte by byte from then on, so the order stays
  // consistent within one run.
  static const std::unique_ptr<icu::Collator> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) return std::unique_ptr<icu::Collator>();
    // Tertiary strength lets case and accents decide between otherwise equal names. Letters come
    // first, though: m_UIBtn_a sorts before m_UIBtn_B, where a byte comparison would put the
    // capital first.
    made->setStrength(icu::Collator::TERTIARY);
    return made;
  }();
  if (!collator) return a < b;
  UErrorCode status = U_ZERO_ERROR;
  return collator->compareUTF8(icu::StringPiece(a), icu::StringPiece(b), status) == UCOL_LESS;
}

// Templates write entries in place: `{"UIObj": {"ref": "Close"}, "UIResName": "m_UIBtn_Close", ...}`.
[[maybe_unused]] const bool kEntriesInPlace =
    (engine::JsonStack::write_in_place(&reflect::type_of<UIPropertyType>,
                                       [] { return Ref<reflect::Object>(reflect::make<UIPropertyType>()); }),
     true);

}  // namespace

// The middle part of a generated name: Button gives "Btn" in m_UIBtn_Close. All sixteen kinds have
// an entry, and the short names differ, so two marks of different kinds on one object get
// different names. Changing a short name does not touch names already stored until AddItem runs
// for them again.
const std::map<EnumUIProperty, std::string> UIPropertyNameShort::UIPropertyNameHash = {
    {EnumUIProperty::GameObject, "Go"},       {EnumUIProperty::Text, "Text"},
    {EnumUIProperty::Image, "Img"},           {EnumUIProperty::RawImage, "RawImg"},
    {EnumUIProperty::Button, "Btn"},          {EnumUIProperty::Toggle, "Toggle"},
    {EnumUIProperty::ToggleGroup, "TgGroup"}, {EnumUIProperty::Slider, "Slider"},
    {EnumUIProperty::Scrollbar, "Scrlbar"},   {EnumUIProperty::Dropdown, "Dropdown"},
    {EnumUIProperty::InputField, "InField"},  {EnumUIProperty::ScrollRect, "ScrlRect"},
    {EnumUIProperty::Canvas, "Canvas"},       {EnumUIProperty::SpriteRenderer, "SpRend"},
    {EnumUIProperty::Mask, "Mask"},           {EnumUIProperty::LayoutGroup, "LyGroup"},
};

// The choices stand in the order of the enum's values, 0 to 7, so a position in this list equals
// the number of its value. The labels read large, medium and small popup, each with green then red
// title, then full-face popup and full-screen scene.
const std::vector<UIGeneralTypeChoice> UIPropertyItems::OnUIExampleSelectDropDown = {
    {"大弹窗-绿色标题", EnumUIGeneralType::UI_C61_PopupWndL_Green},
    {"大弹窗-红色标题", EnumUIGeneralType::UI_C64_PopupWndL_Red},
    {"中弹窗-绿色标题", EnumUIGeneralType::UI_C62_PopupWndM_Green},
    {"中弹窗-红色标题", EnumUIGeneralType::UI_C65_PopupWndM_Red},
    {"小弹窗-绿色标题", EnumUIGeneralType::UI_C63_PopupWndS_Green},
    {"小弹窗-红色标题", EnumUIGeneralType::UI_C66_PopupWndS_Red},
    {"拍脸", EnumUIGeneralType::UI_C68_PopupWndFace},
    {"全屏场景", EnumUIGeneralType::UI_C67_FullScreenWnd},
};

// UIObj is copied as a reference, so straight after the call both entries name the same object. A
// field added to the class has to be copied here and registered below as well, or clones lose it.
Ref<reflect::Object> UIPropertyType::CloneOwned() const {
  auto copy = reflect::make<UIPropertyType>();
  copy->UIObj = UIObj;
  copy->UIResName = UIResName;
  copy->propType = propType;
  copy->UIResPath = UIResPath;
  return copy;
}

// Returns the first match by value, so the caller's reference stays good when the list is sorted.
// Gives an empty entry when nothing matches, which includes an empty or destroyed selectObj.
UIPropertyItems::Entry UIPropertyItems::Find(const Ref<engine::SceneObject>& selectObj,
                                             EnumUIProperty propType) const {
  for (const Entry& entry : propList)
    if (entry && entry->propType == propType && same(entry->UIObj, selectObj)) return entry;
  return {};
}

UIPropertyItems::Entry UIPropertyItems::AddItem(const Ref<engine::SceneObject>& selectObj,
                                                EnumUIProperty propType) {
  if (!selectObj.alive()) return {};
  Entry entry = Find(selectObj, propType);
  // A new entry joins the list before it has a name; SetPropertyInfo then fills it in. Reusing a
  // found entry keeps this method from adding a second one for the same object and kind.
  if (!entry) entry = propList.emplace_back(reflect::make<UIPropertyType>());
  // Passing true names a reused entry afresh: a button marked as Close and since renamed Exit
  // becomes m_UIBtn_Exit.
  SetPropertyInfo(gameObject(), selectObj, propType, entry, true);
  return entry;
}

void UIPropertyItems::SetPropertyInfo(const Ref<engine::SceneObject>& root,
                                      const Ref<engine::SceneObject>& selectObj, EnumUIProperty propType,
                                      const Entry& newProp, bool isInit) {
  // Nothing changes without both an entry and a living object. An entry that is not in propList is
  // filled but not added.
  if (!newProp || !selectObj.alive()) return;
  // Set before the name search, which passes over entries of selectObj; an entry moved here from
  // another object would otherwise clash with its own old name.
  newProp->UIObj = selectObj;
  newProp->propType = propType;
  if (isInit) {
    const auto& shortNames = UIPropertyNameShort::UIPropertyNameHash;
    const auto shortName = shortNames.find(propType);
    // A Button on an object named Close gives "m_UI" + "Btn" + "_" + "Close". A kind missing from
    // the table would leave the middle empty, as in m_UI_Close.
    const std::string base = "m_UI" + (shortName == shortNames.end() ? std::string() : shortName->second) +
                             "_" + selectObj->name();
    // Each clash tries the base name with the next number: Close1, Close2, never Close12.
    std::string name = base;
    // Entries of selectObj itself do not count as clashes, so naming one again can return the same
    // name. Entries whose object was destroyed do count, and hold their names until they are
    // removed.
    const auto taken = [&] {
      return std::any_of(propList.begin(), propList.end(), [&](const Entry& other) {
        return other && !same(other->UIObj, selectObj) && other->UIResName == name;
      });
    };
    // Ends after at most one try more than the list has entries, since every failed try needs a
    // different entry holding that name.
    for (int n = 1; taken(); ++n) name = base + std::to_string(n);
    newProp->UIResName = name;
  }
  // Collected from the object upwards, so the names are joined in reverse: Close, Panel, Window
  // becomes Window/Panel/Close. The root's own name is left out, which makes the path relative to
  // it.
  std::vector<std::string> names{selectObj->name()};
  FindUpParentName(root, Ref<engine::Transform>(&selectObj->transform()), names);
  std::string path;
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    if (!path.empty()) path += '/';
    path += *name;
  }
  newProp->UIResPath = std::move(path);
  Sort();
}

void UIPropertyItems::Modify(const Ref<engine::SceneObject>& root, const Ref<engine::SceneObject>& selectObj,
                             EnumUIProperty propType) {
  // Passing false keeps UIResName; an object not marked with this kind is left alone.
  if (const Entry entry = Find(selectObj, propType)) SetPropertyInfo(root, selectObj, propType, entry, false);
}

void UIPropertyItems::Refresh(const Ref<engine::SceneObject>& root,
                              const Ref<engine::SceneObject>& selectObj) {
  Objects below;
  // The collected list does not contain selectObj itself, so an entry marking it is dropped too.
  // If selectObj is empty or destroyed, nothing is collected and the whole list is emptied.
  if (selectObj.alive()) GetAllChild(Ref<engine::Transform>(&selectObj->transform()), below);
  std::erase_if(propList, [&](const Entry& entry) {
    return !entry || !entry->UIObj.alive() ||
           std::find(below.begin(), below.end(), entry->UIObj) == below.end();
  });
  // Over a copy: each recomputed path sorts the list again, which a list stored in another order
  // would reshuffle under a walk by index.
  const std::vector<Entry> kept = propList;
  // The entries were filtered first, so each one here has a living object and Modify can find it.
  for (const Entry& entry : kept) Modify(root, entry->UIObj, entry->propType);
}

// Erasing keeps the order of the remaining entries, so no new sort is needed; null entries stay.
bool UIPropertyItems::RemoveAll(const Ref<engine::SceneObject>& selectObj) {
  const auto removed =
      std::erase_if(propList, [&](const Entry& entry) { return entry && same(entry->UIObj, selectObj); });
  return removed > 0;
}

bool UIPropertyItems::RemoveSigleMark(const Ref<engine::SceneObject>& selectObj, EnumUIProperty property) {
  const auto found = std::find_if(propList.begin(), propList.end(), [&](const Entry& entry) {
    return entry && entry->propType == property && same(entry->UIObj, selectObj);
  });
  if (found == propList.end()) return false;
  propList.erase(found);
  return true;
}

// Compares each name with those before it and stops at the first repeat, so checkNameList then
// holds just the names ahead of it. DuplicateName is written only when the result is true; after
// false it still holds its earlier value.
bool UIPropertyItems::CheckPropertyDuplicateName() {
  checkNameList.clear();
  for (const Entry& entry : propList) {
    // A null entry counts as an empty name, so two null entries, or one beside an unnamed entry,
    // are reported as a repeat with an empty DuplicateName.
    const std::string& name = entry ? entry->UIResName : std::string();
    if (std::find(checkNameList.begin(), checkNameList.end(), name) != checkNameList.end()) {
      DuplicateName = name;
      return true;
    }
    checkNameList.push_back(name);
  }
  return false;
}

void UIPropertyItems::GetAllChild(const Ref<engine::Transform>& transform, Objects& childs) const {
  if (!transform.alive()) return;
  for (const auto& child : transform->children()) {
    // Added before the recursion, which gives parent-first order: A with child B, then C, yields
    // A, B, C. The starting transform is not added, and childs is not cleared first.
    childs.push_back(child);
    GetAllChild(Ref<engine::Transform>(&child->transform()), childs);
  }
}

Ref<engine::Transform> UIPropertyItems::FindUpParentName(const Ref<engine::SceneObject>& root,
                                                         const Ref<engine::Transform>& obj,
                                                         std::vector<std::string>& parentPath) const {
  if (!obj.alive()) return {};
  engine::Transform* reached = obj.get();
  // Stops below root without adding its name. If root is not among the ancestors, or is empty, the
  // walk goes on to the top of the hierarchy and collects every name on the way.
  for (engine::Transform* up = reached->parent(); up && up->object() != root.get(); up = up->parent()) {
    parentPath.push_back(up->object()->name());
    reached = up;
  }
  return Ref<engine::Transform>(reached);
}

// Null entries sort as empty names, ahead of named ones. The stable sort keeps entries that
// compare equal in their present order, so sorting again does not shuffle them.
void UIPropertyItems::Sort() {
  std::stable_sort(propList.begin(), propList.end(), [](const Entry& a, const Entry& b) {
    return name_before(a ? a->UIResName : std::string(), b ? b->UIResName : std::string());
  });
}

}  // namespace RoviraDezeri::Engine

using namespace RoviraDezeri::Engine;

VUSK_ENUM(EnumUIProperty) {
  type.value("GameObject", EnumUIProperty::GameObject);
  type.value("Text", EnumUIProperty::Text);
  type.value("Image", EnumUIProperty::Image);
  type.value("RawImage", EnumUIProperty::RawImage);
  type.value("Button", EnumUIProperty::Button);
  type.value("Toggle", EnumUIProperty::Toggle);
  type.value("ToggleGroup", EnumUIProperty::ToggleGroup);
  type.value("Slider", EnumUIProperty::Slider);
  type.value("Scrollbar", EnumUIProperty::Scrollbar);
  type.value("Dropdown", EnumUIProperty::Dropdown);
  type.value("InputField", EnumUIProperty::InputField);
  type.value("ScrollRect", EnumUIProperty::ScrollRect);
  type.value("Canvas", EnumUIProperty::Canvas);
  type.value("SpriteRenderer", EnumUIProperty::SpriteRenderer);
  type.value("Mask", EnumUIProperty::Mask);
  type.value("LayoutGroup", EnumUIProperty::LayoutGroup);
}

VUSK_ENUM(EnumUIGeneralType) {
  type.value("UI_C61_PopupWndL_Green", EnumUIGeneralType::UI_C61_PopupWndL_Green);
  type.value("UI_C64_PopupWndL_Red", EnumUIGeneralType::UI_C64_PopupWndL_Red);
  type.value("UI_C62_PopupWndM_Green", EnumUIGeneralType::UI_C62_PopupWndM_Green);
  type.value("UI_C65_PopupWndM_Red", EnumUIGeneralType::UI_C65_PopupWndM_Red);
  type.value("UI_C63_PopupWndS_Green", EnumUIGeneralType::UI_C63_PopupWndS_Green);
  type.value("UI_C66_PopupWndS_Red", EnumUIGeneralType::UI_C66_PopupWndS_Red);
  type.value("UI_C68_PopupWndFace", EnumUIGeneralType::UI_C68_PopupWndFace);
  type.value("UI_C67_FullScreenWnd", EnumUIGeneralType::UI_C67_FullScreenWnd);
}

VUSK_CLASS(UIPropertyNameShort, void) {
  type.static_field("UIPropertyNameHash", &UIPropertyNameShort::UIPropertyNameHash);
}

VUSK_CLASS(UIGeneralTypeChoice, void) {
  type.constructor<>();
  type.field("label", &Self::label);
  type.field("value", &Self::value);
}

VUSK_CLASS(UIPropertyType, reflect::Object) {
  type.constructor<>();
  type.field("UIObj", &Self::UIObj);
  type.field("UIResName", &Self::UIResName);
  type.field("propType", &Self::propType);
  type.field("UIResPath", &Self::UIResPath);
}

// Find and Sort are not registered. propList is exposed as a plain field, so its contents can be
// set without passing through Sort, and the methods above therefore have to cope with null entries
// and any order.
VUSK_CLASS(UIPropertyItems, engine::Component) {
  type.field("uiGeneralType", &Self::uiGeneralType);
  type.static_field("OnUIExampleSelectDropDown", &Self::OnUIExampleSelectDropDown);
  type.field("checkNameList", &Self::checkNameList);
  type.field("DuplicateName", &Self::DuplicateName);
  type.field("propList", &Self::propList);
  type.method("AddItem", &Self::AddItem);
  type.method("SetPropertyInfo", &Self::SetPropertyInfo);
  type.method("Modify", &Self::Modify);
  type.method("Refresh", &Self::Refresh);
  type.method("RemoveAll", &Self::RemoveAll);
  type.method("RemoveSigleMark", &Self::RemoveSigleMark);
  type.method("Clear", &Self::Clear);
  type.method("CheckPropertyDuplicateName", &Self::CheckPropertyDuplicateName);
  type.method("CompareProp", &Self::CompareProp);
  type.method("GetAllChild", &Self::GetAllChild);
  type.method("FindUpParentName", &Self::FindUpParentName);
}
