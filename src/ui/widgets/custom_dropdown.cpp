/*
 * Turns script tables or option lists into dropdown entries with pictures, and sizes the opened
 * list to its content. The full options live in m_CustomOptions while the engine's dropdown
 * receives text-only copies, so both lists must agree position by position; set_options writes the
 * two together. A click or submit first runs the base handler and then AfterShow, which pairs the
 * visible items with the options and starts the picture loads. EnhancedDropdown works apart from
 * this: it stores the list object it creates and passes it to a registered action once the blocker
 * exists.
 */
#include "ui/widgets/custom_dropdown.h"

#include <algorithm>

#include "engine/canvas/image.h"
#include "engine/canvas/layout_rebuilder.h"
#include "engine/canvas/scroll_rect.h"
#include "engine/scene/scene_object.h"
#include "host/logging/d.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "reflect/table.h"
#include "resource/atlas_cache_manager.h"
#include "resource/resource_manager.h"

using RoviraDezeri::Engine::ResourceManager;

namespace {

// A value of any other kind reads as "", so a number under "text" gives a blank label instead of
// an error.
std::string text_at(reflect::Table& entry, const char* key) {
  const reflect::Value v = entry.get(reflect::Value(key));
  return v.kind() == reflect::Value::Kind::Text ? v.as_text() : std::string();
}

}  // namespace

reflect::Ref<reflect::Object> CustomDropdown::CustomOptionData::CloneOwned() const {
  auto copy = reflect::make<CustomOptionData>();
  copy->m_Text = m_Text;
  // The path is copied as stored, not through set_imagePath, so an already resolved path is not
  // looked up again as a sprite name.
  copy->m_Image = m_Image;
  copy->m_ImgPath = m_ImgPath;
  return copy;
}

void CustomDropdown::CustomOptionData::set_imagePath(const std::string& path) {
  const auto& atlases = AtlasCacheManager::Instance();
  // The lookup happens only at assignment: a name set while the map is absent is kept as given and
  // is not resolved later.
  m_ImgPath = atlases.HasSpriteMap() && !path.empty() ? atlases.GetSpritePath(path, true) : path;
}

reflect::Ref<reflect::Object> CustomDropdown::CustomOptionDataList::CloneOwned() const {
  auto copy = reflect::make<CustomOptionDataList>();
  // Each option is cloned, so editing the copy leaves the source's options alone. Null entries
  // stay null to keep the positions.
  for (const auto& option : m_Options)
    copy->m_Options.push_back(option ? option->CloneOwned().as<CustomOptionData>() : option);
  return copy;
}

void CustomDropdown::ModifyOptionData(const reflect::Ref<reflect::Table>& data) {
  VUSK_HOTFIX(&CustomDropdown::ModifyOptionData, data);
  std::vector<reflect::Ref<CustomOptionData>> list;
  // A null table counts as empty and therefore clears the dropdown.
  const int64_t count = data ? data->length() : 0;
  // Table positions start at 1, while the vector built here starts at 0: entry 1 becomes option 0.
  for (int64_t i = 1; i <= count; ++i) {
    // An entry that is no table still takes its place, as an empty option.
    const reflect::Value entry = data->get(reflect::Value(i));
    auto option = reflect::make<CustomOptionData>();
    if (entry.kind() == reflect::Value::Kind::Table && entry.as_table()) {
      option->m_Text = text_at(*entry.as_table(), "text");
      option->set_imagePath(text_at(*entry.as_table(), "spriteName"));
    }
    list.push_back(option);
  }
  set_options(list);
}

void CustomDropdown::set_options(const std::vector<reflect::Ref<CustomOptionData>>& options) {
  m_CustomOptions->m_Options = options;
  std::vector<reflect::Ref<OptionData>> shown;
  shown.reserve(options.size());
  // A null option still gets a blank label; dropping it would shift every later item against
  // m_CustomOptions.
  for (const auto& option : options)
    shown.push_back(reflect::make<OptionData>(option ? option->get_text() : std::string()));
  Dropdown::set_options(shown);
}

void CustomDropdown::OnPointerClick(engine::PointerEventData& data) {
  // The base handler must run first, because AfterShow searches for the list among this object's
  // children.
  Dropdown::OnPointerClick(data);
  AfterShow();
}

void CustomDropdown::OnSubmit(reflect::Object& data) {
  Dropdown::OnSubmit(data);
  AfterShow();
}

