/*
 * Exposes the reflected classes to Lua. open_host builds the global Host tree of class tables;
 * calling such a table constructs an instance, and push_object and push_value wrap host objects
 * and values in userdata boxes. The box's metatable routes reads, writes and method calls to a
 * reflected Member, an overload is picked from the Lua arguments, and its thunk does the call.
 * Metatables and object boxes are cached per Lua state through link_of. Closures hold raw TypeInfo
 * and Member pointers, so these must keep their addresses as long as the state lives.
 */
#include "script/binding.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "lua.hpp"
#include "reflect/registry.h"
#include "script/box.h"
#include "script/errors.h"
#include "script/link.h"
#include "script/lua_stack.h"

namespace script {

using reflect::ArgKind;
using reflect::Member;
using reflect::MemberKind;
using reflect::Overload;
using reflect::TypeInfo;
using reflect::ValueKind;

namespace {

// Upvalues of an instance metatable's __index and __newindex.
constexpr int kMembers = 1;  // name -> method closure, or light userdata Member* of a field or property
constexpr int kHidden = 2;   // the same for members hidden until the class is opened
constexpr int kType = 3;     // light userdata TypeInfo*

std::string where(const TypeInfo& type, std::string_view member) {
  return type.name() + "." + std::string(member);
}

[[noreturn, gnu::noinline]] void raise_member_error(lua_State* L, const Member& member,
                                                    const std::exception& failure) {
  // Raised from inside the handler: the host failure is destroyed as the script error unwinds.
  raise_error(L, std::string(kHostFailureMarker) + where(*member.owner, member.name) + ": " + failure.what());
}

/// Runs `f` as a call from L's thread, turning a host failure into a script error that names the
/// class and the member. Costs nothing more until something fails.
template <class F>
int guarded_member(lua_State* L, const Member& member, F&& f) {
  const CallingThread calling(L);
  try {
    // Only failures derived from std::exception are translated; anything else thrown through `f`
    // passes on unchanged.
    return f();
  } catch (const std::exception& failure) {
    raise_member_error(L, member, failure);
  }
}

// Judges one argument for the choice between overloads. Nil passes for booleans, text, functions,
// tables and objects, but not for numbers, enums or values, which have no empty form here.
bool fits(const reflect::ArgSpec& spec, LuaStack& s, int index) {
  const ValueKind kind = s.kind(index);
  switch (spec.kind) {
    case ArgKind::Any:
      return true;
    case ArgKind::Bool:
      return kind == ValueKind::Bool || kind == ValueKind::Nil;
    case ArgKind::Number:
      return kind == ValueKind::Integer || kind == ValueKind::Number;
    // For example 2 and 2.0 fit an enum, 2.5 does not.
    case ArgKind::Enum:  // a fraction names no member, so it leaves the call to another overload
      return kind == ValueKind::Integer ||
             (kind == ValueKind::Number && std::trunc(s.to_number(index)) == s.to_number(index));
    case ArgKind::Text:
      return kind == ValueKind::Text || kind == ValueKind::Nil;
    case ArgKind::Function:
      return kind == ValueKind::Function || kind == ValueKind::Nil;
    case ArgKind::Table:
      return kind == ValueKind::Table || kind == ValueKind::Nil;
    // An object of a derived class fits a parameter of its base, while a value below must have
    // exactly the declared type.
    case ArgKind::Object:
      return kind == ValueKind::Nil || (kind == ValueKind::Object && s.type_at(index)->is_a(*spec.type));
    case ArgKind::Value:
      return kind == ValueKind::Value && s.type_at(index) == spec.type;
  }
  return false;
}

/// The first overload that takes the arguments by count, then by kind.
[[gnu::noinline]] const Overload& pick_slow(lua_State* L, const std::vector<Overload>& overloads,
                                            const TypeInfo& owner, std::string_view name, LuaStack& s,
                                            int first, int argc) {
  // With a single overload only the count is checked here; the kinds are not looked at. One that
  // requires 1 of 3 parameters reports "takes 1 to 3 arguments, got 4".
  if (overloads.size() == 1) {
    const Overload& only = overloads.front();
    if (only.accepts_count(argc)) [[likely]]
      return only;
    raise_error(L, where(owner, name) + ": takes " + std::to_string(only.required) +
                       (only.required == static_cast<int>(only.args.size())
                            ? ""
                            : " to " + std::to_string(only.args.size())) +
                       " arguments, got " + std::to_string(argc));
  }
  // The order of the list settles ties: a nil fits both a text and an object parameter, so the
  // earlier overload gets the call.
  for (const Overload& o : overloads) {
    if (!o.accepts_count(argc)) continue;
    bool ok = true;
    // Only the arguments actually passed are compared; accepts_count has already allowed for the
    // ones left out.
    for (int k = 0; k < argc && ok; ++k) ok = fits(o.args[static_cast<size_t>(k)], s, first + k);
    if (ok) return o;
  }
  std::string kinds;
  for (int k = 0; k < argc; ++k) kinds += std::string(k ? ", " : "") + luaL_typename(L, first + k);
  raise_error(L, where(owner, name) + ": no overload takes (" + kinds + ")");
}

// The fast path for the usual member with one overload; a wrong count also goes to pick_slow,
// which words the error.
inline const Overload& pick(lua_State* L, const Member& member, LuaStack& s, int first, int argc) {
  const auto& overloads = member.overloads;
  if (overloads.size() == 1 && overloads.front().accepts_count(argc)) [[likely]]
    return overloads.front();
  return pick_slow(L, overloads, *member.owner, member.name, s, first, argc);
}

// The receiver is at index 1 and the arguments start at 2: obj:Move(3) arrives with a stack top of
// 2, so argc is 1. The thunk's return value is the number of results it left on the stack.
int call_method(lua_State* L) {
  const auto& member = *static_cast<const Member*>(lua_touserdata(L, lua_upvalueindex(1)));
  Box* box = to_box(L, 1);
  // A script can take a method from one object and call it with something else in front. Without
  // the type check the thunk would treat an unrelated object's memory as the member's owner.
  if (!box || !box->type->is_a(*member.owner)) [[unlikely]]
    raise_error(L, where(*member.owner, member.name) + ": the object is missing (call with ':')");
  LuaStack s(L);
  s.arg_base = 1;
  const int argc = lua_gettop(L) - 1;
  const Overload& o = pick(L, member, s, 2, argc);
  return guarded_member(L, member, [&] { return o.thunk(o, s, box->self(), 2, argc); });
}

// There is no receiver, so the arguments start at index 1. Called with ':' instead of '.', the
// class table itself would count as the first argument.
int call_static(lua_State* L) {
  const auto& member = *static_cast<const Member*>(lua_touserdata(L, lua_upvalueindex(1)));
  LuaStack s(L);
  const int argc = lua_gettop(L);
  const Overload& o = pick(L, member, s, 1, argc);
  return guarded_member(L, member, [&] { return o.thunk(o, s, nullptr, 1, argc); });
}

// The Lua type of the entry tells the kinds apart: a method is a ready closure, a field or
// property stays a bare light userdata. index_instance and newindex_instance rely on this.
void push_member_entry(lua_State* L, const Member& m) {
  lua_pushlightuserdata(L, const_cast<Member*>(&m));
  if (m.kind == MemberKind::Method) lua_pushcclosure(L, &call_method, 1);
}

/// Pushes the entry for the key at index 2 from the member table, or from the hidden one once the
/// class is open; returns its type.
int find_entry(lua_State* L) {
  lua_pushvalue(L, 2);
  const int found = lua_rawget(L, lua_upvalueindex(kMembers));
  if (found != LUA_TNIL) [[likely]]
    return found;
  // Asked on each miss, not when the tables are built, so opening a class also takes effect for
  // metatables and objects that already exist. The nil is popped below so that one entry is left
  // on top in either case.
  if (!static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(kType)))->opened()) return found;
  lua_pop(L, 1);
  lua_pushvalue(L, 2);
  return lua_rawget(L, lua_upvalueindex(kHidden));
}

