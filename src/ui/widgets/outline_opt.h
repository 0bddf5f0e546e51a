#pragma once
// Text outlines drawn by a shader: one enlarged copy of every glyph quad in front of the text, in
// the outline colour, with the glyph's atlas rectangle in uv1 and uv2 and uv3 = (1, 0) marking it.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/canvas/mesh_effect.h"
#include "engine/text/text.h"
#include "host/config/global_switch_manager.h"
#include "ui/widgets/mesh_effect_registry.h"

class OutlineOpt : public VUSK::UI::RegisteredMeshEffect {
 public:
  static inline bool OpenLogs = false;
  /// One material per font (true), or one per component (false).
  static inline bool UseBetterOutlineOpt = true;
  /// False: material properties are written only while the text uses the mode's own shader.
  static inline bool DisableCheckShader = true;
  static constexpr const char* SHADER_NAME = "Vyk/UI/OutlineOpt";
  static inline int32_t SCREEN_WIDTH = 1920;
  static inline int32_t SCREEN_HEIGHT = 1080;
  static constexpr const char* kBetterOutlineOptShaderName = "Vyk/UI/BetterOutlineOpt";
  struct ByFont {
    bool operator()(const reflect::Ref<engine::Font>& a, const reflect::Ref<engine::Font>& b) const {
      return a.get() < b.get();
    }
  };
  /// Never emptied: texts of one font share its material for the life of the process.
  static inline std::map<reflect::Ref<engine::Font>, reflect::Ref<engine::Material>, ByFont>
      SharedFontMaterials;

  engine::Color OutlineColor{1, 1, 1, 1};
  int32_t OutlineWidth = 0;
  static inline std::vector<engine::UIVertex> m_VetexList;

  engine::Color get_effectColor() const { return OutlineColor; }
  void set_effectColor(engine::Color color);
  int32_t get_effectWidth() const { return OutlineWidth; }
  void set_effectWidth(int32_t width);

  /// Always 1: outlines come after the mirror.
  int32_t get_Priority() const override { return 1; }
  void set_Priority(int32_t) override {}
  void RunModifyMesh(engine::VertexHelper& vh) override;
  void ModifyMesh(engine::VertexHelper& vh) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// The reference-screen ratio of a screen: by width when it is no wider than 16:9, else by height.
  static std::pair<float, float> RetriveCacheRatio(int32_t width, int32_t height);
  /// Writes the formatted line to the error log while OpenLogs is set.
  static void Log(std::string_view format, const std::vector<reflect::Value>& args);

  reflect::Ref<engine::Text> _text;
  reflect::Ref<engine::Font> _font;
  static inline int32_t _cachedWidth = 0, _cachedHeight = 0;
  static inline float _cachedWidthRatio = 0, _cachedHeightRatio = 0;
  reflect::Ref<engine::Material> _material;
  engine::Vector2 _fontTexSizeInfo;

 protected:
  void AddMaterial();
  reflect::Ref<engine::Text> GetTextComponent();
  void TryGetSharedMaterial();
  void _RefreshMaterialProperty();
  void _CalFontTexSizeInfo();
  void OnMaterialChange();
  /// Appends an unchanged copy of each vertex in [start, end) and gives the vertex itself the colour
  /// (alpha times its own) and the offset.
  static void ApplyShadowZeroAlloc(std::vector<engine::UIVertex>& verts, engine::Color32 color, int32_t start,
                                   int32_t end, float x, float y);
  /// Grows each outline triangle in [start, end) by OutlineWidth and writes the glyph's rectangle.
  void SetupOutlineParameter(int32_t start, int32_t end);

 private:
  /// The atlas of the text's font, with the checks the size steps share; none when a piece is missing.
  reflect::Ref<engine::Texture2D> atlas_for_size() const;
  bool listening_ = false;
};

/// The same outline under its own type, so templates and the facade can tell thick outlines apart.
class ThickOutlineOpt final : public OutlineOpt {
 public:
  static constexpr const char* SHADER_NAME = "Vyk/UI/ThickOutlineOpt";
};

/// The engine's drop shadow, its copies marked uv3.y = 1 for the outline shader.
template <bool& Switch>
class MarkedShadow : public engine::Shadow {
 public:
  void ModifyMesh(engine::VertexHelper& vh) override;
  static inline std::vector<engine::UIVertex> m_VetexList;
};

class OutlineOptShadow final
    : public MarkedShadow<GlobalSwitchManager::TURN_ON_UI_OUTLINEOPTSHADOW_SWITCHER> {};
class ThickOutlineOptShadow final
    : public MarkedShadow<GlobalSwitchManager::TURN_ON_UI_THICKOUTLINEOPTSHADOW_SWITCHER> {};
