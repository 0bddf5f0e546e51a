/*
 * Shows the chosen option in a caption and, on request, a list of options copied from a template.
 * Show checks the template if it changed, copies it, adds one item per option, sizes and places
 * the list, fades it in and puts a full-canvas blocker beneath it. Choosing an item, tapping the
 * blocker or cancelling leads to Hide, which removes the blocker at once and fades the list out
 * before destroying it. The list reference stays set until that fade ends, and it is what keeps a
 * second list from opening.
 */
#include "engine/canvas/dropdown.h"

#include <algorithm>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphic_raycaster.h"
#include "engine/input/event_system.h"
#include "engine/log/log.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "reflect/builder.h"

namespace engine {

reflect::Ref<reflect::Object> Dropdown::OptionDataList::CloneOwned() const {
  auto copy = reflect::make<OptionDataList>();
  // Options are cloned one by one, so the copy can be edited apart from the source. Null entries
  // are kept as null, so indices stay the same.
  for (const auto& option : m_Options)
    copy->m_Options.push_back(option ? option->CloneOwned().as<OptionData>() : option);
  return copy;
}

namespace {

// The list sorts above ordinary UI, its blocker just below it.
constexpr int32_t kListSortingOrder = 30000;

template <class T>
reflect::Ref<T> get_or_add(SceneObject& object) {
  if (auto found = object.GetComponent<T>()) return found;
  return object.AddComponent<T>();
}

/// Gives `target` a raycaster of each kind the canvas of `source` has, so that it takes the same
/// touches; a graphic raycaster when there are none.
void copy_raycasters(const Canvas* source, SceneObject& target) {
  bool any = false;
  if (source && source->object()) {
    for (const auto& c : source->object()->components()) {
      if (!dynamic_cast<BaseRaycaster*>(c.get()) || c->destroy_pending()) continue;
      any = true;
      // A kind the target already has is not added twice, which matters because a template can be
      // set up more than once.
      if (!target.GetComponent(c->type_info())) target.AddComponent(c->type_info());
    }
  }
  if (!any) get_or_add<GraphicRaycaster>(target);
}

/// Mirrors the rectangle's anchors, pivot and anchored position on one axis.
void flip_on_axis(RectTransform& rect, int axis) {
  glm::vec2 pivot = rect.pivot(), low = rect.anchor_min(), high = rect.anchor_max();
  glm::vec2 at = rect.anchored_position();
  pivot[axis] = 1 - pivot[axis];
  // The new upper anchor needs the old lower one, which the next line overwrites.
  const float old_low = low[axis];
  low[axis] = 1 - high[axis];
  high[axis] = 1 - old_low;
  at[axis] = -at[axis];
  rect.set_pivot(pivot);
  rect.set_anchor_min(low);
  rect.set_anchor_max(high);
  rect.set_anchored_position(at);
}

}  // namespace

Dropdown::Dropdown() : m_OnValueChanged(reflect::make<DropdownEvent>()) {}
Dropdown::~Dropdown() = default;

void Dropdown::DropdownItem::OnPointerEnter(PointerEventData&) {
  const auto system = EventSystem::current();
  // Hovering moves the selection to the item, but not while the event system is in the middle of
  // another selection change.
  if (system && object() && !system->alreadySelecting()) system->SetSelectedGameObject(gameObject());
}

void Dropdown::DropdownItem::OnCancel(reflect::Object&) {
  if (!object()) return;
  // While the list is open the selection sits on an item, so a cancel arrives here and is passed
  // up to the dropdown.
  if (auto dropdown = object()->GetComponentInParent<Dropdown>()) dropdown->Hide();
}

void Dropdown::set_template(const reflect::Ref<RectTransform>& rect) {
  m_Template = rect;
  // Makes the next Show run SetupTemplate again before it copies the template.
  valid_template_ = false;
}

void Dropdown::set_captionText(const reflect::Ref<Text>& text) {
  m_CaptionText = text;
  RefreshShownValue();
}

void Dropdown::set_captionImage(const reflect::Ref<Image>& image) {
  m_CaptionImage = image;
  RefreshShownValue();
}

void Dropdown::set_itemText(const reflect::Ref<Text>& text) {
  m_ItemText = text;
  valid_template_ = false;
}

void Dropdown::set_itemImage(const reflect::Ref<Image>& image) {
  m_ItemImage = image;
  valid_template_ = false;
}

void Dropdown::set_options(const std::vector<reflect::Ref<OptionData>>& options) {
  m_Options = options;
  // Keeps the value inside the new options without raising the event: value 4 with two options
  // becomes 1, and with no options it becomes 0.
  m_Value = std::clamp(m_Value, 0, std::max(static_cast<int32_t>(m_Options.size()) - 1, 0));
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<reflect::Ref<OptionData>>& options) {
  m_Options.insert(m_Options.end(), options.begin(), options.end());
  // Appending leaves the value alone, but the caption can still change, as when the list was empty
  // before.
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& text : texts) m_Options.push_back(reflect::make<OptionData>(text));
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<reflect::Ref<Sprite>>& images) {
  for (const auto& image : images) m_Options.push_back(reflect::make<OptionData>(image));
  RefreshShownValue();
}

