/*
 * Turns scene JSON into live objects for the first frames. The built-in text is parsed and passed
 * to build_launch_scene, which loads the objects with built_in_asset answering for the assets they
 * name, puts the roots into the world's persistent scene, and then fills in fonts and pictures.
 */
#include "app/launch_scene.h"

#include <nlohmann/json.hpp>

#include <string_view>

#include "app/launch_art.h"
#include "base/json.h"
#include "engine/audio/audio_mixer.h"
#include "engine/canvas/image.h"
#include "engine/render/shader.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_loader.h"
#include "engine/scene/world.h"
#include "engine/text/text.h"
#include "launch/ctrl/launch_ctrl.h"

namespace app {

namespace {

/// No bundle is open yet: the texts take the built-in font, and the pictures are drawn here.
void dress(const std::vector<reflect::Ref<engine::SceneObject>>& roots) {
  // Only texts without a font are touched; one that the scene has set stays.
  for (const auto& root : roots)
    for (const auto& text : root->GetComponentsInChildren<engine::Text>(true))
      if (!text->font()) text->set_font(engine::Font::GetDefault());
  for (const auto& root : roots) {
    for (const auto& controller : root->GetComponentsInChildren<VUSK::Engine::CLaunchCtrl>(true)) {
      // Both logos come out 256 pixels wide, as the second is drawn twice as wide as its height of
      // 128.
      if (controller->m_FirstLogo) controller->m_FirstLogo->set_sprite(draw_card_logo(256));
      if (controller->m_SecLogo) controller->m_SecLogo->set_sprite(draw_suit_band_logo(128));
    }
    // A window lacking the loading object or its image is passed over without a failure. Sixteen
    // columns are enough, since the gradient varies only with height.
    for (const auto& window : root->GetComponentsInChildren<VUSK::Engine::CLaunchPatchWnd>(true))
      if (window->m_NewLoading)
        if (auto image = window->m_NewLoading->GetComponent<engine::Image>())
          image->set_sprite(draw_loading_background(16, 256));
  }
}

/// The assets the scene names, built in as the scene is: the mixer its sound manager plays through,
/// and stock shaders by name.
reflect::Ref<reflect::Object> built_in_asset(std::string_view path, std::string_view,
                                             const reflect::TypeInfo& type) {
  // For a shader the path is taken as the shader's name.
  if (type.is_a(reflect::type_of<engine::Shader>())) return engine::Shader::Find(std::string(path));
  // Made on the first request that is not for a shader, then shared by later ones. If loading
  // throws, the static stays unset and the next request tries again.
  static const reflect::Ref<engine::AudioMixer> mixer = [] {
    auto made = engine::load_object(kMainMixer, reflect::type_of<engine::AudioMixer>(), "Main.mixer")
                    .as<engine::AudioMixer>();
    made->name = "main";
    return made;
  }();
  // Path and type must both match; other requests get an empty reference.
  if (path == "Assets/Res/Audio/Main.mixer" && type.is_a(reflect::type_of<engine::AudioMixer>()))
    return mixer;
  return {};
}

}  // namespace

void load_launch_scene(engine::World& world) {
  build_launch_scene(world, base::parse_json(kLaunchScene, true));
}

std::vector<reflect::Ref<engine::SceneObject>> build_launch_scene(engine::World& world,
                                                                  const base::Json& scene) {
  const auto roots = engine::load_scene(scene, built_in_asset);
  // The roots join the world before dress runs, so code that runs on joining sees the texts and
  // images as the scene left them.
  for (const auto& root : roots) world.add_root(root, &world.persistent_scene());
  dress(roots);
  return roots;
}

}  // namespace app