[[noreturn]] void no_such_member(lua_State* L, const char* what) {
  const auto* type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(kType)));
  // Null for a key with no string form, such as a table or a boolean, which is then shown as "?".
  const char* key = lua_tostring(L, 2);
  raise_error(L, type->name() + "." + (key ? key : "?") + ": " + what);
}

// An unknown name reads as nil, while newindex_instance raises an error for one. A method comes
// back as its closure, which Lua then calls.
int index_instance(lua_State* L) {
  if (find_entry(L) != LUA_TLIGHTUSERDATA) return 1;  // a method, or nil
  const auto& member = *static_cast<const Member*>(lua_touserdata(L, -1));
  if (!member.readable()) raise_error(L, where(*member.owner, member.name) + ": cannot be read");
  Box* box = to_box(L, 1);
  LuaStack s(L);
  return guarded_member(L, member, [&] {
    member.get(member.target, s, box->self());
    return 1;
  });
}

int newindex_instance(lua_State* L) {
  // A method's entry is a closure, so assigning to a method name ends here as well.
  if (find_entry(L) != LUA_TLIGHTUSERDATA) no_such_member(L, "no such field or property");
  const auto& member = *static_cast<const Member*>(lua_touserdata(L, -1));
  if (!member.writable()) raise_error(L, where(*member.owner, member.name) + ": is read-only");
  Box* box = to_box(L, 1);
  LuaStack s(L);
  s.arg_base = -1;
  return guarded_member(L, member, [&] {
    member.set(member.setter, s, box->self(), 3);
    return 0;
  });
}