void Dropdown::s_AddOptions(const reflect::ValueList& options) {
  // Collected apart first, so m_Options is untouched until every entry has been accepted.
  std::vector<reflect::Ref<OptionData>> added;
  for (const auto& v : options) {  // all or nothing: a bad entry adds none
    if (v.kind() == reflect::Value::Kind::Text) {
      added.push_back(reflect::make<OptionData>(v.as_text()));
    } else if (v.kind() == reflect::Value::Kind::Object && v.as_object().as<OptionData>()) {
      added.push_back(v.as_object().as<OptionData>());
    } else if (v.kind() == reflect::Value::Kind::Object && v.as_object().as<Sprite>()) {
      added.push_back(reflect::make<OptionData>(v.as_object().as<Sprite>()));
    } else {
      base::fail(base::FailureKind::Argument, "AddOptions takes texts, sprites or options");
    }
  }
  AddOptions(added);
}

void Dropdown::ClearOptions() {
  m_Options.clear();
  m_Value = 0;
  RefreshShownValue();
}

// Out-of-range values are clamped: with three options, 7 becomes 2. If that is already the value
// nothing happens, and with no options the value cannot be changed here.
void Dropdown::Set(int32_t value, bool notify) {
  if (m_Options.empty()) return;
  const int32_t clamped = std::clamp(value, 0, static_cast<int32_t>(m_Options.size()) - 1);
  if (clamped == m_Value) return;
  m_Value = clamped;
  RefreshShownValue();
  // Comes last, so listeners see the new value and a caption that already matches it.
  if (notify) m_OnValueChanged->Invoke(m_Value);
}

void Dropdown::RefreshShownValue() {
  std::string text;
  reflect::Ref<Sprite> image;
  if (!m_Options.empty()) {
    // The value is clamped again for display only; m_Value itself stays as it is. The check for
    // empty options above is needed because size() - 1 would wrap around at zero.
    const auto& shown =
        m_Options[std::clamp<size_t>(static_cast<size_t>(std::max(m_Value, 0)), 0, m_Options.size() - 1)];
    // A null option leaves both text and image empty, like having no options.
    if (shown) text = shown->get_text(), image = shown->image();
  }
  if (m_CaptionText) m_CaptionText->set_text(text);
  if (m_CaptionImage) {
    m_CaptionImage->set_sprite(image);
    // An image without a sprite is switched off, so no plain rectangle is drawn in its place.
    m_CaptionImage->set_enabled(static_cast<bool>(image));
  }
}