void CustomDropdown::AfterShow() {
  VUSK_HOTFIX(&CustomDropdown::AfterShow);
  engine::Transform* list = transform().Find("Dropdown List");
  const auto scroll =
      list ? list->object()->GetComponent<engine::ScrollRect>() : reflect::Ref<engine::ScrollRect>();
  // Also the way out when no list is open.
  if (!scroll) return;
  const auto content = scroll->content();
  const auto& options = m_CustomOptions->m_Options;
  if (content) {
    // Counts active children only, while i counts all of them. With children [inactive, A, B] and
    // options [x, y], i = 1 pairs A with x and i = 2 pairs B with y.
    size_t shown = 0;
    for (int i = 0; i < content->childCount() && shown < options.size(); ++i) {
      engine::Transform& child = content->GetChild(i);
      if (!child.object()->activeSelf()) continue;
      const auto item = child.object()->GetComponent<DropdownItem>();
      if (item && item->image() && options[shown]) LoadSprite(item->image(), options[shown]->imagePath());
      // Advances even when the child has no item or the option is null, so later pictures stay
      // with their labels.
      ++shown;
    }
  }
  engine::RectTransform* list_rect = list->as_rect();
  const auto viewport = scroll->viewport();
  if (!list_rect || !viewport || !content) return;
  // The content's height is read just below, so the layout has to be brought up to date now rather
  // than in a later pass.
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content.get());
  // The viewport's vertical insets stay around the content.
  float height = viewport->offset_min().y - viewport->offset_max().y + content->rect().w;
  // With offset_min.y = 4, offset_max.y = -6 and content 200 high, height is 4 + 6 + 200 = 210; a
  // template 150 high cuts it to 150.
  if (m_Template) height = std::min(height, m_Template->rect().w);
  list_rect->set_size_delta({list_rect->size_delta().x, height});
}

void CustomDropdown::LoadSprite(const reflect::Ref<engine::Image>& image, const std::string& spritePath) {
  if (!image) return;
  if (spritePath.empty()) {
    image->set_enabled(false);
    return;
  }
  ResourceManager::Instance()
      .GetAsset<engine::Sprite>(spritePath, CustomDropdown_OWNER)
      ->OnPromiseEvent(
          [image](const reflect::Ref<engine::Sprite>& sprite) {
            // The load may finish after the list has closed, so the captured reference is tested
            // again before use.
            if (!image) return;
            image->set_sprite(sprite);
            // A load that succeeds with a null sprite hides the image as well.
            image->set_enabled(static_cast<bool>(sprite));
          },
          [image](PromiseFailure failure) {
            ResourceManager::LogException(failure);
            if (image) image->set_enabled(false);
          });
}

void EnhancedDropdown::RegisterCreateBlocker(const BlockerAction& action) {
  VUSK_HOTFIX(&EnhancedDropdown::RegisterCreateBlocker, action);
  // One action is held at a time; registering again replaces the earlier one.
  mAfterCreateBlockerAction = action;
}

reflect::Ref<engine::SceneObject> EnhancedDropdown::CreateDropdownList(
    const reflect::Ref<engine::SceneObject>& list_template) {
  // CreateBlocker passes on whatever was stored here last, so the list has to be created before
  // its blocker.
  return mDropdownList = Dropdown::CreateDropdownList(list_template);
}

reflect::Ref<engine::SceneObject> EnhancedDropdown::CreateBlocker(
    const reflect::Ref<engine::Canvas>& rootCanvas) {
  auto blocker = Dropdown::CreateBlocker(rootCanvas);
  if (mAfterCreateBlockerAction) {
    // The blocker already exists here; an exception leaving this method would keep the caller from
    // receiving it.
    try {
      mAfterCreateBlockerAction(mDropdownList);
    } catch (const std::exception& e) {
      D::LogException(e);
    }
  }
  return blocker;
}

using CustomOptionData = CustomDropdown::CustomOptionData;
using CustomOptionDataList = CustomDropdown::CustomOptionDataList;

VUSK_CLASS(CustomOptionData, engine::Dropdown::OptionData) {
  type.constructor<>();
  // Writing this field stores the string untouched, whereas the imagePath property goes through
  // the sprite lookup.
  type.field("m_ImgPath", &Self::m_ImgPath);
  type.property("imagePath", &Self::imagePath, &Self::set_imagePath);
}

VUSK_CLASS(CustomOptionDataList, reflect::Object) {
  type.constructor<>();
  type.field("m_Options", &Self::m_Options);
  type.property("options", &Self::options, &Self::set_options);
  type.method("Add", &Self::Add);
}

VUSK_CLASS(CustomDropdown, engine::Dropdown) {
  type.constant("CustomDropdown_OWNER", reflect::Value(Self::CustomDropdown_OWNER));
  type.field("m_CustomOptions", &Self::m_CustomOptions);
  // Assigning this property also refreshes the engine's labels; changing the list inside
  // m_CustomOptions does not.
  type.property("options", &Self::options, &Self::set_options);
  type.method("ModifyOptionData", &Self::ModifyOptionData);
  type.method("AfterShow", &Self::AfterShow);
  type.method("LoadSprite", &Self::LoadSprite);
}

VUSK_CLASS(EnhancedDropdown, engine::Dropdown) {
  type.field("mDropdownList", &Self::mDropdownList);
  type.field("mAfterCreateBlockerAction", &Self::mAfterCreateBlockerAction);
  type.method("RegisterCreateBlocker", &Self::RegisterCreateBlocker);
}
