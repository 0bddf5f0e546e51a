#pragma once
// The camera of the story map: one finger rolls it along a long, bent terrain. Vertical drags move a
// "state" (an angle around the controller in eRotate, a share of the path in depth in eMove) within
// hard bounds; a release past a soft bounce bound tweens back, a fast release coasts on. The camera
// also swings sideways to keep the winding path under the view centre, and hands its roll progress
// (0 to 1 across the bounce range) to the scene's lights.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "fx/scene_props/diffuse_light_mgr.h"
#include "reflect/delegate.h"
#include "scene/style/point_light_mgr.h"

enum class RunMode : int32_t {
  eRotate = 0,  ///< the camera turns around the controller's position
  eMove = 1,    ///< the camera moves along the path in depth
};

class StoryCameraControl : public engine::Component {
 public:
  using EndCb = reflect::Delegate<void()>;

  /// The bounds and factors a scene sets; bounds are degrees in eRotate and percent in eMove.
  struct StoryCamParam {
    using IsReflectedValue = void;
    float m_CamLowBound = -60;
    float m_CamHighBound = 45;
    float m_CamLowBounceBound = -50;
    float m_CamHighBounceBound = 38;
    float m_CamFllowFactor = 1;
    float m_RollLerpInitiaFactor = 1;
    bool Init = false;
    /// Marks this record initialised and returns a copy of it.
    StoryCamParam CopyTo();
  };

  /// The controller created last; none once it is destroyed.
  static inline reflect::Ref<StoryCameraControl> Inst;

  float fMoveDeltaMagValue = 10;       ///< pixels a touch must move in a frame to count
  float m_RollSpeedFactor = 10;        ///< state units per half-pixel of vertical drag
  float m_RollLerpSpeedMagValue = 10;  ///< state speed above which a release coasts
  float m_RollDiffValue = 1;           ///< how close a tween must come to its target
  float m_BounceSpeedFactor = 3;       ///< tween factor of the bounce back
  reflect::Ref<engine::Camera> m_MainCamera;
  reflect::Ref<::PointLightMgr> pointLightMgr;
  reflect::Ref<DiffuseLightMgr> diffuseLightMgr;
  /// When set, replaces `pointLightMgr` at every update.
  reflect::Ref<::PointLightMgr> PointLightMgr;
  /// The path, first to last; it runs towards -z in eMove.
  std::vector<reflect::Ref<engine::SceneObject>> m_KeyPoints;
  engine::Vector2 m_ViewCenter{0.5f, 0.5f};
  float XDownHeightPercent = 0, ZDownHeightPercent = 0, StartDownOffset = 0;
  float m_RollSpeedInitiaFactor = 1;
  /// How far from the camera ray's origin a path crossing may lie to count for the swing.
  float bianchang = 10;
  int32_t m_OriCullingMask = -1;
  RunMode runMode = RunMode::eRotate;
  StoryCamParam m_Param;

  /// This frame's touches: the list InputHelper shares.
  std::vector<engine::Touch>* CurFrameTouches = nullptr;
  bool m_Touched = false;
  bool m_TouchUI = false;  ///< a touch once began over a canvas; never cleared
  bool m_IsDraging = false;
  float m_LastState = 0;
  float m_CurrendSpeed = 0;  ///< state units per second
  float m_TouchEndState = 0;
  float m_CurState = 0;

  reflect::Ref<engine::Camera> get_Camera() const { return m_MainCamera; }
  float get_CamLowBound() const { return bound(m_Param.m_CamLowBound); }
  float get_CamHighBound() const { return bound(m_Param.m_CamHighBound); }
  float get_CamLowBounceBound() const { return bound(m_Param.m_CamLowBounceBound); }
  float get_CamHighBounceBound() const { return bound(m_Param.m_CamHighBounceBound); }

  /// The state of the camera; -1 for an unknown mode or without a camera.
  float GetCurState() const;
  /// The state's share of the bounce range, limited to 0..1.
  float GetCurRollProgress() const;
  /// The eMove state: how far the camera is along the key points in depth.
  float GetWayPercent() const;
  /// The depth at that share of the path.
  float GetTargetZ(float percent) const;
  /// Stops the running step and tweens to `target` (limited to the bounce range) with that factor.
  void TweenToTarget(float target, float tweenSpeedFactor, const EndCb& endCb);
  /// Moves the camera to `target` (limited to the bounce range) at once.
  void JumpToTarget(float target, const EndCb& endCb);
  /// Runs the late-update work (drag follow, swing, lights) now.
  void ForceUpdate();

  static engine::Vector2 FixTouchDelta(const engine::Touch& touch);
  /// False over no UI or over the story main window's own UI: touches there may drag the camera.
  static bool CheckHitFilterUI(engine::Vector2 position);
  /// The name of the top canvas under the position; empty when none.
  static std::string Cacl_FirstTouchUI(engine::Vector2 position);
  static reflect::Ref<engine::Canvas> GetNearestCanvas(engine::Transform* transform);
  /// Each writes the point and returns whether it exists; the point is zero when not.
  static bool GetIntersectWithLineAndPlane(engine::Vector3 point, engine::Vector3 direct,
                                           engine::Vector3 planeNormal, engine::Vector3 planePoint,
                                           engine::Vector3& intersection);
  static bool LinePlaneIntersection(engine::Vector3 linePoint, engine::Vector3 lineVec,
                                    engine::Vector3 planeNormal, engine::Vector3 planePoint,
                                    engine::Vector3& intersection);
  static bool LineLineIntersection(engine::Vector3 linePoint1, engine::Vector3 lineVec1,
                                   engine::Vector3 linePoint2, engine::Vector3 lineVec2,
                                   engine::Vector3& intersection);
  static engine::Vector3 SetVectorLength(engine::Vector3 vector, float size);

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  float bound(float value) const { return runMode == RunMode::eMove ? value / 100 : value; }
  float clamp_bounce(float state) const;
  void OnFingerDown(engine::Vector2 position);
  void OnFingerMove(const engine::Touch& touch);
  void OnFingerUp(engine::Vector2 position);
  /// eRotate: turns the camera by `degrees` around the controller.
  void rotate_by(float degrees);
  /// eMove: blends the camera towards the depth of `state`.
  void move_towards(float state, float factor);
  void FollowDrag();
  void SwingSideways();
  void UpdateLights();
  void StartCoasting();

  static engine::Step Coasting(reflect::Ref<StoryCameraControl> self);
  static engine::Step Tween(reflect::Ref<StoryCameraControl> self, float from, float target, float factor,
                            EndCb endCb);
};
