#pragma once
// The scene component that carries the running client: it builds the script environment and the
// application object, drives them each frame in a fixed order, turns focus, pause and quit into
// script calls, and hosts the client's resumable steps.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "host/app/app_client.h"

namespace VUSK::Game {

class GameMain : public engine::Component {
 public:
  /// The newest live instance, or null.
  static GameMain* Inst;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool focusStatus) override;
  void OnApplicationPause(bool pauseStatus) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  /// Opens the script archive, patched or packaged.
  void LoadLuaAsset();
  /// Calls the scripts' StartUp; a missing global or a script error is raised to the caller.
  void RunLuaScript_LuaStartup();
  /// The frame-rate limiter: adjusts the running sleep towards frames of 1000 / fpsLimit ms and
  /// blocks for it.
  void LimitFPS(float lastTime, int32_t fpsLimit);
  /// The F2 debug key's work: flips the script global g_ShowNetLog when it exists.
  static void ToggleNetLog();

  /// Adds the client's shutdown steps: the UI facade (whose end runs the scripts' CleanUp), this
  /// object (which clears IsRunning), the network thread, and last the script environment.
  static void InstallShutdownOrder();

  // Script accessors.
  static uint64_t get_ClientMainPlayerId();
  static void set_ClientMainPlayerId(uint64_t id);
  static int32_t GetAppEngineVersion();
  static int32_t GetAppGameVersion();
  static int32_t GetAppPatchVersion();
  static std::string GetAppRPCProListVersion();
  static std::string UnHandleExceptionCallback(const reflect::Ref<reflect::Object>& object);
  static void SetLoadingWndTip(const std::string& tip);
  static void VelloLogOutput(const std::string& text);
  static int32_t Sleep_lua(int32_t ms);
  static uint32_t g_App_GetGlobalTime();
  static void g_App_SetGlobalTime(uint64_t ms);
  static uint32_t g_App_GetLastSyncServerTime();
  static double g_App_GetClientUTCTimeMillisecond();
  static double g_App_GetServerTimeMillisecond();
  static double bdd_readNumber(int32_t tableId, int32_t keyId, int32_t offset);
  static std::optional<std::string> bdd_readString(int32_t tableId, int32_t keyId, int32_t offset);
  static std::string GetCountryCode();
  static std::string GetRegionCode();
  static float GetGeoIPRequestTime();
  /// The engine patch's steps, run on the live instance (nothing without one): the published
  /// build-number check, which goes on to the download when a newer build exists, and the download.
  static void StartDownLoadEnginePatch();
  static void StartDownLoadEngine();
  /// Removes the engine patch through the patch manager: the next start runs the shipped build.
  static void BackToBaseEngineVersion();

  /// Parses the game version text "<game>p<patch>": the part before (`patch` false) or after the
  /// first 'p'; -1 when it is not a decimal integer.
  static int32_t VersionPart(const std::string& text, bool patch);

  /// How the main thread blocks for the limiter and Sleep_lua; tests record instead of waiting.
  static inline void (*BlockFor)(int32_t ms) = nullptr;

  reflect::Ref<VUSK::Engine::CAppClient> m_App;
  uint64_t m_ulClientMainPlayerId = 0;
  float m_LimitFPSSleep = 0;  ///< ms, kept from frame to frame
};

}  // namespace VUSK::Game
