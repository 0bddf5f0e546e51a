#pragma once
// The component on the main 3D camera: the camera the rest of the client uses (an AR camera while
// one is set), its start-up clear flags and culling mask, the camera move of a card play, the
// bloom switches and camera shakes.
#include <cstdint>

#include "engine/render/camera.h"
#include "engine/render/camera_shaker.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweener.h"
#include "scene/image_effects/bloom.h"
#include "scene/image_effects/color_correction.h"

class CMainCamera : public engine::Component {
 public:
  /// The instance, or none.
  static reflect::Ref<CMainCamera> Inst() { return m_Inst; }
  /// The AR camera while one is set, else the main camera; none without an instance.
  static reflect::Ref<engine::Camera> get_Main();
  /// The instance's scene object, or none.
  static reflect::Ref<engine::SceneObject> get_CamGo();
  static reflect::Ref<engine::Camera> get_ARMainCamera();
  /// Does nothing without an instance.
  static void set_ARMainCamera(const reflect::Ref<engine::Camera>& camera);

  bool get_CameraEnable() const;
  void set_CameraEnable(bool enable);

  /// Remembers the screen height and the culling mask; called once at start-up.
  void Init();
  /// A height above the initial one or below 0 is the initial one; reaching the initial height
  /// again restores the initial clear flags.
  void SetResolution(int32_t height);
  void EnableMainCamera();

  /// The first call makes the move (ease numbers as engine::Ease) and starts it; later calls play
  /// it forward again and ignore their arguments.
  void DoCameraPlayCardAniMoveNear(float posX, float posY, float posZ, float rotX, float rotY, float rotZ,
                                   float duration, int32_t easeType);
  /// Back to the pose where the first move began.
  void DoCameraPlayCardAniMoveFar();
  /// Rewound to that pose and stopped; the arguments are not used.
  void DoCameraAniReset(float posX, float posY, float posZ, float rotX, float rotY, float rotZ);

  void SetEnableFastBloom(bool enable);
  void ModifyFastBloomParam(float threshold, float intensity, float blurSize, int32_t blurIterations);
  void SetEnableVelloBloom(bool enable);
  void ModifyVelloBloomParam(float threshold, float intensity, float blurSize, int32_t blurIterations);

  /// Nothing without a shaker on the camera's object.
  void DoCameraShake(float intensity, float roughness, float fadeInTime, float fadeOutTime, float posX,
                     float posY, float posZ, float rotX, float rotY, float rotZ);

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  static inline reflect::Ref<CMainCamera> m_Inst;
  reflect::Ref<engine::Camera> m_MainCamera;
  engine::CameraClearFlags m_OriClearFlags = engine::CameraClearFlags::Skybox;
  int32_t m_OriScreenHeight = 0;
  int32_t m_CurrentScreenWidth = 0;
  int32_t m_CurrentScreenHeight = 0;
  int32_t m_OriCullingMask = -1;
  bool m_Inited = false;
  int32_t m_Height = -1;
  reflect::Ref<engine::Camera> m_ARMainCamera;
  reflect::Ref<engine::Tweener> playCardPosTweener, playCardRotationTweener;
  bool bplayCardTweenerInited = false;
  reflect::Ref<engine::CameraShaker> cameraShaker;
  engine::Vector3 posInfluence{0, 0, 0}, rotInfluence{0, 0, 0};
};
