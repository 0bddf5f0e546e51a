/*
 * Runs the script side of the host around one environment held in static members. CreateLuaEnv
 * makes it and hooks in the loader and the print functions; the registration steps then add
 * globals and native functions, and RunLuaScript_DoFile runs the main script and binds the script
 * callbacks to the notify handler. The environment must therefore exist first: the registration
 * steps, Tick and GC skip their work on it when there is none, while RunLuaScript_DoFile and
 * DoLuaScript fail. DisposeLuaEnv drops the environment and what was taken from it, after which
 * CreateLuaEnv can make a new one.
 */
#include "host/lua/lumo_manager.h"

#include "engine/app/application.h"
#include "host/logging/d.h"
#include "host/lua/reg_common.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"
#include "resource/effect_pool_manager.h"
#include "script/runtime.h"
#include "ui/facade/ui_manager.h"

namespace VUSK::Engine::Common {

namespace {

// print, printwarning and printerror write "LUA: " and their arguments, then the script stack.
void install_print_functions(LuaEnv& env) {
  const struct {
    const char* name;
    D::LOG_LEVEL level;
    void (*write)(const reflect::Value&, D::Context);
  } printers[] = {{"print", D::INFO, &D::Log},
                  {"printwarning", D::WARN, &D::LogWarning},
                  {"printerror", D::ERROR, &D::LogError}};
  for (const auto& p : printers) {
    // Both callables copy what they need out of the table, which is gone once this function
    // returns.
    env.state().set_print(
        p.name, [level = p.level] { return D::IsPrintLevel(level); },
        [write = p.write](std::string line) {
          // The line "hi" goes out as "LUA: hi", a line break and then the stack text.
          line.insert(0, "LUA: ");
          line += '\n';
          // PrintLuaStack gives nothing when the traceback is not text; the line is then written
          // without a stack. Passing false keeps the stack from being logged a second time on its
          // own.
          line += LumoManager::PrintLuaStack(false).value_or("");
          write(reflect::Value(std::move(line)), {});
        });
  }
}

// Reads the global at a path such as "debug.traceback". A global of any other kind gives an empty
// reference instead of a failure, so callers test the result.
reflect::Ref<reflect::Callable> global_function(LuaEnv& env, std::string_view path) {
  reflect::Value value = env.state().global(path);
  return value.kind() == reflect::Value::Kind::Callable ? value.as_callable()
                                                        : reflect::Ref<reflect::Callable>();
}

}  // namespace

reflect::Ref<LuaEnv> LumoManager::CreateLuaEnv() {
  D::Log("============ LumoManager:LuaEnv Create ============");
  // A repeated call hands back the running environment and leaves its loader, handler and print
  // functions as they are.
  if (m_LuaEnv) return m_LuaEnv;
  m_LuaEnv = reflect::make<LuaEnv>();
  m_notifyCallback = reflect::make<LuaNotifyHandler>();
  // LoadScript also marks the name in the environment's loaded set, so a file that came in through
  // this loader is not run again by DoFile.
  m_LuaEnv->state().set_loader([](std::string_view name) { return LoadScript(std::string(name)); });
  install_print_functions(*m_LuaEnv);
  // A missing traceback function is logged but does not stop creation: the environment stays in
  // use and PrintLuaStack answers with its fixed text.
  try {
    _tracebackFun = global_function(*m_LuaEnv, "debug.traceback");
    if (!_tracebackFun) base::fail(base::FailureKind::NotFound, "debug.traceback is not a function");
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
  return m_LuaEnv;
}

void LumoManager::DisposeLuaEnv() {
  // The handler and the traceback function refer to script functions, so they are let go before
  // the environment itself.
  m_notifyCallback = nullptr;
  _tracebackFun = nullptr;
  m_LuaEnv = nullptr;  // closes the state; handles into it that live on become harmless
  D::Log("============ LumoManager:LuaEnv Dispose ============");
}

void LumoManager::InitSearchPath() {
  D::Log("============ LumoManager:LuaEnv InitSearchPath ============");
  // The paths are stored even when there is no environment; just the global below needs one.
  SetSearchPath({"?", "Assets/Scripts/Game/Lua/?.bytes", "Assets/Scripts/Game/Lua/MainFrame/?.bytes",
                 "Assets/Scripts/Game/Lua/Common/?.bytes",
                 "Assets/Scripts/Game/Lua/DesignData/Client/?.bytes",
                 "Assets/Scripts/Game/Lua/share/?.bytes"});
  if (m_LuaEnv) m_LuaEnv->state().set_global("g_bHasBinaryDesignData", reflect::Value(false));
}

void LumoManager::RegPlatform() {
  D::Log("============ LumoManager:LuaEnv RegPlatform ============");
  if (!m_LuaEnv) return;
  m_LuaEnv->state().set_global("PUB_RELEASE", reflect::Value(true));
  m_LuaEnv->state().set_global("Platform_Android", reflect::Value(true));
}

void LumoManager::ParseCommandLine() {
  D::Log("============ LumoManager:LuaEnv ParseCommandLine ============");
  // The loop runs to the end, so the last matching argument wins. Without a match the global is
  // not set.
  const std::string* found = nullptr;
  for (const std::string& argument : engine::Application::current().arguments) {
    if (argument.find("@0[t]") != std::string::npos) found = &argument;
  }
  // A plain string for the scripts to read; it is never run.
  if (found && m_LuaEnv) m_LuaEnv->state().set_global("g_sCmdLine", reflect::Value(*found));
}

void LumoManager::RegisterCFunction() {
  D::Log("============ LumoManager:LuaEnv RegisterCFunction ============");
  if (!m_LuaEnv) return;
  lua_State* native = m_LuaEnv->state().raw();
  script::RegisterWrapDLLFun(native);
  script::PropertySerializer_Register(native);
  script::Serializable_Register(native);
  RegCommon::RegFunctions(native);
}

void LumoManager::RunLuaScript_DoFile() {
  D::Log("============ LumoManager:LuaEnv RunLuaScript_DoFile ============");
  D::Log("Begin DoFile DazMain lua script");
  if (!m_LuaEnv) base::fail(base::FailureKind::InvalidOperation, "no script environment");
  // LoadScript looks for an entry containing "mainframe/dazmain.bytes". DoFile returns an empty
  // list when the file cannot be loaded or was loaded before, and the steps below run in either
  // case.
  m_LuaEnv->DoFile("MainFrame/DazMain", "chunk", {});
  D::Log("End DoFile DazMain lua script");
  VUSK::UI::UIManager::RegLuaGlobalFunctions(*m_LuaEnv);
  if (m_notifyCallback) {
    LuaNotifyHandler& slots = *m_notifyCallback;
    // The callbacks are looked up after the main script has run, because a global that it defines
    // does not exist earlier. decltype takes the delegate type from the handler's own field, so a
    // changed signature there needs no edit here.
    slots.GameMain_m_lfOnApplicationFocus =
        decltype(slots.GameMain_m_lfOnApplicationFocus)(global_function(*m_LuaEnv, "OnApplicationFocus"));
    slots.GameMain_m_lfOnApplicationQuit =
        decltype(slots.GameMain_m_lfOnApplicationQuit)(global_function(*m_LuaEnv, "OnApplicationQuit"));
    slots.GameMain_m_lfOnApplicationPause =
        decltype(slots.GameMain_m_lfOnApplicationPause)(global_function(*m_LuaEnv, "OnApplicationPause"));
    slots.OnGetSpecialTextForAR =
        decltype(slots.OnGetSpecialTextForAR)(global_function(*m_LuaEnv, "GetSpecialTextForAR"));
  }
  EffectPoolManager::Instance().InitializePoolData();
}

reflect::ValueList LumoManager::DoLuaScript(const std::string& text) {
  if (!m_LuaEnv) base::fail(base::FailureKind::InvalidOperation, "no script environment");
  // Text is not entered in the loaded set, so the same text runs again on each call.
  return m_LuaEnv->DoString(text, "chunk");
}

void LumoManager::Tick() {
  if (m_LuaEnv) m_LuaEnv->state().tick();
}

void LumoManager::GC() {
  if (m_LuaEnv) m_LuaEnv->state().collect();
}

std::optional<std::string> LumoManager::PrintLuaStack(bool bPrintLog) {
  // The result has three special cases: this fixed text without a traceback function, nothing when
  // the function returns something other than text, and an empty string when the call throws.
  if (!_tracebackFun) return std::string("No Lua traceback");
  try {
    const reflect::Value first = reflect::Delegate<reflect::Value()>{_tracebackFun}();
    if (first.kind() != reflect::Value::Kind::Text) return std::nullopt;
    if (bPrintLog) D::Log(first);
    return first.as_text();
  } catch (const std::exception& failure) {
    D::LogException(failure);
    return std::string();
  }
}

void LumoManager::OnDestroyGameMainWindow() {
  D::Log("============ LumoManager:LuaEnv OnDestroyGameMainWindow ============");
  if (!m_LuaEnv) return;
  // CleanUp is looked up at the moment of use, so a script may define or replace it at any time
  // before; if it is absent, the step is skipped.
  if (auto cleanup = global_function(*m_LuaEnv, "CleanUp")) reflect::Delegate<void()>{cleanup}();
}

void LumoManager::Awake() {
  // The check has to see the earlier instance, so it comes before Inst is overwritten.
  Utilities::CheckMultipleInst(Inst);
  Inst = reflect::Ref<LumoManager>(this);  // the newest instance wins
}

void LumoManager::OnDestroy() {
  DisposeLuaEnv();
  // An older instance destroyed after a newer one has awoken must not clear the newer one's
  // reference.
  if (Inst.get() == this) Inst = nullptr;
  D::Log("============ LumoManager was destroyed ============");
}

}  // namespace VUSK::Engine::Common

VUSK_CLASS(VUSK::Engine::Common::LumoManager, engine::Component) {
  type.constructor<>();
  type.method("CreateLuaEnv", &Self::CreateLuaEnv);
  type.method("DisposeLuaEnv", &Self::DisposeLuaEnv);
  type.method("InitSearchPath", &Self::InitSearchPath);
  type.method("SetSearchPath", &Self::SetSearchPath);
  type.method("RegisterCFunction", &Self::RegisterCFunction);
  type.method("RegPlatform", &Self::RegPlatform);
  type.method("ParseCommandLine", &Self::ParseCommandLine);
  type.method("RunLuaScript_DoFile", &Self::RunLuaScript_DoFile);
  type.method("DoLuaScript", &Self::DoLuaScript);
  type.method("Tick", &Self::Tick);
  type.method("GC", &Self::GC);
  type.method("GetLuaEnv", &Self::GetLuaEnv);
  type.method("PrintLuaStack", &Self::PrintLuaStack);
  type.method("OnDestroyGameMainWindow", &Self::OnDestroyGameMainWindow);
  // These two are registered with a getter alone, whereas pathSearchArray is exposed as the field
  // itself.
  type.static_property("notifyCallback", &Self::get_notifyCallback);
  type.static_property("Inst", &Self::get_Inst);
  type.static_field("pathSearchArray", &Self::pathSearchArray);
}
