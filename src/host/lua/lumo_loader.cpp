// The script archive and its loader: every script file comes out of one zip, once.
#include <algorithm>

#include "base/text.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "reflect/builder.h"
#include "script/runtime.h"

namespace VUSK::Engine::Common {

void LumoManager::set_LuaZipArchive(std::optional<base::ZipReader> archive) {
  archive_ = std::move(archive);
  if (archive_) {
    LuaFileList = archive_->names();
  } else {
    LuaFileList.reset();
  }
}

std::optional<size_t> LumoManager::FindBestFitPath(const std::string& name) {
  if (!LuaFileList) return std::nullopt;
  // Dots stay as written: "common.util" looks for "common.util.bytes". The test is an ordinal
  // substring test against the entry names as stored.
  const std::string key = base::ascii_lower(name) + ".bytes";
  const auto& names = *LuaFileList;
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].find(key) != std::string::npos) return i;
  }
  return std::nullopt;
}

std::optional<std::string> LumoManager::LoadScript(const std::string& name) {
  if (!archive_) {
    D::LogError(reflect::Value(" **** cant find lua assetbundle, please load it first !!!!"));
    return std::nullopt;
  }
  if (m_LuaEnv) m_LuaEnv->loaded.insert(name);
  const std::optional<size_t> entry = FindBestFitPath(name);
  if (!entry) {
    D::Log("========LoadAsset failed:" + name + " ");
    return std::nullopt;
  }
  // A file of any length is read whole: cutting one to a buffer's size would compile half a script.
  base::Bytes bytes = archive_->read(*entry);
  if (!bytes.empty()) script::tolua_ddfile(bytes.data(), bytes.size());
  return std::string(bytes.begin(), bytes.end());
}

reflect::ValueList LuaEnv::DoFile(const std::string& name, const std::string&,
                                  const reflect::Ref<reflect::Table>& environment) {
  D::Log("Begin DoFile " + name + "  in LuaEnv");
  if (loaded.count(name)) return {};
  std::optional<std::string> chunk = LumoManager::LoadScript(name);
  if (!chunk) {
    if (name.find("mobdebug") == std::string::npos)
      D::LogErrorFormat("Loader lua file failed in StaticLuaCallbacks loader: {0}", {reflect::Value(name)});
    return {};
  }
  return state_.run(*chunk, name, environment);  // the file name names the chunk
}

reflect::ValueList LuaEnv::DoString(const std::string& text, const std::string& chunk_name) {
  return state_.run(text, chunk_name);
}

}  // namespace VUSK::Engine::Common

VUSK_CLASS(VUSK::Engine::Common::LuaEnv, reflect::Object) {
  type.method("DoFile", &Self::DoFile).defaults("chunk", nullptr);
  type.method("DoString", &Self::DoString).defaults("chunk");
}
