/*
 * Keeps the main camera behind one static instance, which Awake sets and OnDestroy clears, and
 * which the static accessors go through. Init has to run before the per-frame work begins: Update
 * then applies the wanted height and the culling mask, and LateUpdate puts the clear flags back.
 * The card-play move is a pair of tweens that is built once and afterwards played forward, played
 * backwards or rewound. Bloom and shake calls look for their components on the camera's own scene
 * object and do nothing when these are absent.
 */
#include "scene/main_camera.h"

#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "fx/quality/fast_mobile_bloom.h"
#include "host/config/global_switch_manager.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"
#include "scene/input/finger_gesture_handler.h"

reflect::Ref<engine::Camera> CMainCamera::get_Main() {
  if (!m_Inst) return {};
  return m_Inst->m_ARMainCamera ? m_Inst->m_ARMainCamera : m_Inst->m_MainCamera;
}

reflect::Ref<engine::SceneObject> CMainCamera::get_CamGo() {
  return m_Inst ? m_Inst->gameObject() : reflect::Ref<engine::SceneObject>();
}

reflect::Ref<engine::Camera> CMainCamera::get_ARMainCamera() {
  return m_Inst ? m_Inst->m_ARMainCamera : reflect::Ref<engine::Camera>();
}

void CMainCamera::set_ARMainCamera(const reflect::Ref<engine::Camera>& camera) {
  if (!m_Inst) return;
  m_Inst->m_ARMainCamera = camera;
  // The gesture handler holds its own camera reference, which would go stale without this. Passing
  // null removes the AR camera, and get_Main then hands over m_MainCamera again.
  if (FingerGestureHandler::Inst) FingerGestureHandler::Inst->m_Camera = get_Main();
}

bool CMainCamera::get_CameraEnable() const { return m_MainCamera && m_MainCamera->enabled(); }

void CMainCamera::set_CameraEnable(bool enable) {
  if (m_MainCamera) m_MainCamera->set_enabled(enable);
}

void CMainCamera::Awake() {
  Utilities::CheckMultipleInst(m_Inst);
  m_Inst = reflect::Ref<CMainCamera>(this);
  m_MainCamera = object()->GetComponent<engine::Camera>();
  // Taken in Awake, before Init lets LateUpdate run its restore, so the flags put back are the
  // ones the camera started with.
  if (m_MainCamera) m_OriClearFlags = m_MainCamera->clearFlags;
}

void CMainCamera::OnDestroy() {
  // If another instance has already taken over m_Inst, it stays registered when this one goes.
  if (m_Inst.get() == this) m_Inst = nullptr;
  // These tweens do not end themselves on completion, so they are killed here along with the
  // component whose transform they move.
  for (auto* tween : {&playCardPosTweener, &playCardRotationTweener})
    if (*tween) (*tween)->Kill();
}

void CMainCamera::Init() {
  // All three heights start equal, so the first Update finds nothing to change until someone
  // writes m_Height.
  m_OriScreenHeight = m_CurrentScreenHeight = m_Height = engine::Screen::height();
  if (m_MainCamera) m_OriCullingMask = m_MainCamera->cullingMask;
  m_Inited = true;
}

void CMainCamera::Update() {
  if (!m_Inited) return;
  // m_Height can be written through reflection, and a new value takes effect here on the next
  // frame.
  SetResolution(m_Height);
  // The mask is rewritten every frame, so a change made to it elsewhere lasts only until the next
  // Update. A mask of 0 selects no layer, while the camera component itself stays enabled.
  if (m_MainCamera)
    m_MainCamera->cullingMask =
        GlobalSwitchManager::TURN_ON_MODULE_RENDERSCENE_SWITCHER ? m_OriCullingMask : 0;
}

void CMainCamera::LateUpdate() {
  // Whatever changed the clear flags during the frame, the camera draws with its own.
  if (m_Inited && m_MainCamera && m_MainCamera->clearFlags != m_OriClearFlags)
    m_MainCamera->clearFlags = m_OriClearFlags;
}

void CMainCamera::SetResolution(int32_t height) {
  // With an initial height of 1080, a call with 720 stores 720; a later 2000 or -1 becomes 1080
  // and restores the clear flags, and another 1080 returns early. Before Init both heights are 0,
  // so any argument ends as 0 and nothing happens.
  if (height > m_OriScreenHeight || height < 0) height = m_OriScreenHeight;
  if (height == m_CurrentScreenHeight) return;
  m_CurrentScreenHeight = height;
  if (height == m_OriScreenHeight) EnableMainCamera();
}

void CMainCamera::EnableMainCamera() {
  if (m_MainCamera) m_MainCamera->clearFlags = m_OriClearFlags;
}

