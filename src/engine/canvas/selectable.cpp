/*
 * Keeps pointer and selection flags for interactive elements, reduces them to one state and shows
 * it as a tint or a sprite. Event handlers change a flag and then re-evaluate, so the look follows
 * from the flags and not from the order of events. Enabled elements sit in one shared list, which
 * directional navigation searches for the best neighbour. Buttons and toggles build their clicks
 * on this, and a toggle group keeps its toggles exclusive by switching the others off through
 * their own setters.
 */
#include "engine/canvas/selectable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/input/event_system.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

// Holds plain pointers that own nothing: OnEnable adds an element and OnDisable has to remove it
// before it goes away. Being local to the function, the list is built on first use.
std::vector<Selectable*>& selectables() {
  static std::vector<Selectable*> list;
  return list;
}

// Alpha is scaled along with the colour, and channels are capped at 1: 0.6 with multiplier 2 gives
// 1, not 1.2.
Color tinted(Color c, float multiplier) {
  return {std::min(c.r * multiplier, 1.f), std::min(c.g * multiplier, 1.f), std::min(c.b * multiplier, 1.f),
          std::min(c.a * multiplier, 1.f)};
}

}  // namespace

const std::vector<Selectable*>& Selectable::allSelectables() { return selectables(); }

void Selectable::set_interactable(bool on) {
  m_Interactable = on;
  if (!on) {
    // A press under way is dropped, so that the element does not come back as Pressed when it is
    // made interactable again.
    isPointerDown = false;
    const auto system = EventSystem::current();
    if (system && object() && system->currentSelectedGameObject().get() == object())
      system->SetSelectedGameObject({});
  }
  if (isActiveAndEnabled()) DoStateTransition(currentSelectionState(), false);
}

void Selectable::set_targetGraphic(const reflect::Ref<Graphic>& graphic) {
  m_TargetGraphic = graphic;
  if (isActiveAndEnabled()) DoStateTransition(currentSelectionState(), true);
}

void Selectable::set_transition(Transition t) {
  // The transition below is instant and would cut short a fade in progress, so setting the same
  // value again changes nothing.
  if (t == m_Transition) return;
  m_Transition = t;
  if (isActiveAndEnabled()) DoStateTransition(currentSelectionState(), true);
}

void Selectable::set_colors(const ColorBlock& colors) {
  if (colors == m_Colors) return;
  m_Colors = colors;
  if (isActiveAndEnabled()) DoStateTransition(currentSelectionState(), true);
}

void Selectable::set_spriteState(const SpriteState& state) {
  if (state == m_SpriteState) return;
  m_SpriteState = state;
  if (isActiveAndEnabled()) DoStateTransition(currentSelectionState(), true);
}

// The element's own flag is not enough: canvas groups can also block it. Without an object just
// the flag counts.
bool Selectable::IsInteractable() const {
  return m_Interactable && (!object() || CanvasGroup::allows_interaction(*object()));
}

// The order of the tests is the priority. A selected element under the pointer shows as Selected,
// not Highlighted, and one that is not interactable shows as Disabled whatever its other flags
// say.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (isPointerDown) return SelectionState::Pressed;
  if (hasSelection) return SelectionState::Selected;
  if (isPointerInside) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  // Nothing is shown on an inactive object; OnEnable applies the current state later.
  if (!object() || !object()->activeInHierarchy()) return;
  switch (m_Transition) {
    case Transition::ColorTint: {
      // Indexed by the numeric value of SelectionState, so the order here has to match that enum.
      // The sprite table below relies on the same order.
      const Color colors[] = {m_Colors.normalColor, m_Colors.highlightedColor, m_Colors.pressedColor,
                              m_Colors.selectedColor, m_Colors.disabledColor};
      if (m_TargetGraphic)
        m_TargetGraphic->CrossFadeColor(tinted(colors[static_cast<int>(state)], m_Colors.colorMultiplier),
                                        instant ? 0 : m_Colors.fadeDuration, true, true);
      break;
    }
    case Transition::SpriteSwap: {
      // Normal has no entry in SpriteState, so its empty reference removes the override.
      const reflect::Ref<Sprite> sprites[] = {{},
                                              m_SpriteState.highlightedSprite,
                                              m_SpriteState.pressedSprite,
                                              m_SpriteState.selectedSprite,
                                              m_SpriteState.disabledSprite};
      if (auto image = m_TargetGraphic.as<Image>())
        image->set_overrideSprite(sprites[static_cast<int>(state)]);
      break;
    }
    case Transition::None:
    case Transition::Animation:
      break;
  }
}

