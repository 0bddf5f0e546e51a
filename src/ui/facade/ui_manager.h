#pragma once
// The UI facade: the window registry and the script-callable UI operations.
#include <cstdint>
#include <map>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "reflect/callable.h"

namespace VUSK::Engine::Common {
class LuaEnv;
}

namespace VUSK::UI {

class UIManager : public engine::Component {
 public:
  /// True when the facade exists and the window is loaded.
  static bool IsLoaded(int wndid);
  static void ModifyReferenceSize(int newWidth, int newHeight);
  /// Fetches the scripts' callbacks from their globals, once the main script file has run; an
  /// absent global leaves its field empty.
  static void RegLuaGlobalFunctions(VUSK::Engine::Common::LuaEnv& environment);

  void Awake() override;
  void OnDestroy() override;

  /// Hands a voice message to the scripts' voice-message function; nothing when it is not set.
  void SendVoiceMsg(int32_t channelId, const std::string& msg);

  static inline float s_TimeScale = 1.0f;
  static inline int referenceWidth = 1920;
  static inline int referenceHeight = 1080;
  static inline reflect::Ref<UIManager> instance;

  reflect::Ref<engine::Transform> ResourceLoadRoot;
  std::map<int, reflect::Ref<engine::SceneObject>> m_LoadedWnds;  ///< loaded windows by id

  // Script callbacks.
  static inline reflect::Ref<reflect::Callable> LoadWidgetOkCallback, LoadWidgetFailCallback,
      ShowWndCallFromHosk, ShowSimpleMessageFromHosk, SendVoiceMessageFromHosk, UpdateRecordPermissionState,
      traceback, LoadCompOkCallback, LoadCompFailCallback;
};

}  // namespace VUSK::UI