void CMainCamera::DoCameraPlayCardAniMoveNear(float posX, float posY, float posZ, float rotX, float rotY,
                                              float rotZ, float duration, int32_t easeType) {
  if (!bplayCardTweenerInited) {
    engine::Transform* transform = &this->transform();
    const auto ease = static_cast<engine::Ease>(easeType);
    playCardPosTweener = engine::Tweens::Move(transform, engine::Vector3(posX, posY, posZ), duration);
    // Auto-kill is off so that the finished tweens survive for PlayForward, PlayBackwards and
    // Rewind to reuse.
    playCardPosTweener->SetEase(ease)->SetAutoKill(false);
    playCardRotationTweener = engine::Tweens::Rotate(transform, engine::Vector3(rotX, rotY, rotZ), duration,
                                                     engine::RotateMode::Fast);
    playCardRotationTweener->SetEase(ease)->SetAutoKill(false);
    bplayCardTweenerInited = true;
    return;
  }
  for (auto* tween : {&playCardPosTweener, &playCardRotationTweener})
    if (*tween) (*tween)->PlayForward();
}

void CMainCamera::DoCameraPlayCardAniMoveFar() {
  // Before the first near move both tweens are null, and the call does nothing.
  for (auto* tween : {&playCardPosTweener, &playCardRotationTweener})
    if (*tween) (*tween)->PlayBackwards();
}

void CMainCamera::DoCameraAniReset(float, float, float, float, float, float) {
  for (auto* tween : {&playCardPosTweener, &playCardRotationTweener})
    if (*tween) (*tween)->Rewind();
}

void CMainCamera::SetEnableFastBloom(bool enable) {
  // The component is looked up on each call and not cached, so a bloom added later is found too.
  if (auto bloom = gameObject()->GetComponent<FastMobileBloom>()) bloom->set_enabled(enable);
}

void CMainCamera::ModifyFastBloomParam(float threshold, float intensity, float blurSize,
                                       int32_t blurIterations) {
  if (auto bloom = gameObject()->GetComponent<FastMobileBloom>()) {
    bloom->threshold = threshold;
    bloom->intensity = intensity;
    bloom->blurSize = blurSize;
    bloom->blurIterations = blurIterations;
  }
}

void CMainCamera::SetEnableVelloBloom(bool enable) {
  if (auto bloom = gameObject()->GetComponent<Bloom>()) bloom->set_enabled(enable);
}

void CMainCamera::ModifyVelloBloomParam(float threshold, float intensity, float blurSize,
                                        int32_t blurIterations) {
  if (auto bloom = gameObject()->GetComponent<Bloom>()) {
    bloom->threshold = threshold;
    bloom->intensity = intensity;
    bloom->blurSize = blurSize;
    bloom->blurIterations = blurIterations;
  }
}

void CMainCamera::DoCameraShake(float intensity, float roughness, float fadeInTime, float fadeOutTime,
                                float posX, float posY, float posZ, float rotX, float rotY, float rotZ) {
  // Looked up once and then kept; while none is found, every call searches again.
  if (!cameraShaker) cameraShaker = gameObject()->GetComponent<engine::CameraShaker>();
  if (!cameraShaker) return;
  posInfluence = engine::Vector3(posX, posY, posZ);
  rotInfluence = engine::Vector3(rotX, rotY, rotZ);
  // The shaker found above only decides whether to go on. The shake itself is played by the shared
  // instance, which may also be absent.
  if (auto shared = engine::CameraShaker::Instance())
    shared->ShakeOnce(intensity, roughness, fadeInTime, fadeOutTime, posInfluence, rotInfluence);
}

VUSK_CLASS(Bloom, engine::BloomEffect) { type.constructor<>(); }

// The strings are the names that reflection users look up, so a C++ member can be renamed freely
// as long as its string stays. Inst, Main and CamGo are registered with a getter only, while
// ARMainCamera also has a setter, which keeps the gesture handler's camera in step.
VUSK_CLASS(CMainCamera, engine::Component) {
  type.constructor<>();
  type.static_property("Inst", &Self::Inst);
  type.static_property("Main", &Self::get_Main);
  type.static_property("CamGo", &Self::get_CamGo);
  type.static_property("ARMainCamera", &Self::get_ARMainCamera, &Self::set_ARMainCamera);
  type.static_field("m_Inst", &Self::m_Inst);
  type.property("CameraEnable", &Self::get_CameraEnable, &Self::set_CameraEnable);
  type.field("m_MainCamera", &Self::m_MainCamera);
  type.field("m_Height", &Self::m_Height);
  type.field("m_Inited", &Self::m_Inited);
  type.method("Init", &Self::Init);
  type.method("SetResolution", &Self::SetResolution);
  type.method("EnableMainCamera", &Self::EnableMainCamera);
  type.method("DoCameraPlayCardAniMoveNear", &Self::DoCameraPlayCardAniMoveNear);
  type.method("DoCameraPlayCardAniMoveFar", &Self::DoCameraPlayCardAniMoveFar);
  type.method("DoCameraAniReset", &Self::DoCameraAniReset);
  type.method("SetEnableFastBloom", &Self::SetEnableFastBloom);
  type.method("ModifyFastBloomParam", &Self::ModifyFastBloomParam);
  type.method("SetEnableVelloBloom", &Self::SetEnableVelloBloom);
  type.method("ModifyVelloBloomParam", &Self::ModifyVelloBloomParam);
  type.method("DoCameraShake", &Self::DoCameraShake);
}