// Writes to the graphic itself instead of calling DoStateTransition, which would do nothing once
// the object is inactive.
void Selectable::InstantClearState() {
  isPointerInside = isPointerDown = hasSelection = false;
  if (m_Transition == Transition::ColorTint && m_TargetGraphic)
    m_TargetGraphic->CrossFadeColor(m_Colors.normalColor, 0, true, true);
  if (m_Transition == Transition::SpriteSwap)
    if (auto image = m_TargetGraphic.as<Image>()) image->set_overrideSprite({});
}

void Selectable::Select() {
  const auto system = EventSystem::current();
  // Starting another selection while the event system is in the middle of one would nest the two
  // changes, so the request is dropped.
  if (!system || system->alreadySelecting() || !object()) return;
  system->SetSelectedGameObject(reflect::Ref<SceneObject>(object()));
}

void Selectable::OnPointerDown(PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  const auto system = EventSystem::current();
  if (IsInteractable() && system && object() && !system->alreadySelecting())
    system->SetSelectedGameObject(reflect::Ref<SceneObject>(object()), &data);
  // Set even when the element is not interactable; currentSelectionState tests that first and
  // still gives Disabled.
  isPointerDown = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& data) {
  // Releasing another button must not end a press held with the left one.
  if (data.button != PointerButton::Left) return;
  isPointerDown = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  isPointerInside = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  isPointerInside = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(reflect::Object&) {
  hasSelection = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(reflect::Object&) {
  hasSelection = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::Awake() {
  // A graphic that was assigned beforehand is kept; the object's own is just the fallback.
  if (!m_TargetGraphic && object()) m_TargetGraphic = object()->GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  selectables().push_back(this);
  // A press from before the element was disabled must not show as Pressed now.
  isPointerDown = false;
  DoStateTransition(currentSelectionState(), true);
}

void Selectable::OnDisable() {
  std::erase(selectables(), this);
  InstantClearState();
}

namespace {

// A point on the edge of the rectangle, in its local space, that way from its centre.
glm::vec3 point_on_edge(const Transform& transform, glm::vec2 direction) {
  const RectTransform* rect = transform.as_rect();
  if (!rect) return {};
  const glm::vec4 r = rect->rect();
  // Scaling the longer component to 1 puts the point on the border instead of on an ellipse inside
  // it. Direction (0.6, 0.8) becomes (0.75, 1), which on a 100 by 40 rectangle lies 37.5 right of
  // and 20 above the centre. A zero direction gives the centre.
  const float longest = std::max(std::abs(direction.x), std::abs(direction.y));
  if (longest > 0) direction /= longest;
  const glm::vec2 centre(r.x + r.z / 2, r.y + r.w / 2);
  return {centre + glm::vec2(r.z, r.w) * direction * 0.5f, 0};
}

glm::vec3 centre_of(const Transform& transform) {
  const RectTransform* rect = transform.as_rect();
  if (!rect) return {};
  const glm::vec4 r = rect->rect();
  return {r.x + r.z / 2, r.y + r.w / 2, 0};
}

}  // namespace

// Takes a world direction and measures from this element's edge to the centres of the others.
// Disabled elements are not in the list, so they need no test here. Gives an empty reference when
// nothing lies that way.
reflect::Ref<Selectable> Selectable::FindSelectable(Vector3 direction) const {
  if (!object()) return {};
  glm::vec3 dir = direction.glm();
  if (glm::length(dir) == 0) return {};
  dir = glm::normalize(dir);
  const Transform& own = transform();
  // The edge point is worked out in local space, so the world direction is first turned back by
  // the element's rotation.
  const glm::vec3 local = glm::inverse(own.rotation()) * dir;
  const glm::vec3 from = own.TransformPoint(point_on_edge(own, glm::vec2(local)));
  float best = -std::numeric_limits<float>::infinity();
  Selectable* pick = nullptr;
  for (Selectable* other : selectables()) {
    if (other == this || !other->object() || !other->IsInteractable() ||
        other->m_Navigation.mode == Navigation::Mode::None)
      continue;
    const Transform& t = other->transform();
    const glm::vec3 to = t.TransformPoint(centre_of(t)) - from;
    const float dot = glm::dot(dir, to);
    if (dot <= 0) continue;  // behind, or level with, the edge
    // This is the cosine of the angle divided by the distance, so near and well-aligned elements
    // win. Looking right, one at (100, 0) scores 100 / 10000 = 0.01 and beats one at (60, 60) with
    // 60 / 7200 = 0.0083. The test above also rules out a zero distance. On a tie the element
    // listed first stays.
    const float score = dot / glm::dot(to, to);
    if (score > best) {
      best = score;
      pick = other;
    }
  }
  return reflect::Ref<Selectable>(pick);
}

// An explicit link is final, even when it is empty. Otherwise the mode is read as bit flags, so
// one with both axis bits allows both axes. Left means the element's own left, turned with its
// rotation. The other three directions work the same way.
reflect::Ref<Selectable> Selectable::FindSelectableOnLeft() const {
  if (m_Navigation.mode == Navigation::Mode::Explicit) return m_Navigation.selectOnLeft;
  if (static_cast<int32_t>(m_Navigation.mode) & static_cast<int32_t>(Navigation::Mode::Horizontal))
    return FindSelectable(Vector3(transform().rotation() * glm::vec3(-1, 0, 0)));
  return {};
}

reflect::Ref<Selectable> Selectable::FindSelectableOnRight() const {
  if (m_Navigation.mode == Navigation::Mode::Explicit) return m_Navigation.selectOnRight;
  if (static_cast<int32_t>(m_Navigation.mode) & static_cast<int32_t>(Navigation::Mode::Horizontal))
    return FindSelectable(Vector3(transform().rotation() * glm::vec3(1, 0, 0)));
  return {};
}

reflect::Ref<Selectable> Selectable::FindSelectableOnUp() const {
  if (m_Navigation.mode == Navigation::Mode::Explicit) return m_Navigation.selectOnUp;
  if (static_cast<int32_t>(m_Navigation.mode) & static_cast<int32_t>(Navigation::Mode::Vertical))
    return FindSelectable(Vector3(transform().rotation() * glm::vec3(0, 1, 0)));
  return {};
}

reflect::Ref<Selectable> Selectable::FindSelectableOnDown() const {
  if (m_Navigation.mode == Navigation::Mode::Explicit) return m_Navigation.selectOnDown;
  if (static_cast<int32_t>(m_Navigation.mode) & static_cast<int32_t>(Navigation::Mode::Vertical))
    return FindSelectable(Vector3(transform().rotation() * glm::vec3(0, -1, 0)));
  return {};
}

void Selectable::OnMove(AxisEventData& data) {
  reflect::Ref<Selectable> next;
  switch (data.moveDir) {
    case MoveDirection::Left:
      next = FindSelectableOnLeft();
      break;
    case MoveDirection::Right:
      next = FindSelectableOnRight();
      break;
    case MoveDirection::Up:
      next = FindSelectableOnUp();
      break;
    case MoveDirection::Down:
      next = FindSelectableOnDown();
      break;
    case MoveDirection::None:
      break;
  }
  // An explicit link can lead to a disabled element, which the search could not have returned. In
  // that case the selection stays where it is.
  if (next && next->isActiveAndEnabled() && next->object())
    data.set_selectedObject(reflect::Ref<SceneObject>(next->object()));
}

void Selectable::on_destroyed() {
  // Lets go of the explicit neighbours, which may well link back to this element.
  m_Navigation = {};
  Component::on_destroyed();
}

Button::Button() : m_OnClick(reflect::make<ButtonClickedEvent>()) {}

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  m_OnClick->Invoke();
}

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  Press();
}

void Button::OnSubmit(reflect::Object&) {
  Press();
  // Checked again because a click listener may have disabled the button or made it
  // non-interactable during Press.
  if (isActiveAndEnabled() && IsInteractable()) DoStateTransition(SelectionState::Pressed, false);
}

Toggle::Toggle() : m_OnValueChanged(reflect::make<ToggleEvent>()) {}

void Toggle::set_group(const reflect::Ref<ToggleGroup>& group) {
  // Has to happen while m_Group is still the old group, which would otherwise keep a pointer to
  // this toggle.
  if (m_Group) m_Group->UnregisterToggle(*this);
  m_Group = group;
  // A disabled toggle is not registered here; OnEnable does that for it.
  if (m_Group && isActiveAndEnabled()) {
    m_Group->RegisterToggle(*this);
    if (m_IsOn) m_Group->NotifyToggleOn(*this);
  }
}

void Toggle::Set(bool on, bool notify) {
  if (m_IsOn == on) return;
  // Stored before the group is told. The others then find a toggle on when they switch off, so
  // none of them takes itself for the last one and turns back on.
  m_IsOn = on;
  if (m_Group && m_Group->isActiveAndEnabled() && isActiveAndEnabled()) {
    // A group that may not be empty keeps its last toggle on.
    if (m_IsOn || (!m_Group->AnyTogglesOn() && !m_Group->allowSwitchOff())) {
      // For the last toggle of a group that may not be empty, this undoes the change: it went from
      // on to off, found no other on, and is on again when the listeners are called.
      m_IsOn = true;
      m_Group->NotifyToggleOn(*this, notify);
    }
  }
  PlayEffect(toggleTransition == ToggleTransition::None);
  if (notify) m_OnValueChanged->Invoke(m_IsOn);
}

void Toggle::PlayEffect(bool) {
  if (graphic) graphic->CrossFadeAlpha(m_IsOn ? 1.f : 0.f, 0, true);
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  if (isActiveAndEnabled() && IsInteractable()) set_isOn(!m_IsOn);
}

void Toggle::OnSubmit(reflect::Object&) {
  if (isActiveAndEnabled() && IsInteractable()) set_isOn(!m_IsOn);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (m_Group) {
    m_Group->RegisterToggle(*this);
    // Enabling a toggle that is on switches the others off without raising their events.
    if (m_IsOn) m_Group->NotifyToggleOn(*this, false);
  }
  // Set returns early when the value is unchanged, so the graphic has to be matched to m_IsOn
  // here.
  PlayEffect(true);
}

void Toggle::OnDisable() {
  // Once removed, a disabled toggle no longer counts in AnyTogglesOn and cannot satisfy a group
  // that needs one on.
  if (m_Group) m_Group->UnregisterToggle(*this);
  Selectable::OnDisable();
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
  // Registering twice has no effect, so set_group and OnEnable may both do it.
  if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end()) toggles_.push_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) { std::erase(toggles_, &toggle); }