// Releases what the box owns when Lua collects it. Clearing the magic first makes a second run do
// nothing and makes to_box refuse a box that some other finalizer still reaches.
int gc_box(lua_State* L) {
  Box* box = static_cast<Box*>(lua_touserdata(L, 1));
  if (box->magic != kBoxMagic) return 0;
  box->magic = 0;
  // An object box gives back the reference taken in push_object. A value lives inside the
  // userdata, so only its destructor runs here and Lua frees the memory.
  if (box->object) {
    box->object->release();
  } else if (box->type) {
    box->type->value_ops().destruct(box->self());
  }
  return 0;
}

// Values of the same type compare by content when the type has an equality operation. Objects
// compare by box, which works because push_object hands out the cached box for an object it has
// already wrapped.
int eq_box(lua_State* L) {
  Box* a = to_box(L, 1);
  Box* b = to_box(L, 2);
  if (!a || !b || a->object || b->object || a->type != b->type || !a->type->value_ops().equal) {
    lua_pushboolean(L, a == b);
  } else {
    lua_pushboolean(L, a->type->value_ops().equal(a->self(), b->self()));
  }
  return 1;
}

int tostring_box(lua_State* L) {
  Box* box = to_box(L, 1);
  if (!box) return 0;
  if (box->object) {
    // The box's own reference keeps the object readable after it was destroyed on the host side,
    // so its id can still be shown.
    lua_pushfstring(L, "%s: %I%s", box->type->full_name().c_str(),
                    static_cast<lua_Integer>(box->object->instance_id()),
                    box->object->destroyed() ? " (destroyed)" : "");
  } else {
    lua_pushstring(L, box->type->full_name().c_str());
  }
  return 1;
}

// Members named after metamethods ("__add", "__tostring") become those metamethods.
bool is_metamethod(std::string_view name) {
  // Other names, "__index" and "__gc" included, are filed as ordinary members, which leaves the
  // accessors and the finalizer to push_metatable.
  static const char* names[] = {"__add", "__sub", "__mul", "__div",    "__mod", "__unm",      "__idiv",
                                "__lt",  "__le",  "__len", "__concat", "__eq",  "__tostring", "__call"};
  return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
}

