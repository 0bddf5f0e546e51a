/*
 * Fills two static tables of colours, keyed by material-name fragment, when a manager wakes, and
 * on request writes the matching colours into the materials below its object. Until an Awake has
 * run the tables are empty and SetSceneStyleA recolours nothing. The tables belong to the class,
 * so managers share them.
 */
#include "scene/style/style_scene_effect_manager.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "host/pools/scratch.h"
#include "reflect/builder.h"

namespace {

StyleSceneConfigData colours(engine::Vector3 a, engine::Vector3 b) {
  return StyleSceneConfigData{a, 1, b, 1};
}

}  // namespace

void StyleSceneEffectManager::Awake() {
  // A manager that wakes while another holds the slot leaves it in place, but still resets the
  // shared tables below to the built-in values.
  if (!m_Inst) m_Inst = reflect::Ref<StyleSceneEffectManager>(this);
  StyleAConfig.clear();
  StyleBConfig.clear();
  StyleAConfig["Classic01_d_2685"] = colours({0.21f, 0.08f, 0}, {1, 0, 0});
  StyleAConfig["Classic03_d_2685"] = colours({1, 0.13f, 0}, {0.96f, 0.76f, 0.2f});
  StyleAConfig["Classic04_d_2685"] = colours({0.71f, 0.12f, 0}, {1, 0.81f, 0.27f});
  StyleBConfig["Classic01_d_2685"] = colours({0, 0, 0}, {0.6f, 0, 1});
  StyleBConfig["Classic03_d_2685"] = colours({0.46f, 0, 1}, {0.92f, 0.41f, 0.7f});
  StyleBConfig["Classic04_d_2685"] = colours({0.38f, 0.01f, 0.58f}, {0.93f, 0.45f, 0.74f});
}

void StyleSceneEffectManager::OnDestroy() {
  // Only the holder gives up the slot; the end of another manager leaves it alone.
  if (m_Inst.get() == this) m_Inst = nullptr;
}

void StyleSceneEffectManager::SetSceneStyleA(int32_t styleId) {
  const reflect::Ref<engine::SceneObject> self = gameObject();
  if (!self) return;
  auto& renderers = ComponentListCache::Instance().Get<engine::MeshRenderer>();
  renderers = self->GetComponentsInChildren<engine::MeshRenderer>();
  if (renderers.empty()) return;
  const std::map<std::string, StyleSceneConfigData>* table = styleId == 1   ? &StyleAConfig
                                                             : styleId == 2 ? &StyleBConfig
                                                                            : nullptr;
  if (!table) return;
  for (const auto& renderer : renderers) {
    if (!renderer) continue;
    for (const auto& material : renderer->materials()) {
      if (!material) continue;
      for (const auto& [fragment, config] : *table) {
        // The fragment may sit anywhere in the name: "Classic03_d_2685 (Instance)" takes the
        // Classic03 row, which in style 1 gives _ColorA (1, 0.13, 0, 1).
        if (material->name.find(fragment) == std::string::npos) continue;
        const auto& a = config.m_ColorA_Color;
        const auto& b = config.m_ColorB_Color;
        material->SetColor("_ColorA", engine::Color(a.x, a.y, a.z, 1));
        material->SetFloat("_ColorAFactor", config.m_ColorA_Factor);
        material->SetColor("_ColorB", engine::Color(b.x, b.y, b.z, 1));
        material->SetFloat("_ColorBFactor", config.m_ColorB_Factor);
        break;
      }
    }
  }
}

VUSK_CLASS(StyleSceneEffectManager, engine::Component) {
  type.constructor<>();
  type.static_property("Inst", &Self::get_Inst, &Self::set_Inst);
  type.method("SetSceneStyleA", &Self::SetSceneStyleA);
}