// Expects the given toggle to be on already; otherwise, in a group that may not be empty, the last
// of the others would turn itself back on.
void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
  const auto others = toggles_;  // turning one off may change the list
  for (Toggle* t : others) {
    if (t == &toggle) continue;
    if (notify)
      t->set_isOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool allowed = m_AllowSwitchOff;
  // Without this the last toggle would refuse to go off: with three on, two would switch off and
  // the third would stay. The group's own setting is put back afterwards.
  m_AllowSwitchOff = true;
  const auto all = toggles_;
  for (Toggle* t : all) notify ? t->set_isOn(false) : t->SetIsOnWithoutNotify(false);
  m_AllowSwitchOff = allowed;
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

// The result follows the order of registration, and EnsureValidState relies on that to decide
// which toggle stays on.
std::vector<reflect::Ref<Toggle>> ToggleGroup::ActiveToggles() const {
  std::vector<reflect::Ref<Toggle>> on;
  for (Toggle* t : toggles_) {
    if (t->isOn()) on.emplace_back(t);
  }
  return on;
}

reflect::Ref<Toggle> ToggleGroup::GetFirstActiveToggle() const {
  for (Toggle* t : toggles_) {
    if (t->isOn()) return reflect::Ref<Toggle>(t);
  }
  return {};
}

void ToggleGroup::EnsureValidState() {
  // With none on, the toggle registered first is chosen, unless the group may be empty or has no
  // toggles.
  if (!m_AllowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) toggles_.front()->set_isOn(true);
  const auto on = ActiveToggles();
  // Starts at 1 to spare the first active toggle: with the second and third of three on, the third
  // goes off. This applies to groups that may be empty too.
  for (size_t i = 1; i < on.size(); ++i) on[i]->set_isOn(false);
}

}  // namespace engine
