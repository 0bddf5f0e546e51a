#pragma once
// The phase weights of the weighted loading window: the first full load, and later scene loads.
#include <cstdint>
#include <map>

#include "host/events/event_manager.h"

namespace VUSK::UI {

enum class EnumLoadingType : int32_t { OneLoad = 1, SceneLoad = 2 };

class CLoadingProcessMgr {
 public:
  using Weights = std::map<EnumEventType, float>;

  static const Weights& get_OneLoadProgress() { return _oneLoadProgress; }
  static EnumLoadingType GetState() { return m_State; }
  static void SetState(int32_t state) { m_State = static_cast<EnumLoadingType>(state); }
  /// Starts the weighted window (when there is one) with the weights of the current state.
  static void StartLoading(float progress);

  /// The first full load; the weights sum to 1.
  static inline const Weights _oneLoadProgress{{EnumEventType::OnExtractABBProcess, 0.2f},
                                               {EnumEventType::OnCopyResourceProcess, 0.2f},
                                               {EnumEventType::OnPatchStartUpProcess, 0.2f},
                                               {EnumEventType::OnLaunchGameProcess, 0.1f},
                                               {EnumEventType::OnLoadingSceneProces, 0.3f}};
  static inline const Weights LoadingSceneProgress{{EnumEventType::OnLoadingSceneProces, 1.0f}};
  static inline EnumLoadingType m_State = EnumLoadingType::OneLoad;
};

}  // namespace VUSK::UI
