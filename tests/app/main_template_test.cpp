// The client's own main template as the scripts meet it: render objects made without a parent land
// under the client's roots, and the touch handler is there, pointed at the main camera, before any
// script adds one.
#include <gtest/gtest.h>

#include <string>

#include "app/client_package.h"

namespace {

using apptest::Package;

const char* kMain = R"(
local function path(transform)
  local names = {}
  while transform do
    table.insert(names, 1, transform.gameObject.name)
    transform = transform.parent
  end
  return table.concat(names, "/")
end

function StartUp()
  local RO, Kind = Host.CRenderObject, Host.EnumROType
  for _, kind in ipairs({"eGameHallMode", "ePlayerModel", "eCustomModel"}) do
    local model = RO.CreateRenderObject(Kind[kind], nil, kind, 0)
    print(kind .. " at " .. path(model.transform))
  end
  local gestures = Host.FingerGestureHandler.Inst
  print("touch handler at " .. path(gestures.transform) .. " with the main camera: " ..
        tostring(gestures.m_Camera ~= nil and gestures.m_Camera == Host.CMainCamera.Main))
  Host.Engine.Application.Quit(6)
end
)";

TEST(MainTemplate, RenderObjectsWithoutAParentGoUnderTheClientRootsAndTouchesHaveTheMainCamera) {
  Package package;
  package.scripts(kMain);
  const auto run = package.run();
  ASSERT_EQ(run.status, 6) << run.output;
  for (const char* line : {"LUA: eGameHallMode at Main/ClientObjectRoot/Canvas/HallCardRoot/eGameHallMode",
                           "LUA: ePlayerModel at Main/ClientObjectRoot/TempObj/ePlayerModel",
                           "LUA: eCustomModel at Main/ClientObjectRoot/TempObj/eCustomModel",
                           "LUA: touch handler at Main/FingerGestureHandler with the main camera: true"})
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}

}  // namespace
