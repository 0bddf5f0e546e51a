#pragma once
// The `bridge` global: hotfix, members, alive, isnull.
struct lua_State;

namespace script {

void open_bridge(lua_State* L);

}  // namespace script