/// Fills the two member tables of a class: instance members, or static members of the class table.
void fill_members(lua_State* L, const TypeInfo& type, bool statics, int members, int hidden) {
  for (const Member* m : type.members()) {
    const bool is_static = m->kind == MemberKind::StaticMethod || m->kind == MemberKind::StaticField;
    if (is_static != statics || is_metamethod(m->name)) continue;
    if (m->kind == MemberKind::StaticMethod) {
      lua_pushlightuserdata(L, const_cast<Member*>(m));
      lua_pushcclosure(L, &call_static, 1);
    } else {
      push_member_entry(L, *m);
    }
    // Within one table a later member of the same name replaces the earlier one, so the order of
    // type.members() decides which is seen.
    lua_setfield(L, m->is_private ? hidden : members, m->name.c_str());
  }
}

/// Sets __index and __newindex of the metatable at `mt`, closing over the member table at mt + 1,
/// the hidden one at mt + 2 and the class; pops both tables.
void set_accessors(lua_State* L, const TypeInfo& type, int mt, lua_CFunction index, lua_CFunction newindex) {
  for (const auto& [name, function] : {std::pair{"__index", index}, std::pair{"__newindex", newindex}}) {
    // The push order must match kMembers, kHidden and kType. Both closures refer to the same two
    // tables, not to copies.
    lua_pushvalue(L, mt + 1);
    lua_pushvalue(L, mt + 2);
    lua_pushlightuserdata(L, const_cast<TypeInfo*>(&type));
    lua_pushcclosure(L, function, 3);
    lua_setfield(L, mt, name);
  }
  lua_pop(L, 2);
}

/// The metatable of instances of a class, made on first use.
void push_metatable(lua_State* L, const TypeInfo& type) {
  StateLink& link = link_of(L);
  // Keyed by the address of the TypeInfo, one metatable per class and Lua state; the map holds a
  // registry reference that keeps it from being collected.
  if (auto it = link.metatables.find(&type); it != link.metatables.end()) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, it->second);
    return;
  }
  lua_createtable(L, 0, 12);
  const int mt = lua_gettop(L);
  // The two tables must land at mt + 1 and mt + 2, where fill_members writes and set_accessors
  // reads; set_accessors pops them and leaves the metatable on top.
  lua_newtable(L);
  lua_newtable(L);
  fill_members(L, type, false, mt + 1, mt + 2);
  for (const Member* m : type.members()) {
    if (!is_metamethod(m->name)) continue;
    lua_pushlightuserdata(L, const_cast<Member*>(m));
    // Lua passes both operands from index 1 on. For 2 * v a static "__mul" therefore sees (2, v),
    // while one declared as a method finds no box at index 1 and raises an error.
    lua_pushcclosure(L, m->kind == MemberKind::StaticMethod ? &call_static : &call_method, 1);
    lua_setfield(L, mt, m->name.c_str());
  }
  set_accessors(L, type, mt, &index_instance, &newindex_instance);
  // Must be in place before a box gets this metatable, because Lua marks a userdata for
  // finalization at the moment the metatable is set.
  lua_pushcfunction(L, &gc_box);
  lua_setfield(L, mt, "__gc");
  // The defaults for equality and text apply only where the class declares none of its own.
  if (!type.find("__eq")) {
    lua_pushcfunction(L, &eq_box);
    lua_setfield(L, mt, "__eq");
  }
  if (!type.find("__tostring")) {
    lua_pushcfunction(L, &tostring_box);
    lua_setfield(L, mt, "__tostring");
  }
  lua_pushstring(L, type.full_name().c_str());
  lua_setfield(L, mt, "__name");
  // luaL_ref pops the copy, so the metatable itself stays on top for the caller.
  lua_pushvalue(L, mt);
  link.metatables[&type] = luaL_ref(L, LUA_REGISTRYINDEX);
}

