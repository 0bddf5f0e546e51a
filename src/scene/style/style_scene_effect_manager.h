#pragma once
// The scene component that recolours its scene's materials in one of two built-in colour styles.
#include <cstdint>
#include <map>
#include <string>

#include "engine/scene/component.h"
#include "scene/style/style_scene_config_data.h"

class StyleSceneEffectManager : public engine::Component {
 public:
  /// The first manager created that is still alive.
  static reflect::Ref<StyleSceneEffectManager> get_Inst() {
    return m_Inst ? m_Inst : reflect::Ref<StyleSceneEffectManager>();
  }
  static void set_Inst(const reflect::Ref<StyleSceneEffectManager>& inst) { m_Inst = inst; }

  /// Material-name fragment to its colours; searched in name order, the first fragment that a
  /// material's name contains wins.
  static inline std::map<std::string, StyleSceneConfigData> StyleAConfig;
  static inline std::map<std::string, StyleSceneConfigData> StyleBConfig;

  /// Style 1 or 2 on the mesh renderers of this object and its active descendants; any other
  /// number changes nothing.
  void SetSceneStyleA(int32_t styleId);

  void Awake() override;
  void OnDestroy() override;

  static inline reflect::Ref<StyleSceneEffectManager> m_Inst;
};
