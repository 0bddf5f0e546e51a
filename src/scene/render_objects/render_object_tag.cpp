/*
 * Forwards pointer presses and clicks on a model's collider to the script callbacks, passing the
 * name of the model's root, and feeds the debug recorder while recording is on. It also switches
 * the camera's outline effect with the component's enabled state. The click counters are cleared
 * on enable and disable, so a click run never spans two uses.
 */
#include "scene/render_objects/render_object_tag.h"

#include "engine/time/time.h"
#include "host/helpers/bug_log_recorder.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "reflect/builder.h"
#include "scene/main_camera.h"

using VUSK::Engine::Common::LumoManager;

void CRenderObjectTag::Awake() {
  // Looked up once and kept; without a camera at this moment the reference is not filled in here.
  if (const auto camera = CMainCamera::get_CamGo()) comOutlineLight = camera->GetComponent<OutlineLight>();
}

void CRenderObjectTag::OnEnable() {
  mLastClickTime = mClickCount = 0;
  if (comOutlineLight && OutlineLight::IsOpen()) comOutlineLight->ShowEffect(true);
}

void CRenderObjectTag::OnDisable() {
  mLastClickTime = mClickCount = 0;
  if (comOutlineLight && OutlineLight::IsOpen()) comOutlineLight->ShowEffect(false);
}

engine::SceneObject* CRenderObjectTag::ModelRoot() const {
  // For Model/Mesh/Collider this gives Model. A collider without a parent gives null, which
  // callers must handle.
  engine::Transform* parent = transform().parent();
  return parent ? parent->parent_object() : nullptr;
}

void CRenderObjectTag::OnPointerDown(engine::PointerEventData&) {
  const auto& slots = LumoManager::m_notifyCallback;
  if (!slots || slots->InputHandler_OnPointerDownObject.empty()) return;
  engine::SceneObject* root = ModelRoot();
  // A missing root is still reported to the scripts, with an empty name.
  const std::string name = root ? root->name() : std::string();
  D::Guarded([&] { slots->InputHandler_OnPointerDownObject(name); });
}

void CRenderObjectTag::OnPointerClick(engine::PointerEventData&) {
  // No early return here, unlike in OnPointerDown: the recording below must run even when no
  // script listens.
  if (const auto& slots = LumoManager::m_notifyCallback;
      slots && !slots->InputHandler_OnPointerClickObject.empty()) {
    engine::SceneObject* root = ModelRoot();
    const std::string name = root ? root->name() : std::string();
    D::Guarded([&] { slots->InputHandler_OnPointerClickObject(name); });
  }
  if (!BugLogRecorder::RecordRenderObjLog) return;
  const float now = engine::Time::current().realtime_since_startup();
  // Zero means no run is in progress. With a period of 0.5 and a minimum of 3, clicks at 10.0,
  // 10.3 and 10.6 count 1, 2, 3, write the type 10 record and clear the run. A click that comes
  // too late clears it as well.
  if (mLastClickTime == 0 || now - mLastClickTime < BugLogRecorder::ChooseColorTimePeriod) {
    mClickCount += 1;
    mLastClickTime = now;
    if (mClickCount >= static_cast<float>(BugLogRecorder::ChooseColorMinCount)) {
      Record(10, "OnPointerClick");
      mLastClickTime = mClickCount = 0;
    }
  } else {
    mLastClickTime = mClickCount = 0;
  }
  // Written for every recorded click, also right after a type 10 record.
  Record(3, "OnPointerClick");
}

void CRenderObjectTag::OnPointerEnter(engine::PointerEventData&) {
  if (BugLogRecorder::RecordRenderObjLog) Record(1, "OnMouseEnter");
}

void CRenderObjectTag::OnPointerExit(engine::PointerEventData&) {
  if (BugLogRecorder::RecordRenderObjLog) Record(2, "OnMouseExit");
}

void CRenderObjectTag::Record(int32_t type, const char* event) const {
  engine::SceneObject* root = ModelRoot();
  const char* tag_name = tag == RenderObjectTag::ColourCard ? "ColourCard" : "PenaltyCard";
  BugLogRecorder::LogDebugInfo(
      type, std::string(event) + " " + (root ? root->name() : std::string("null")) + " " + tag_name);
}

VUSK_ENUM(RenderObjectTag) {
  type.value("PenaltyCard", RenderObjectTag::PenaltyCard);
  type.value("ColourCard", RenderObjectTag::ColourCard);
}

VUSK_CLASS(CRenderObjectTag, engine::Component) {
  type.constructor<>();
  type.field("tag", &Self::tag);
  type.field("comOutlineLight", &Self::comOutlineLight);
  type.field("oldLayer", &Self::oldLayer);
  type.field("newLayer", &Self::newLayer);
}
