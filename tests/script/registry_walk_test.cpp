// Walks every class the registry exports and calls every member with hostile values: nil, wrong
// kinds, extreme numbers and destroyed objects. Each call must end in a result or a script error.
// Classes added later are picked up by themselves.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "reflect/delegate.h"
#include "reflect/registry.h"
#include "script/state.h"

namespace {

// Members that block or end the process by design; fuzzing them proves nothing.
const std::set<std::string> kExcepted = {
    "Engine.Application.Quit",       // ends the run
    "VUSK.Game.GameMain.Sleep_lua",  // blocks the main thread for as long as it is asked
};

const char* kWalker = R"(
local excepted, live_of, dead_of = ...
local hostile = {
  {}, {false}, {0}, {-1}, {math.maxinteger}, {math.mininteger}, {0/0}, {math.huge}, {-math.huge},
  {1e308}, {""}, {"x"}, {("\0"):rep(3)}, {true}, {{}}, {{1, 2, 3}}, {function() end},
  {nil, nil}, {0, "x", true}, {-1, -1, -1, -1}, {math.maxinteger, 0/0, "", {}},
}
local calls, classes = 0, 0
local function try(f, ...) calls = calls + 1; pcall(f, ...) end

local function fuzz_members(path, cls)
  local ok, names = pcall(bridge.members, cls)
  if not ok then return false end
  classes = classes + 1
  local class_name = getmetatable(cls).__name  -- the full name, however the class was reached
  local live, dead = live_of(class_name), dead_of(class_name)
  for _, name in ipairs(names) do
    if not excepted[class_name .. "." .. name] then
      -- statics: a method in the class table, or a field behind it
      local static = rawget(cls, name)
      if type(static) == "function" then
        for _, args in ipairs(hostile) do try(static, table.unpack(args, 1, 4)) end
        if live then try(static, live) end
        if dead then try(static, dead) end
      else
        local ok_read, original = pcall(function() return cls[name] end)
        if ok_read then
          for _, args in ipairs(hostile) do try(function() cls[name] = args[1] end) end
          if dead then try(function() cls[name] = dead end) end
          pcall(function() cls[name] = original end)
        end
      end
      -- instance members, on a live object and on a destroyed one
      for _, self in ipairs({live or false, dead or false}) do
        if self then
          local ok_get, member = pcall(function() return self[name] end)
          calls = calls + 1
          if ok_get and type(member) == "function" and static ~= member then
            for _, args in ipairs(hostile) do try(member, self, table.unpack(args, 1, 4)) end
            if dead then try(member, self, dead) end
            try(member, self, self)
          elseif ok_get and static == nil then
            for _, args in ipairs(hostile) do try(function() self[name] = args[1] end) end
            if dead then try(function() self[name] = dead end) end
            pcall(function() self[name] = member end)
          end
        end
      end
    end
  end
  return true
end

local seen = {}
local function walk(path, t)
  if seen[t] then return end
  seen[t] = true
  local is_class = fuzz_members(path, t)
  for key, value in pairs(t) do
    if type(key) == "string" and type(value) == "table" and not (is_class and rawget(t, key) ~= value) then
      walk(path == "" and key or path .. "." .. key, value)
    end
  end
end
walk("", Host)
return classes, calls
)";

TEST(RegistryWalk, EveryMemberTakesHostileValuesWithoutHarm) {
  script::ScriptState state;
  // A live and a destroyed instance of every class that can be made without arguments.
  std::vector<reflect::Ref<reflect::Object>> keep;
  auto instance = [&](bool destroyed) {
    return reflect::Delegate<reflect::Value(std::string)>::from([&keep, destroyed](std::string path) {
      const reflect::TypeInfo* type = reflect::Registry::get().find(path);
      if (!type || !type->is_object() || !type->creatable()) return reflect::Value();
      reflect::Ref<reflect::Object> object = type->create();
      if (destroyed) object->destroy();
      keep.push_back(object);
      return reflect::Value(object);
    });
  };
  state.set_global("walker_live", reflect::Value(instance(false).to_callable()));
  state.set_global("walker_dead", reflect::Value(instance(true).to_callable()));
  std::string excepted = "local e = {}\n";
  for (const auto& name : kExcepted) excepted += "e['" + name + "'] = true\n";
  state.set_global("walker", reflect::Value(std::string(kWalker)));
  auto counts = state.run(excepted + "return assert(load(walker))(e, walker_live, walker_dead)", "walk");
  ASSERT_EQ(counts.size(), 2u);
  // Every described class is reached (the root object class is not one scripts construct).
  EXPECT_GE(counts[0].as_int(), static_cast<int64_t>(reflect::Registry::get().types().size()) - 1);
  EXPECT_GT(counts[1].as_int(), 100);
  state.collect();
}

// Scripts reach a class by its dotted name, so a second class of that name (two instantiations of one
// template, say) would hide the first.
TEST(RegistryWalk, NoTwoClassesShareAName) {
  std::map<std::string, int> uses;
  for (const auto* type : reflect::Registry::get().types()) ++uses[type->full_name()];
  for (const auto& [name, count] : uses) EXPECT_EQ(count, 1) << name;
}

}  // namespace
