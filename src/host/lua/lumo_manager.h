#pragma once
// The script host: creates and disposes the one script environment, registers the native functions,
// runs the main script file, ticks the environment each frame and gives script stack traces.
#include <optional>
#include <string>
#include <vector>

#include "base/zip.h"
#include "engine/scene/component.h"
#include "host/lua/lua_env.h"
#include "host/lua/lua_notify_handler.h"

namespace VUSK::Engine::Common {

class LumoManager : public engine::Component {
 public:
  static reflect::Ref<LuaEnv> CreateLuaEnv();
  static void DisposeLuaEnv();
  static void InitSearchPath();
  static void SetSearchPath(const std::vector<std::string>& paths) { pathSearchArray = paths; }
  static void RegisterCFunction();
  static void RegPlatform();
  static void ParseCommandLine();
  static void RunLuaScript_DoFile();
  static reflect::ValueList DoLuaScript(const std::string& text);
  static void Tick();
  static void GC();
  static reflect::Ref<LuaEnv> GetLuaEnv() { return m_LuaEnv; }
  static std::optional<std::string> PrintLuaStack(bool bPrintLog);
  static void OnDestroyGameMainWindow();
  static reflect::Ref<LuaNotifyHandler> get_notifyCallback() { return m_notifyCallback; }
  static reflect::Ref<LumoManager> get_Inst() { return Inst; }

  // The script archive: one zip of every script file, open for the life of the process.
  static const base::ZipReader* get_LuaZipArchive() { return archive_ ? &*archive_ : nullptr; }
  /// Sets (or, with nothing, clears) the archive; the entry list is rebuilt from it.
  static void set_LuaZipArchive(std::optional<base::ZipReader> archive);
  /// The loader of require, loadfile and DoFile: the chunk bytes of a module, restored, or nothing.
  static std::optional<std::string> LoadScript(const std::string& name);
  /// The first entry whose name contains the lower-cased name followed by ".bytes".
  static std::optional<size_t> FindBestFitPath(const std::string& name);

  void Awake() override;
  void OnDestroy() override;

  static inline reflect::Ref<LuaEnv> m_LuaEnv;
  static inline reflect::Ref<LuaNotifyHandler> m_notifyCallback;
  static inline reflect::Ref<reflect::Callable> _tracebackFun;
  static inline reflect::Ref<LumoManager> Inst;
  static inline std::vector<std::string> pathSearchArray;
  static inline std::shared_ptr<const base::Bytes> LuaFileStream;  ///< the bytes the archive reads
  static inline std::optional<std::vector<std::string>> LuaFileList;

 private:
  static inline std::optional<base::ZipReader> archive_;
};

}  // namespace VUSK::Engine::Common
