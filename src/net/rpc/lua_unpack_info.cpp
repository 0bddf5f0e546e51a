/*
 * Maps call ids to their definitions behind one lock. A definition is filled completely before it
 * enters the map, and lookups hand out references that stay usable after the entry is replaced.
 * The network thread takes formats from it to measure messages, and the main thread takes the
 * script function to run.
 */
#include "net/rpc/lua_unpack_info.h"

#include "host/logging/d.h"
#include "net/rpc/crpc.h"
#include "net/rpc/rpc_connection.h"
#include "reflect/builder.h"

namespace VUSK::Engine::RPC {

void CLuaUnpackInfoTable::AddUnPackFunc(int16_t nFuncId, const std::string& lpszTableName,
                                        const std::string& lpszFuncName, const std::string& lpszArgFormat,
                                        reflect::Ref<reflect::Callable> LuaRef) {
  auto info = reflect::make<LuaUnPackInfo>();
  info->m_szTableName = lpszTableName;
  info->m_szFuncName = lpszFuncName;
  info->m_szArgFormat = lpszArgFormat;
  info->m_luaFunc = std::move(LuaRef);
  info->m_nFuncId = nFuncId;
  // The parser compares this with the number of values it read to tell a whole message from a
  // partial one.
  info->m_nArgs = CRPC::CountArgs(lpszArgFormat);
  const int32_t limit = RPCConnection::MAX_RPCID.load();
  // The first id reported is the limit itself: with a limit of 1000, 999 passes and 1000 is
  // logged.
  if (nFuncId >= limit)
    D::LogError(reflect::Value("The field " + lpszTableName + ":" + lpszFuncName + " funid than " +
                               std::to_string(limit)));
  std::lock_guard hold(m_Lock);
  // Whoever still holds the earlier definition keeps it unchanged.
  m_vUnPackInfos[nFuncId] = std::move(info);
}

void CLuaUnpackInfoTable::ResetUnPackFunc(int16_t nFuncId, reflect::Ref<reflect::Callable> FuncRef) {
  reflect::Ref<LuaUnPackInfo> info;
  // Ids outside the current limit count as unknown here, even if AddUnPackFunc kept them.
  if (nFuncId >= 0 && nFuncId < RPCConnection::MAX_RPCID.load()) {
    std::lock_guard hold(m_Lock);
    if (auto it = m_vUnPackInfos.find(nFuncId); it != m_vUnPackInfos.end()) info = it->second;
  }
  if (info.none()) {
    D::LogError(reflect::Value("****Cannot ResetUnPackFunc:" + std::to_string(nFuncId)));
    return;
  }
  // The shared object is changed, not the map, so the format and argument count stay as
  // registered.
  info->m_luaFunc = std::move(FuncRef);
}

// An unknown id gives an empty reference, which callers must test before use.
reflect::Ref<LuaUnPackInfo> CLuaUnpackInfoTable::GetUnPackInfo(uint16_t nFuncId) const {
  std::lock_guard hold(m_Lock);
  auto it = m_vUnPackInfos.find(nFuncId);
  return it == m_vUnPackInfos.end() ? reflect::Ref<LuaUnPackInfo>() : it->second;
}

}  // namespace VUSK::Engine::RPC

VUSK_CLASS(VUSK::Engine::RPC::LuaUnPackInfo, reflect::Object) {
  type.field("m_szTableName", &Self::m_szTableName);
  type.field("m_szFuncName", &Self::m_szFuncName);
  type.field("m_szArgFormat", &Self::m_szArgFormat);
  type.field("m_luaFunc", &Self::m_luaFunc);
  type.field("m_nFuncId", &Self::m_nFuncId);
  type.field("m_nArgs", &Self::m_nArgs);
  type.field("m_nCount", &Self::m_nCount);
}
