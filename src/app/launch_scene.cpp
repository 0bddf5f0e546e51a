#include "app/launch_scene.h"

#include <nlohmann/json.hpp>

#include <string_view>

#include "base/json.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_loader.h"
#include "engine/scene/world.h"

namespace app {

extern const std::string_view kLaunchScene;

void load_launch_scene(engine::World& world) {
  const auto roots = engine::load_scene(base::parse_json(kLaunchScene, true));
  for (const auto& root : roots) world.add_root(root, &world.persistent_scene());
}

}  // namespace app