// Leaves a userdata without a metatable on the stack, with `payload` bytes behind the Box for a
// value and none for an object, which is held by pointer. The caller fills the box and sets the
// metatable.
Box* new_box(lua_State* L, const TypeInfo& type, size_t payload) {
  void* memory = lua_newuserdatauv(L, sizeof(Box) + payload, 0);
  Box* box = new (memory) Box();
  box->type = &type;
  return box;
}

// Runs as "__call" of a class table, so index 1 is that table: Host.T(1, 2, 3) has a stack top of
// 4 and argc 3.
int construct(lua_State* L) {
  const CallingThread calling(L);
  const auto& type = *static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
  LuaStack s(L);
  s.arg_base = 1;
  const int argc = lua_gettop(L) - 1;
  if (type.constructors().empty()) {
    // A class without declared constructors is made from its default when it has one.
    if (argc != 0) raise_error(L, type.name() + ": has no constructor taking arguments");
    if (type.is_object()) {
      if (!type.creatable()) raise_error(L, type.name() + ": cannot be constructed");
      // The temporary reference lasts until the end of this statement, long enough for push_object
      // to take its own.
      push_object(L, type.create().get());
    } else {
      if (!type.value_ops().construct) raise_error(L, type.name() + ": cannot be constructed");
      // Null asks push_value for a default-constructed value, which is why the construct operation
      // is checked first.
      push_value(L, type, nullptr);
    }
    return 1;
  }
  const Overload& o = pick_slow(L, type.constructors(), type, "ctor", s, 2, argc);
  // Kept outside the try block so that the script error is raised after the handler has ended and
  // the host exception is gone.
  std::string message;
  try {
    return o.thunk(o, s, nullptr, 2, argc);
  } catch (const std::exception& failure) {
    message = type.name() + ".ctor: " + failure.what();
  }
  raise_error(L, message);
}

// Reached only for names that the class table itself lacks: static fields, hidden statics and
// unknown names. Public static methods are found in the table without it.
int index_class(lua_State* L) {
  if (find_entry(L) != LUA_TLIGHTUSERDATA) return 1;  // a closure of a hidden static, or nil
  const auto& member = *static_cast<const Member*>(lua_touserdata(L, -1));
  LuaStack s(L);
  return guarded_member(L, member, [&] {
    member.get(member.target, s, nullptr);
    return 1;
  });
}

// Lua calls this only for keys absent from the class table. A static field must therefore never be
// stored there directly, or assignments would bypass its setter.
int newindex_class(lua_State* L) {
  if (find_entry(L) != LUA_TLIGHTUSERDATA) no_such_member(L, "no such static field");
  const auto& member = *static_cast<const Member*>(lua_touserdata(L, -1));
  if (!member.writable()) raise_error(L, where(*member.owner, member.name) + ": is read-only");
  LuaStack s(L);
  s.arg_base = -1;
  return guarded_member(L, member, [&] {
    member.set(member.setter, s, nullptr, 3);
    return 0;
  });
}

/// The table at `parent[name]`, made when absent.
void ensure_table(lua_State* L, int parent, const std::string& name) {
  // The pushes below shift relative indices, and open_host passes -1.
  parent = lua_absindex(L, parent);
  lua_pushlstring(L, name.data(), name.size());
  // Raw access, because the parent may already be a class table: an ordinary write of a nested
  // type's name would go to newindex_class and raise an error. The found or new table ends up on
  // top.
  if (lua_rawget(L, parent) == LUA_TTABLE) return;
  lua_pop(L, 1);
  lua_newtable(L);
  lua_pushlstring(L, name.data(), name.size());
  lua_pushvalue(L, -2);
  lua_rawset(L, parent);
}