// Prepares the template for copying and reports whether it can be used. The flag is cleared first
// and set only at the very end, so after a failure each Show checks again and logs the fault
// again.
bool Dropdown::SetupTemplate() {
  valid_template_ = false;
  if (!m_Template || !m_Template->object()) {
    Log::write(LogType::Error, "The dropdown has no template", reflect::Ref<reflect::Object>(this));
    return false;
  }
  SceneObject& list = *m_Template->object();
  const auto toggle = list.GetComponentInChildren<Toggle>(true);
  auto* item = toggle ? dynamic_cast<RectTransform*>(toggle->get_transform()) : nullptr;
  const char* fault = nullptr;
  // The toggle must be below the list's root, because the item is copied once per option inside
  // the list. Its parent must have a rect transform, as Show casts it to one by reference.
  if (!toggle || toggle->object() == &list)
    fault = "The dropdown template needs a child with a Toggle to serve as the item";
  else if (!item || !dynamic_cast<RectTransform*>(item->parent()))
    fault = "The dropdown item and its parent need rect transforms";
  else if (m_ItemText && !m_ItemText->transform().IsChildOf(*item))
    fault = "The dropdown's item text must be on the item or below it";
  else if (m_ItemImage && !m_ItemImage->transform().IsChildOf(*item))
    fault = "The dropdown's item image must be on the item or below it";
  if (fault) {
    Log::write(LogType::Error, fault, reflect::Ref<reflect::Object>(this));
    list.SetActive(false);
    return false;
  }
  // Show looks for this component in the copied list, and AddItem reaches each item's text, image
  // and toggle through it.
  auto shown = get_or_add<DropdownItem>(*toggle->object());
  shown->m_Text = m_ItemText;
  shown->m_Image = m_ItemImage;
  shown->m_RectTransform = reflect::Ref<RectTransform>(item);
  shown->m_Toggle = toggle;

  auto canvas = get_or_add<Canvas>(list);
  canvas->set_overrideSorting(true);
  canvas->set_sortingOrder(kListSortingOrder);
  copy_raycasters(object()->GetComponentInParent<Canvas>().get(), list);
  get_or_add<CanvasGroup>(list);
  list.SetActive(false);
  valid_template_ = true;
  return true;
}

