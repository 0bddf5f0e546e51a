/*
 * Turns touches into gestures for the card table and finds which 3D model lies under a point.
 * OnEnable registers a per-frame callback that runs Dispatch, which handles touches first and the
 * back key second. The finger records and gesture steps live in TouchGestures; this class adds
 * hotfix hooks to them and supplies the model tests. Those tests all rest on GetTarget, which
 * casts a ray from m_Camera and picks a hit by the names of the objects.
 */
#include "scene/input/finger_gesture_handler.h"

#include <algorithm>

#include "engine/physics/physics.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "fx/cards/card_effect_manager.h"
#include "host/config/global_switch_manager.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"
#include "scene/input/ui_hits.h"
#include "scene/render_object.h"

namespace {

// After every update and before the UI rebuild, so that what the scripts change shows this frame.
constexpr int kDispatchOrder = -200;

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// A null object counts as not shown, so the result of grandparent can be passed in unchecked.
bool shows_render_object(const engine::SceneObject* object) {
  if (!object) return false;
  const auto render_object = object->GetComponent<CRenderObject>();
  return render_object && render_object->m_visible;
}

engine::SceneObject* grandparent(const engine::SceneObject& object) {
  engine::Transform* parent = object.transform().parent();
  return parent ? parent->parent_object() : nullptr;
}

// The hit must come from a successful cast, since its collider is dereferenced without a test.
const std::string& collider_name(const engine::RaycastHit& hit) { return hit.collider->object()->name(); }

}  // namespace

void FingerGestureHandler::Awake() {
  VUSK_HOTFIX(&FingerGestureHandler::Awake);
  // The check for a second instance has to see the old Inst, so it runs before the assignment.
  Utilities::CheckMultipleInst(Inst);
  Inst = reflect::Ref<FingerGestureHandler>(this);
}

void FingerGestureHandler::OnEnable() {
  VUSK_HOTFIX(&FingerGestureHandler::OnEnable);
  // The callback captures a plain `this`; OnDisable must remove it before the handler goes away.
  dispatch_callback_ = engine::World::get().add_render_callback([this] { Dispatch(); }, kDispatchOrder);
}

void FingerGestureHandler::OnDisable() {
  VUSK_HOTFIX(&FingerGestureHandler::OnDisable);
  // The world may already be gone at shutdown, so it is asked for with current(), which can give
  // none. An id of -1 means that no callback is registered.
  if (engine::World* world = engine::World::current(); world && dispatch_callback_ >= 0)
    world->remove_render_callback(dispatch_callback_);
  dispatch_callback_ = -1;
}

void FingerGestureHandler::OnDestroy() {
  VUSK_HOTFIX(&FingerGestureHandler::OnDestroy);
  // Only the instance that is still registered clears the pointer, so a newer one is not lost when
  // an older one is destroyed.
  if (Inst.get() == this) Inst = nullptr;
}

void FingerGestureHandler::Dispatch() {
  VUSK_HOTFIX(&FingerGestureHandler::Dispatch);
  if (!GlobalSwitchManager::TURN_ON_MODULE_FINGERGESTURE_SWITCHER || !m_Camera) return;
  DispatchTouches();
  CheckClickNavigationBack();
}

// Like OnFingerMove and OnFingerUp, this only lets a hotfix replacement step in before the shared
// handling in TouchGestures.
void FingerGestureHandler::OnFingerDown(int32_t fingerIdx, engine::Vector2 position) {
  VUSK_HOTFIX(&FingerGestureHandler::OnFingerDown, fingerIdx, position);
  TouchGestures::OnFingerDown(fingerIdx, position);
}

void FingerGestureHandler::OnFingerMove(const engine::Touch& touch) {
  VUSK_HOTFIX(&FingerGestureHandler::OnFingerMove, touch);
  TouchGestures::OnFingerMove(touch);
}

void FingerGestureHandler::OnFingerUp(int32_t fingerIdx, engine::Vector2 position) {
  VUSK_HOTFIX(&FingerGestureHandler::OnFingerUp, fingerIdx, position);
  TouchGestures::OnFingerUp(fingerIdx, position);
}

void FingerGestureHandler::AfterTap() {
  engine::RaycastHit card;
  // Tapping a "CardBend" hit is the one single-finger case that stays silent; a trap, a level
  // model or no hit at all informs the card effects. The name is read only after IsTouchCardModel
  // succeeds, because `card` is not filled before that.
  if (touch_count() == 1 && !(IsTouchCardModel(card) && contains(collider_name(card), "CardBend")))
    VUSK::Engine::CardEffectManager::OnClickExceptMyCard();
}

void FingerGestureHandler::CheckClickNavigationBack() {
  VUSK_HOTFIX(&FingerGestureHandler::CheckClickNavigationBack);
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  Notify* notify = slots();
  if (notify && notify->InputHandler_OnClickNavigationBack) notify->InputHandler_OnClickNavigationBack();
}

FingerInfo& FingerGestureHandler::GetFingerInfo(int32_t fingerIdx) {
  // A replacement answers a record by value, which becomes the finger's record.
  if (const auto& slot = reflect::hotfix_slot<&FingerGestureHandler::GetFingerInfo>; slot.filled())
      [[unlikely]]
    return fingerInfos[fingerIdx] =
               reflect::call_hotfix<FingerInfo, std::tuple<int32_t>>(slot, this, fingerIdx);
  return TouchGestures::GetFingerInfo(fingerIdx);
}