/// Turns the table on top into the class table of `type`.
void make_class_table(lua_State* L, const TypeInfo& type) {
  const int table = lua_gettop(L);
  if (type.kind() == reflect::TypeKind::Enum) {
    for (const auto& v : type.enum_values()) {
      lua_pushinteger(L, v.value);
      lua_setfield(L, table, v.name.c_str());
    }
  }
  lua_createtable(L, 0, 6);  // metatable
  // The pushes that follow put the static fields at mt + 1 and the hidden statics at mt + 2, as
  // set_accessors expects.
  const int mt = table + 1;
  lua_newtable(L);  // static fields
  lua_newtable(L);  // hidden statics
  // Static methods live in the table itself, so that a call costs one plain lookup.
  for (const Member* m : type.members()) {
    if (m->kind != MemberKind::StaticMethod || m->is_private || is_metamethod(m->name)) continue;
    lua_pushlightuserdata(L, const_cast<Member*>(m));
    lua_pushcclosure(L, &call_static, 1);
    lua_setfield(L, table, m->name.c_str());
  }
  for (const Member* m : type.members()) {
    if (m->kind == MemberKind::StaticField) {
      // Stored without a closure, so that index_class and newindex_class recognise a field by its
      // light userdata.
      lua_pushlightuserdata(L, const_cast<Member*>(m));
      lua_setfield(L, m->is_private ? mt + 2 : mt + 1, m->name.c_str());
    } else if (m->kind == MemberKind::StaticMethod && m->is_private) {
      lua_pushlightuserdata(L, const_cast<Member*>(m));
      lua_pushcclosure(L, &call_static, 1);
      lua_setfield(L, mt + 2, m->name.c_str());
    }
  }
  set_accessors(L, type, mt, &index_class, &newindex_class);
  // Enum tables get no "__call", so scripts cannot construct an enum by calling it.
  if (type.kind() != reflect::TypeKind::Enum) {
    lua_pushlightuserdata(L, const_cast<TypeInfo*>(&type));
    lua_pushcclosure(L, &construct, 1);
    lua_setfield(L, mt, "__call");
  }
  lua_pushlightuserdata(L, const_cast<TypeInfo*>(&type));
  // The key by which class_of_table tells a class table from an ordinary one.
  lua_setfield(L, mt, "__type");
  lua_pushstring(L, type.full_name().c_str());
  lua_setfield(L, mt, "__name");
  // Set last: until now the lua_setfield calls on the table are plain writes, afterwards they
  // would go through newindex_class.
  lua_setmetatable(L, table);
}

bool is_client_class(const TypeInfo& type) {
  // The dot matters: "Engine.UI" belongs to the engine, while a space called "EngineTools" counts
  // as a client one.
  return !(type.space() == "Engine" || type.space().starts_with("Engine.") || type.space() == "Device" ||
           type.space().starts_with("Device."));
}

}  // namespace

void open_host(lua_State* L) {
  lua_newtable(L);
  const int host = lua_gettop(L);
  // How many client classes share each simple name; only a name used once gets the short form
  // below.
  std::map<std::string, int> name_counts;
  const auto& types = reflect::Registry::get().types();
  for (const TypeInfo* type : types) {
    if (is_client_class(*type)) ++name_counts[type->name()];
  }
  // Shorter paths first, so that a class table exists before a nested enum is put inside it.
  std::vector<const TypeInfo*> ordered(types.begin(), types.end());
  std::stable_sort(ordered.begin(), ordered.end(), [](const TypeInfo* a, const TypeInfo* b) {
    return std::count(a->full_name().begin(), a->full_name().end(), '.') <
           std::count(b->full_name().begin(), b->full_name().end(), '.');
  });
  for (const TypeInfo* type : ordered) {
    lua_pushvalue(L, host);
    size_t start = 0;
    const std::string& path = type->full_name();
    // Walks the dotted path with just the current table on the stack: "Game.UI.Panel" goes through
    // Host.Game and Host.Game.UI to Host.Game.UI.Panel, dropping each parent once its child is on
    // top.
    while (start <= path.size()) {
      const size_t dot = path.find('.', start);
      const std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
      ensure_table(L, -1, part);
      lua_remove(L, -2);
      if (dot == std::string::npos) break;
      start = dot + 1;
    }
    make_class_table(L, *type);
    // A client class with a unique name is also reachable without its space, Game.UI.Panel as
    // Host.Panel. An entry that already has that name is kept, and a class without a space is at
    // the top anyway.
    if (is_client_class(*type) && !type->space().empty() && name_counts[type->name()] == 1) {
      if (lua_getfield(L, host, type->name().c_str()) == LUA_TNIL) {
        lua_pushvalue(L, -2);
        lua_setfield(L, host, type->name().c_str());
      }
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
  }
  lua_setglobal(L, "Host");
}

// Null for anything but a class table; a table whose metatable lacks "__type" yields null through
// lua_touserdata. The stack is left as it was.
const TypeInfo* class_of_table(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TTABLE || !lua_getmetatable(L, index)) return nullptr;
  lua_getfield(L, -1, "__type");
  const auto* type = static_cast<const TypeInfo*>(lua_touserdata(L, -1));
  lua_pop(L, 2);
  return type;
}