void Dropdown::Show() {
  // A list that is still fading out also counts as open, since list_ is cleared only when it is
  // destroyed.
  if (!isActiveAndEnabled() || !IsInteractable() || list_) return;
  const auto parent_canvas = object()->GetComponentInParent<Canvas>();
  if (!parent_canvas) return;
  Canvas& root = *parent_canvas->rootCanvas();
  if (!valid_template_ && !SetupTemplate()) return;

  auto list = CreateDropdownList(reflect::Ref<SceneObject>(m_Template->object()));
  auto* list_rect = list ? dynamic_cast<RectTransform*>(list->get_transform()) : nullptr;
  if (!list_rect) return;
  list_ = list;
  items_.clear();
  list->set_name("Dropdown List");
  // Parent and frame are set again, so the list takes the template's place whatever
  // CreateDropdownList did with it.
  list_rect->SetParent(m_Template->parent(), false);
  list_rect->copy_frame(*m_Template);
  list->SetActive(true);
  if (auto canvas = list->GetComponent<Canvas>()) {
    canvas->set_sortingLayerID(root.sortingLayerID());
    // At least two above the root canvas, which leaves room for the blocker one below the list. A
    // root order of 0 gives list 30000 and blocker 29999; a root order of 29999 gives 30001 and
    // 30000.
    canvas->set_sortingOrder(std::max(canvas->m_SortingOrder, root.sortingOrder() + 2));
  }

  const auto item_template = list->GetComponentInChildren<DropdownItem>(true);
  if (!item_template || !item_template->rectTransform()) {
    ImmediateDestroyDropdownList();
    return;
  }
  RectTransform& item_rect = *item_template->rectTransform();
  auto& content = dynamic_cast<RectTransform&>(*item_rect.parent());
  item_template->object()->SetActive(true);

  // The item's margins inside the content, which the content keeps around the items.
  const glm::vec4 box = content.rect(), item_box = item_rect.rect();
  // Rectangles are relative to their own pivots, so the item's local position brings both into the
  // content's space. With content y from -28 to 0, item y from -10 to 10 and local y -14, the low
  // margin is 4 and the high one -4; an inset at the top is negative.
  const glm::vec2 local = glm::vec2(item_rect.local_position());
  const glm::vec2 margin_low = glm::vec2(item_box) - glm::vec2(box) + local;
  const glm::vec2 margin_high = glm::vec2(item_box) + glm::vec2(item_box.z, item_box.w) - glm::vec2(box) -
                                glm::vec2(box.z, box.w) + local;
  const glm::vec2 item_size(item_box.z, item_box.w);

  std::vector<RectTransform*> placed;
  for (size_t i = 0; i < m_Options.size(); ++i) {
    const auto option = m_Options[i] ? m_Options[i] : reflect::make<OptionData>();
    auto item = AddItem(*option, item_template);
    // Added even when null, so that an index into items_ stays the index of the option. AddItem
    // names the item by the size of items_, so this must come after it.
    items_.push_back(item);
    if (!item || !item->rectTransform()) continue;
    placed.push_back(item->rectTransform().get());
    const auto toggle = item->toggle();
    if (!toggle) continue;
    // Set before the listener is added and without notice, so that opening the list chooses
    // nothing.
    toggle->SetIsOnWithoutNotify(static_cast<int32_t>(i) == m_Value);
    // The listener ignores the new state: tapping the item that is already on switches it off, and
    // that counts as choosing it too.
    toggle->onValueChanged()->AddListener(
        ToggleEvent::Listener::from([self = reflect::Ref<Dropdown>(this), i](bool) {
          if (self) self->OnSelectItem(i);
        }));
    if (toggle->isOn()) toggle->Select();
  }

  glm::vec2 content_size = content.size_delta();
  // Three items of height 20 with margins 4 and -4 give 60 + 4 + 4 = 68. Only items that were
  // really placed count.
  content_size.y = item_size.y * static_cast<float>(placed.size()) + margin_low.y - margin_high.y;
  content.set_size_delta(content_size);
  // Shrinks a list taller than its content: 150 against 68 takes off 82. A list shorter than its
  // content keeps its height.
  const float extra = list_rect->rect().w - content.rect().w;
  if (extra > 0) list_rect->set_size_delta(list_rect->size_delta() - glm::vec2(0, extra));
  // Must follow the resizing, because the test uses the list's final corners.
  PlaceList(*list_rect, root);
  for (size_t k = 0; k < placed.size(); ++k) {
    RectTransform& r = *placed[k];
    // Anchors go to the content's bottom edge and rows are counted from there, the first option on
    // top. With three items of height 20, margin 4 and pivot 0.5, the first sits at 4 + 40 + 10 =
    // 54 and the last at 14.
    r.set_anchor_min({r.anchor_min().x, 0});
    r.set_anchor_max({r.anchor_max().x, 0});
    const float rows_below = static_cast<float>(placed.size() - 1 - k);
    r.set_anchored_position(
        {r.anchored_position().x, margin_low.y + item_size.y * rows_below + item_size.y * r.pivot().y});
    r.set_size_delta({r.size_delta().x, item_size.y});
  }

  // The fade starts from the group's current alpha, so it must be 0 before FadeList runs.
  if (auto group = list->GetComponent<CanvasGroup>()) group->set_alpha(0);
  FadeList(1, false);
  // The item that served as the pattern is still inside the list and must not show as an extra
  // row.
  item_template->object()->SetActive(false);
  // Created after list_ is set, since CreateBlocker takes its sorting layer and order from the
  // list's canvas.
  blocker_ = CreateBlocker(reflect::Ref<Canvas>(&root));
}

void Dropdown::PlaceList(RectTransform& list, const Canvas& root) {
  // Hangs the other way on an axis where it would leave the root canvas.
  const Transform& space = root.transform();
  const auto* root_rect = dynamic_cast<const RectTransform*>(&space);
  if (!root_rect) return;
  const glm::vec4 bounds = root_rect->rect();
  const auto corners = list.world_corners();
  // Tolerates rounding, so a list that ends exactly on the canvas edge is not flipped.
  constexpr float kSlack = 0.01f;
  for (int axis = 0; axis < 2; ++axis) {
    const float low = bounds[axis], high = bounds[axis] + bounds[axis + 2];
    const bool outside = std::any_of(corners.begin(), corners.end(), [&](const glm::vec3& corner) {
      // Corners are compared in the root canvas's own space, so its scale and rotation do not
      // matter. Each axis is judged by itself and flipped at most once.
      const float at = space.InverseTransformPoint(corner)[axis];
      return at < low - kSlack || at > high + kSlack;
    });
    if (outside) flip_on_axis(list, axis);
  }
}

