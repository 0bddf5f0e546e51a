#pragma once
// Call definitions by id: the format of a call's values and the script function that handles it.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "reflect/callable.h"
#include "reflect/object.h"

namespace VUSK::Engine::RPC {

class LuaUnPackInfo : public reflect::Object {
 public:
  std::string m_szTableName;
  std::string m_szFuncName;
  std::string m_szArgFormat;
  reflect::Ref<reflect::Callable> m_luaFunc;  ///< none in the outgoing table
  int32_t m_nFuncId = 0;
  int32_t m_nArgs = 0;  ///< the count of the format's type letters
  int32_t m_nCount = 0;
};

/// Written on the main thread, read on both: every registration and lookup takes the lock. A
/// definition is replaced whole; only its function changes in place, and only the main thread reads it.
class CLuaUnpackInfoTable {
 public:
  /// Replaces an earlier definition; an id of MAX_RPCID or more is logged and still kept.
  void AddUnPackFunc(int16_t nFuncId, const std::string& lpszTableName, const std::string& lpszFuncName,
                     const std::string& lpszArgFormat, reflect::Ref<reflect::Callable> LuaRef);
  void ResetUnPackFunc(int16_t nFuncId, reflect::Ref<reflect::Callable> FuncRef);
  reflect::Ref<LuaUnPackInfo> GetUnPackInfo(uint16_t nFuncId) const;

 private:
  mutable std::mutex m_Lock;
  std::map<int32_t, reflect::Ref<LuaUnPackInfo>> m_vUnPackInfos;
};

}  // namespace VUSK::Engine::RPC