Box* to_box(lua_State* L, int index) {
  void* memory = lua_touserdata(L, index);
  // lua_touserdata also answers for light userdata, which has no Box behind it, and the length
  // check keeps the magic from being read past the end of a smaller userdata.
  if (!memory || lua_type(L, index) != LUA_TUSERDATA || lua_rawlen(L, index) < sizeof(Box)) return nullptr;
  Box* box = static_cast<Box*>(memory);
  return box->magic == kBoxMagic ? box : nullptr;
}

void push_object(lua_State* L, reflect::Object* object) {
  if (!object) {
    lua_pushnil(L);
    return;
  }
  StateLink& link = link_of(L);
  // The cache maps an object's address to its box, so pushing an object again yields the same
  // userdata and scripts can compare it or use it as a table key.
  lua_rawgeti(L, LUA_REGISTRYINDEX, link.object_cache);
  lua_pushlightuserdata(L, object);
  if (lua_rawget(L, -2) == LUA_TUSERDATA) {
    lua_remove(L, -2);
    return;
  }
  lua_pop(L, 1);
  const TypeInfo& type = object->type_info();
  Box* box = new_box(L, type, 0);
  // The box owns this reference until gc_box releases it.
  object->retain();
  box->object = object;
  push_metatable(L, type);
  lua_setmetatable(L, -2);
  // The stack is now cache, box, key, and the next push adds the box again, which puts the cache
  // at -4 for the write. Removing the cache then leaves only the box.
  lua_pushlightuserdata(L, object);
  lua_pushvalue(L, -2);
  lua_rawset(L, -4);
  lua_remove(L, -2);
}

// Brings an existing box in line with the object's current type. An object without a cached box
// needs nothing, since push_object reads the type when it makes one.
void retype_object(lua_State* L, reflect::Object& object) {
  if (!lua_checkstack(L, LUA_MINSTACK)) return;
  lua_rawgeti(L, LUA_REGISTRYINDEX, link_of(L).object_cache);
  lua_pushlightuserdata(L, &object);
  if (lua_rawget(L, -2) == LUA_TUSERDATA) {
    Box* box = to_box(L, -1);
    const TypeInfo& type = object.type_info();
    if (box && box->type != &type) {
      // Type and metatable change together: member lookup goes by the metatable, while call_method
      // checks the receiver by box->type.
      box->type = &type;
      push_metatable(L, type);
      lua_setmetatable(L, -2);
    }
  }
  lua_pop(L, 2);
}

void push_value(lua_State* L, const TypeInfo& type, const void* value) {
  // The value sits directly behind the Box, so it can have no stricter alignment than the Box
  // itself.
  if (type.value_ops().align > alignof(Box) || !type.value_ops().copy)
    raise_error(L, type.full_name() + " cannot be held by scripts");
  Box* box = new_box(L, type, type.value_ops().size);
  if (value) {
    type.value_ops().copy(box->self(), value);
  } else {
    type.value_ops().construct(box->self());
  }
  // Set only once the value exists; otherwise a collection after a failed copy would have gc_box
  // destruct a value that was never built.
  push_metatable(L, type);
  lua_setmetatable(L, -2);
}

}  // namespace script