reflect::Ref<Dropdown::DropdownItem> Dropdown::AddItem(const OptionData& data,
                                                       const reflect::Ref<DropdownItem>& itemTemplate) {
  auto item = CreateItem(itemTemplate);
  if (!item || !item->object()) return {};
  Transform* content = itemTemplate->get_transform()->parent();
  // Items must be under the content, because they are placed relative to it and go away with the
  // list.
  if (item->get_transform()->parent() != content) item->get_transform()->SetParent(content, false);
  item->object()->SetActive(true);
  const size_t index = items_.size();
  item->object()->set_name("Item " + std::to_string(index) +
                           (data.get_text().empty() ? "" : ": " + data.get_text()));
  if (auto toggle = item->toggle()) toggle->SetIsOnWithoutNotify(false);
  if (auto text = item->get_text()) text->set_text(data.get_text());
  if (auto image = item->image()) {
    image->set_sprite(data.image());
    image->set_enabled(static_cast<bool>(data.image()));
  }
  return item;
}

void Dropdown::OnSelectItem(size_t option) {
  if (option < items_.size() && items_[option]) {
    // Items are not switched off by a tap: the tapped one stays on until the list goes.
    if (auto toggle = items_[option]->toggle(); toggle && !toggle->isOn()) toggle->SetIsOnWithoutNotify(true);
  }
  set_value(static_cast<int32_t>(option));
  // Runs even if the value did not change, so choosing the current option still closes the list.
  Hide();
}

void Dropdown::Hide() {
  if (list_) FadeList(0, true);
  // The blocker goes at once rather than after the fade, so the UI below takes input again while
  // the list fades. The selection then returns to the dropdown from the items.
  if (blocker_) DestroyBlocker(blocker_);
  blocker_ = {};
  Select();
}

void Dropdown::FadeList(float to, bool destroy_after) {
  // Two fades would pull the same alpha in different directions. A list closed while still
  // appearing fades out from the alpha it had reached.
  if (fade_) StopCoroutine(fade_);
  fade_ = {};
  const auto group = list_ ? list_->GetComponent<CanvasGroup>() : reflect::Ref<CanvasGroup>();
  if (isActiveAndEnabled()) {
    fade_ = StartCoroutine(Fade(group, to, destroy_after));
    return;
  }
  // While inactive or disabled no coroutine is started; the end state is applied at once.
  if (group) group->set_alpha(to);
  if (destroy_after) ImmediateDestroyDropdownList();
}

Step Dropdown::Fade(reflect::Ref<CanvasGroup> group, float to, bool destroy_after) {
  const float from = group ? group->alpha() : to;
  // Used as a duration in seconds: a larger value makes the fade slower. At 0 or less the loop is
  // skipped and the final alpha set directly.
  const float duration = m_AlphaFadeSpeed;
  for (float elapsed = 0; group && elapsed < duration;) {
    co_await NextFrame{};
    // Unscaled time lets the list fade even when the game's time scale is 0.
    elapsed += Time::current().unscaled_delta_time();
    // The group is tested again after each wait, as the list may have been destroyed in between.
    if (group) group->set_alpha(from + (to - from) * std::min(elapsed / duration, 1.f));
  }
  if (group) group->set_alpha(to);
  if (destroy_after) ImmediateDestroyDropdownList();
}

void Dropdown::ImmediateDestroyDropdownList() {
  for (const auto& item : items_) {
    if (item) DestroyItem(item);
  }
  items_.clear();
  if (list_) DestroyDropdownList(list_);
  // Clearing the reference is what allows Show to open a list again.
  list_ = {};
}

reflect::Ref<SceneObject> Dropdown::CreateDropdownList(const reflect::Ref<SceneObject>& list_template) {
  VUSK_HOTFIX(&Dropdown::CreateDropdownList, list_template);
  const SceneObject& original = list_template.live();
  return Instantiate(original, original.transform().parent(), false);
}

