// The material-by-path image names itself by its full path when it has no path, and the select
// event reaches the scripts' OnUISelect with the object.
#include "../../fx/parts/parts_fixture.h"
#include "engine/canvas/image.h"
#include "ui/widgets/material_and_select_components.h"

namespace {

using MaterialAndSelect = parts_test::PartsFixture;

TEST_F(MaterialAndSelect, AnEmptyPathIsLoggedWithTheFullPathAndTheImageStaysShown) {
  auto root = world.create_object("Root");
  auto panel = world.create_object("Panel");
  panel->transform().SetParent(&root->transform(), false);
  auto icon = world.create_object("Icon");
  icon->transform().SetParent(&panel->transform(), false);
  icon->SetActive(false);
  auto image = icon->AddComponent<engine::Image>();
  icon->AddComponent<OnStartLoadMaterial>();
  icon->SetActive(true);
  ASSERT_EQ(log.count(engine::LogType::Error), 1u);
  const std::string line = log.entries().back().text;
  EXPECT_EQ(line.substr(line.find("path")), "path is empty:  Root/Panel/Icon/");
  EXPECT_TRUE(image->enabled());
  icon->SetActive(false);  // disabling logs the same line
  EXPECT_EQ(log.count(engine::LogType::Error), 2u);
}

TEST_F(MaterialAndSelect, SelectingTheElementTellsTheScripts) {
  auto button = world.create_object("Play");
  auto handler = button->AddComponent<OnUIHandler>();
  run(R"(
    selected = ""
    Host.VUSK.Engine.Common.LumoManager.notifyCallback.OnUISelect = function(go) selected = go.name end
  )");
  auto data = reflect::make<reflect::Object>();
  handler->OnSelect(*data);
  EXPECT_EQ(text("selected"), "Play");
}

}  // namespace
