#pragma once
// A UI effect: a component added to a UI object that fetches an effect template instance itself,
// hangs it under that object and plays it there. It lives for one placement; Unload removes it.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/maths.h"
#include "fx/c_base_fx.h"
#include "reflect/delegate.h"

namespace VUSK::Engine {
class CEffect;
}

namespace VUSK::UI {

/// A shader value asked for before the instance arrived.
class ShaderFloatParam : public reflect::Object {
 public:
  ShaderFloatParam() = default;
  ShaderFloatParam(std::string n, float v, bool r) : paramName(std::move(n)), paramValue(v), recursive(r) {}
  std::string paramName;
  float paramValue = 0;
  bool recursive = false;
};

/// A local position asked for before the instance arrived; NaN keeps that coordinate.
class PositionParam : public reflect::Object {
 public:
  float x = std::numeric_limits<float>::quiet_NaN();
  float y = std::numeric_limits<float>::quiet_NaN();
  float z = std::numeric_limits<float>::quiet_NaN();
};

/// A rectangle asked for before the instance arrived.
class RectPosParam : public reflect::Object {
 public:
  engine::Vector2 sizeDelta;
  engine::Vector2 anchoredPos;
};

class CUIFx : public Engine::CBaseFX {
 public:
  using LoadCompleteCb = reflect::Delegate<void(const reflect::Ref<engine::SceneObject>&)>;

  std::string m_LastFxPath;
  int32_t m_layer = -1;  ///< the "UIFX" layer from creation on
  float m_fScaleX = 1, m_fScaleY = 1, m_fScaleZ = 1;
  bool m_FXSetPos = true;  ///< put the instance at local depth 1
  bool m_bInactiveOnLoad = false;
  bool m_Inited = false;
  bool m_PauseAnimator = false;
  reflect::Ref<engine::SceneObject> m_FXPrefab;  ///< the loaded instance
  std::vector<reflect::Ref<ShaderFloatParam>> m_ShaderFloatParams;
  reflect::Ref<PositionParam> m_PositionParam;
  reflect::Ref<RectPosParam> m_RectPosParam;
  std::vector<reflect::Ref<Engine::CEffect>> m_Effects;
  engine::Vector3 m_Rotate;
  LoadCompleteCb m_LoadCompleteCb;
  std::string m_loadGuid;              ///< token of the current load
  reflect::Ref<reflect::Object> m_FX;  ///< the handle (an IFX)
  uint64_t m_StartTime = 0;

  void Init(const reflect::Ref<reflect::Object>& fx, uint64_t start, uint64_t duration = 0,
            float playspeed = 1, reflect::Delegate<void()> endPlayCb = {});
  /// Plays now or at the start time; with an instance arriving hidden, only schedules the end.
  void BeginPlay();
  void LoadFx(const std::string& path, int32_t layer, float scaleX = 1, float scaleY = 1, float scaleZ = 1,
              bool bInactiveOnLoad = false, bool setPos = true);
  void LoadFxNew(const std::string& path, int32_t layer, float scaleX = 1, float scaleY = 1, float scaleZ = 1,
                 bool bInactiveOnLoad = false, bool setPos = true, LoadCompleteCb completeCb = {});
  void LoadFxWithCallback(const std::string& path, int32_t layer, float scaleX = 1, float scaleY = 1,
                          float scaleZ = 1, bool bInactiveOnLoad = false, LoadCompleteCb completeCb = {});
  void LoadFxWithRotate(const std::string& path, engine::Vector3 rotate, LoadCompleteCb completeCb = {});

  void SetShaderFloatParam(const std::string& paramName, float paramValue, bool recursive);
  void SetPositionParam(float x, float y, float z);
  void SetRectPosParam(engine::Vector2 sizeDelta, engine::Vector2 anchoredPos);
  void SetVisible(bool bVisible);
  bool IsVisible() const;
  void PauseAnimator(bool isPause);
  void PauseParticleSystem(bool isPause);
  void OnRenderQueueChanged(int32_t nStart, int32_t nCount);
  void UpdateRenderers() {}
  void Reset();
  void Unload() override;

  void Awake() override;
  void OnDestroy() override;

 private:
  void StartLoad(const std::string& path, int32_t layer, float scaleX, float scaleY, float scaleZ,
                 bool bInactiveOnLoad, bool depth);
  void Request(const std::string& path);
  void Settled(const std::string& path);
  void SetUp(const reflect::Ref<engine::SceneObject>& instance);
  void ApplyShaderValue(const ShaderFloatParam& param);
  void ApplyPosition(float x, float y, float z);
  void ApplyRect(engine::Vector2 sizeDelta, engine::Vector2 anchoredPos);
  void PauseParticles(bool isPause);
  void Play();
  void EndPlay();
  /// The instance back to the pool and every request under way cancelled.
  void ReleaseInstance();
  /// Drops what may hold this component in a cycle.
  void Forget();
  /// A once-timer that runs `then` unless the component has been unloaded.
  reflect::Delegate<void()> After(uint64_t ms, void (CUIFx::*then)());
  /// Cancels the pending timer (one at a time) and keeps the new one's cancel.
  void ReplaceTimer(reflect::Delegate<void()> cancel);

  reflect::Delegate<void()> m_Timer;
  std::vector<std::string> m_Pending;  ///< paths of the requests under way
  bool m_Unloaded = false;
};

}  // namespace VUSK::UI