std::string FingerGestureHandler::Cacl_FirstTouchCanvasAndButton(
    engine::Vector2 position, reflect::Ref<engine::SceneObject>& firstUIButton) {
  VUSK_HOTFIX(&FingerGestureHandler::Cacl_FirstTouchCanvasAndButton, position, firstUIButton);
  return TouchGestures::Cacl_FirstTouchCanvasAndButton(position, firstUIButton);
}

reflect::Ref<engine::Canvas> FingerGestureHandler::GetNearestCanvas(engine::Transform* t) {
  VUSK_HOTFIX_STATIC(&FingerGestureHandler::GetNearestCanvas, t);
  return ui_hits::nearest_canvas(t);
}

engine::Vector2 FingerGestureHandler::FixTouchDelta(const engine::Touch& touch) {
  VUSK_HOTFIX_STATIC(&FingerGestureHandler::FixTouchDelta, touch);
  return TouchGestures::FixTouchDelta(touch);
}

// Finds the nearest accepted object under a screen point. Points on the screen's edges count as
// inside, and `target` is written only when the result is true.
bool FingerGestureHandler::GetTarget(engine::Vector2 position, engine::RaycastHit& target) const {
  if (position.x < 0 || position.y < 0 || position.x > float(engine::Screen::width()) ||
      position.y > float(engine::Screen::height()) || !m_Camera)
    return false;
  const engine::Ray ray = m_Camera->ScreenPointToRay({position.x, position.y, 0});
  // The ray starts on the near plane, so its length is the distance between the planes: near 0.3
  // and far 1000 give 999.7. The camera's culling mask leaves out layers it does not draw.
  const auto hits = engine::Physics::RaycastAll(ray, m_Camera->farClipPlane - m_Camera->nearClipPlane,
                                                m_Camera->cullingMask);  // nearest first
  for (const engine::RaycastHit& hit : hits) {
    const engine::SceneObject& object = *hit.collider->object();
    const std::string& name = object.name();
    // A card counts when it or its grandparent has a visible render object; a trap counts only
    // through its grandparent. A hidden one is passed over and the search goes on to the hits
    // behind it, as it does for objects with other names.
    if (contains(name, "CardBend") || contains(name, "trap")) {
      if ((contains(name, "CardBend") && shows_render_object(&object)) ||
          shows_render_object(grandparent(object))) {
        target = hit;
        return true;
      }
    } else if (contains(name, "LevelMode_")) {
      target = hit;
      return true;
    }
  }
  return false;
}

// Gives a trap's name from its grandparent, and a level model's from the object itself. Only the
// nearest accepted hit is looked at, so a visible card in front of a trap gives false. On false,
// `name` is left as it was.
bool FingerGestureHandler::IsTouchModel(engine::Vector2 position, std::string& name) const {
  engine::RaycastHit target;
  if (!GetTarget(position, target)) return false;
  const engine::SceneObject& object = *target.collider->object();
  if (contains(object.name(), "trap")) {
    const engine::SceneObject* owner = grandparent(object);
    if (!owner) return false;
    name = owner->name();
    return true;
  }
  // Level models answer only while fewer than two fingers are down; traps answer with any number.
  if (touch_count() < 2 && contains(object.name(), "LevelMode_")) {
    name = object.name();
    return true;
  }
  return false;
}

bool FingerGestureHandler::IsTouchCardModel(engine::RaycastHit& target) const {
  // This test takes the pointer's position, not that of a particular finger.
  const engine::Vector3 pointer = engine::Input::mousePosition();
  return GetTarget({pointer.x, pointer.y}, target);
}

// Registered directly under engine::Component, although the C++ base is TouchGestures; inherited
// fields such as fingerInfos are listed here as the handler's own.
VUSK_CLASS(FingerGestureHandler, engine::Component) {
  type.constructor<>();
  type.static_field("Inst", &Self::Inst);
  type.static_field("fMoveDeltaMagValue", &Self::fMoveDeltaMagValue);
  type.field("fingerInfos", &Self::fingerInfos);
  type.field("m_DragXFactor", &Self::m_DragXFactor);
  type.field("m_DragZFactor", &Self::m_DragZFactor);
  type.field("nonFromUITouchFingerId", &Self::nonFromUITouchFingerId);
  type.field("yesFromUITouchFingerId", &Self::yesFromUITouchFingerId);
  type.field("m_Camera", &Self::m_Camera);
  type.method("OnFingerDown", &Self::OnFingerDown);
  type.method("OnFingerMove", &Self::OnFingerMove);
  type.method("OnFingerUp", &Self::OnFingerUp);
  type.method("CheckClickNavigationBack", &Self::CheckClickNavigationBack);
  type.method("GetFingerInfo", &Self::GetFingerInfo);
  type.method("Cacl_FirstTouchCanvasAndButton", &Self::Cacl_FirstTouchCanvasAndButton);
  type.method("GetNearestCanvas", &Self::GetNearestCanvas);
  type.method("FixTouchDelta", &Self::FixTouchDelta);
  type.method("Dispatch", &Self::Dispatch).hidden();
  type.method("Awake", &Self::Awake).hidden();
  type.method("OnEnable", &Self::OnEnable).hidden();
  type.method("OnDisable", &Self::OnDisable).hidden();
  type.method("OnDestroy", &Self::OnDestroy).hidden();
}