void Dropdown::DestroyDropdownList(const reflect::Ref<SceneObject>& list) {
  VUSK_HOTFIX(&Dropdown::DestroyDropdownList, list);
  if (list) Destroy(list);
}

reflect::Ref<SceneObject> Dropdown::CreateBlocker(const reflect::Ref<Canvas>& rootCanvas) {
  VUSK_HOTFIX(&Dropdown::CreateBlocker, rootCanvas);
  Canvas& root = rootCanvas.live();
  auto blocker = reflect::make<SceneObject>("Blocker");
  RectTransform& rect = blocker->transform().upgrade();
  rect.SetParent(&root.transform(), false);
  // Anchors at opposite corners with no extra size stretch the blocker over the whole root canvas.
  rect.set_anchor_min({0, 0});
  rect.set_anchor_max({1, 1});
  rect.set_size_delta({0, 0});
  rect.set_anchored_position({0, 0});

  auto canvas = blocker->AddComponent<Canvas>();
  canvas->set_overrideSorting(true);
  const auto list_canvas = list_ ? list_->GetComponent<Canvas>() : reflect::Ref<Canvas>();
  canvas->set_sortingLayerID(list_canvas ? list_canvas->sortingLayerID() : root.sortingLayerID());
  // One below the list, so taps on items reach the list and taps elsewhere reach the blocker.
  // Without a list canvas it goes just above the root.
  canvas->set_sortingOrder(list_canvas ? list_canvas->sortingOrder() - 1 : root.sortingOrder() + 1);
  copy_raycasters(object() ? object()->GetComponentInParent<Canvas>().get() : &root, *blocker);
  auto image = blocker->AddComponent<Image>();
  auto button = blocker->AddComponent<Button>();
  button->set_transition(Selectable::Transition::None);  // a tint would make it opaque
  // Fully transparent, but the image still gives the button an area to be hit.
  image->set_color({0, 0, 0, 0});
  button->onClick()->AddListener(ButtonClickedEvent::Listener::from([self = reflect::Ref<Dropdown>(this)] {
    if (self) self->Hide();
  }));
  return blocker;
}

void Dropdown::DestroyBlocker(const reflect::Ref<SceneObject>& blocker) {
  VUSK_HOTFIX(&Dropdown::DestroyBlocker, blocker);
  if (blocker) Destroy(blocker);
}

reflect::Ref<Dropdown::DropdownItem> Dropdown::CreateItem(const reflect::Ref<DropdownItem>& itemTemplate) {
  VUSK_HOTFIX(&Dropdown::CreateItem, itemTemplate);
  const DropdownItem& original = itemTemplate.live();
  return Instantiate(original, original.get_transform()->parent(), false).as<DropdownItem>();
}

// Destroys nothing itself: the items are children of the list and go when it is destroyed.
void Dropdown::DestroyItem(const reflect::Ref<DropdownItem>& item) {
  VUSK_HOTFIX(&Dropdown::DestroyItem, item);
}

void Dropdown::OnPointerClick(PointerEventData& data) {
  if (data.button == PointerButton::Left) Show();
}

void Dropdown::OnSubmit(reflect::Object&) { Show(); }

void Dropdown::OnCancel(reflect::Object&) { Hide(); }

void Dropdown::Awake() {
  Selectable::Awake();
  if (m_CaptionImage) m_CaptionImage->set_enabled(static_cast<bool>(m_CaptionImage->sprite()));
  // The template is only a pattern for copies and stays hidden; Show activates the copy instead.
  if (m_Template && m_Template->object()) m_Template->object()->SetActive(false);
}

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnDisable() {
  // Stopped first, so the fade does not go on after its list is gone. List and blocker are then
  // removed without any fade.
  if (fade_) StopCoroutine(fade_);
  fade_ = {};
  ImmediateDestroyDropdownList();
  if (blocker_) DestroyBlocker(blocker_);
  blocker_ = {};
  Selectable::OnDisable();
}

void Dropdown::on_destroyed() {
  // Only drops the references; destroying the objects is left to OnDisable and Hide.
  list_ = {};
  blocker_ = {};
  items_.clear();
  fade_ = {};
  Selectable::on_destroyed();
}

}  // namespace engine
