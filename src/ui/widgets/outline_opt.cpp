/*
 * Draws text outlines by rewriting the text's triangles and giving the text a matching material.
 * Awake sets the material and opens the canvas's extra uv channels; each mesh pass then doubles
 * the vertices, turns the first half into the enlarged outline and leaves the second half as the
 * text. In shared mode one material serves all texts of a font, so colour and width travel in the
 * vertices, and a font change has to swap the material. In the other mode each component owns its
 * material and writes colour and width into it. The shadow classes mark their copies in the same
 * uv channel.
 */
#include "ui/widgets/outline_opt.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/canvas.h"
#include "engine/canvas/vertex_helper.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/scene/scene_object.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

namespace {

bool outlines_on() { return GlobalSwitchManager::TURN_ON_UI_OUTLINEOPT_SWITCHER; }

glm::vec2 min3(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return glm::min(a, glm::min(b, c)); }
glm::vec2 max3(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return glm::max(a, glm::max(b, c)); }
// A zero vector stays zero instead of becoming NaN, so a collapsed edge loses the comparison of
// directions further down.
glm::vec2 unit(glm::vec2 v) {
  const float l = glm::length(v);
  return l > 0 ? v / l : glm::vec2(0);
}

}  // namespace

void OutlineOpt::set_effectColor(engine::Color color) {
  if (color == OutlineColor) return;
  OutlineColor = color;
  // Does nothing in shared mode; there the new colour reaches the shader only through the
  // vertices, which is why the mesh is marked dirty as well.
  _RefreshMaterialProperty();
  dirty();
}

void OutlineOpt::set_effectWidth(int32_t width) {
  if (width == OutlineWidth) return;
  OutlineWidth = width;
  _RefreshMaterialProperty();
  dirty();
}

// Remembers one size, the last asked for. 1280 x 960 is narrower than the reference, so it gives
// 1280 / 1920 = 0.667; 2400 x 1080 is wider and gives 1080 / 1080 = 1. The key is the size alone:
// a changed SCREEN_WIDTH or SCREEN_HEIGHT counts only once another size is asked for.
std::pair<float, float> OutlineOpt::RetriveCacheRatio(int32_t width, int32_t height) {
  if (width == _cachedWidth && height == _cachedHeight) return {_cachedWidthRatio, _cachedHeightRatio};
  const float reference = float(SCREEN_WIDTH) / float(SCREEN_HEIGHT);
  const float ratio = reference >= float(width) / float(height) ? float(width) / float(SCREEN_WIDTH)
                                                                : float(height) / float(SCREEN_HEIGHT);
  _cachedWidth = width;
  _cachedHeight = height;
  _cachedWidthRatio = _cachedHeightRatio = ratio;
  return {ratio, ratio};
}

void OutlineOpt::Log(std::string_view format, const std::vector<reflect::Value>& args) {
  if (OpenLogs) D::LogErrorFormat(format, args);
}

reflect::Ref<engine::Text> OutlineOpt::GetTextComponent() {
  if (!_text && object()) _text = object()->GetComponent<engine::Text>();
  // The text is looked up once, but its font is read again at each call.
  if (_text) _font = _text->font();
  return _text;
}

void OutlineOpt::TryGetSharedMaterial() {
  const auto text = GetTextComponent();
  if (!text || !_font) return;
  // A reference to the map's slot, so the material made on the next line is stored for later texts
  // of this font.
  auto& shared = SharedFontMaterials[_font];
  if (!shared) shared = reflect::make<engine::Material>(engine::Shader::Find(kBetterOutlineOptShaderName));
  text->set_material(shared);
  _material = shared;
}

void OutlineOpt::AddMaterial() {
  engine::Graphic* g = live_graphic();
  if (g && g->material() && g->material()->shader()) {
    if (UseBetterOutlineOpt) {
      TryGetSharedMaterial();
    } else {
      _material = reflect::make<engine::Material>(engine::Shader::Find(SHADER_NAME));
      g->set_material(_material);
    }
  }
  // uv1 to uv3 reach the shader only when the canvas sends them.
  if (engine::Canvas* canvas = g ? g->canvas() : nullptr) {
    constexpr int32_t kTexCoords = 1 | 2 | 4;
    if ((canvas->additionalShaderChannels() & kTexCoords) != kTexCoords)
      canvas->set_additionalShaderChannels(canvas->additionalShaderChannels() | kTexCoords);
  }
}

void OutlineOpt::Awake() {
  if (outlines_on()) AddMaterial();
}

reflect::Ref<engine::Texture2D> OutlineOpt::atlas_for_size() const {
  engine::Graphic* g = live_graphic();
  if (!_text || !g || !g->material() || !_text->font() || !_text->font()->material()) return nullptr;
  const auto shader = g->material()->shader();
  const char* own = UseBetterOutlineOpt ? kBetterOutlineOptShaderName : SHADER_NAME;
  if (!DisableCheckShader && !(shader && shader->name == own)) return nullptr;
  return _text->font()->texture();
}

void OutlineOpt::_CalFontTexSizeInfo() {
  GetTextComponent();
  const auto atlas = atlas_for_size();
  if (!atlas || atlas->width() <= 0 || atlas->height() <= 0) return;
  const float r = RetriveCacheRatio(engine::Screen::width(), engine::Screen::height()).first;
  const float sx = r / float(atlas->width()), sy = r / float(atlas->height());
  _fontTexSizeInfo = {sx, sy};
  // The graphic and its material need no test here: atlas_for_size() returns nothing without them.
  // The ratio is already multiplied into sx and sy, while _RefreshMaterialProperty writes a plain
  // 1 / size under the same name; at ratio 0.5 a 1024 wide atlas gives 0.00049 here and 0.00098
  // there.
  live_graphic()->material()->SetVector("_FontTex_PixelSize", engine::Vector4(sx, sy, r, r));
  Log("CalFontTexSizeInfo wid:{0} hgt:{1} content:{2} sx:{3} sy:{4}",
      {reflect::Value(atlas->width()), reflect::Value(atlas->height()), reflect::Value(_text->get_text()),
       reflect::Value(sx), reflect::Value(sy)});
}

void OutlineOpt::_RefreshMaterialProperty() {
  // A shared material serves components with different colours and widths, so none of them may
  // write its own into it.
  if (UseBetterOutlineOpt) return;
  GetTextComponent();
  engine::Graphic* g = live_graphic();
  if (!_text || !g || !g->material() || !_text->font() || !_text->font()->material()) return;
  const auto shader = g->material()->shader();
  if (!DisableCheckShader && !(shader && shader->name == SHADER_NAME)) return;
  const auto& material = g->material();
  if (const auto atlas = _text->font()->texture(); atlas && atlas->width() > 0 && atlas->height() > 0) {
    const float r = RetriveCacheRatio(engine::Screen::width(), engine::Screen::height()).first;
    material->SetVector("_FontTex_PixelSize",
                        engine::Vector4(1.f / float(atlas->width()), 1.f / float(atlas->height()), r, r));
  }
  material->SetColor("_OutlineColor", OutlineColor);
  material->SetFloat("_OutlineWidth", float(OutlineWidth));
}

void OutlineOpt::OnMaterialChange() {
  if (!_text || !_text->font() || _text->font() == _font) return;
  // Stored before the material is set: should that raise this callback again, the nested call
  // stops at the font test above.
  _font = _text->font();
  TryGetSharedMaterial();
  if (engine::Graphic* g = live_graphic(); g && g->material()) {
    _RefreshMaterialProperty();
    dirty();
  }
}

void OutlineOpt::OnEnable() {
  if (!outlines_on()) return;
  VUSK::UI::RegisteredMeshEffect::OnEnable();
  // Only shared mode ties the material to the font, so only it listens. The flag keeps a second
  // enable from registering twice.
  if (UseBetterOutlineOpt && _text && !listening_) {
    _text->RegisterDirtyMaterialCallback({this, &OutlineOpt::OnMaterialChange});
    listening_ = true;
  }
}

void OutlineOpt::OnDisable() {
  if (!outlines_on()) return;
  VUSK::UI::RegisteredMeshEffect::OnDisable();
  // Goes by the flag and not by the mode, so a mode switched in between still unregisters.
  if (listening_ && _text) _text->UnregisterDirtyMaterialCallback({this, &OutlineOpt::OnMaterialChange});
  listening_ = false;
}

void OutlineOpt::OnDestroy() {
  VUSK::UI::RegisteredMeshEffect::OnDestroy();
  if (!outlines_on()) return;
  // Only a component's own material is destroyed; a shared one stays in SharedFontMaterials for
  // other texts.
  if (!UseBetterOutlineOpt && _material) engine::Destroy(_material);
  _material = nullptr;
  _font = nullptr;
}

void OutlineOpt::ModifyMesh(engine::VertexHelper& vh) {
  if (outlines_on()) VUSK::UI::RegisteredMeshEffect::ModifyMesh(vh);
}

void OutlineOpt::ApplyShadowZeroAlloc(std::vector<engine::UIVertex>& verts, engine::Color32 color,
                                      int32_t start, int32_t end, float x, float y) {
  // An empty or reversed range adds 0; a negative count would turn into a huge size_t.
  const size_t needed = verts.size() + size_t(std::max(0, end - start));
  if (verts.capacity() < needed) verts.reserve(needed);
  for (int32_t i = start; i < end; ++i) {
    engine::UIVertex v = verts[size_t(i)];
    // The plain copy goes to the end and the original slot becomes the outline, so the outline is
    // drawn first and the text over it. Six vertices become twelve: 0 to 5 outline, 6 to 11 text.
    verts.push_back(v);
    v.position.x += x;
    v.position.y += y;
    engine::Color32 c = color;
    // Slot i still holds the original here, so the outline fades with its text: 128 * 128 / 255
    // gives 64.
    c.a = static_cast<uint8_t>(int32_t(c.a) * int32_t(verts[size_t(i)].color.a) / 255);
    v.color = c;
    verts[size_t(i)] = v;
  }
}

void OutlineOpt::SetupOutlineParameter(int32_t start, int32_t end) {
  const auto w = float(OutlineWidth);
  const float hundreds = float(OutlineWidth * 100);
  // Works on whole triangles; one or two vertices left over stay as they are.
  for (int32_t i = start; i <= end - 3; i += 3) {
    engine::UIVertex* tri = &m_VetexList[size_t(i)];
    const glm::vec2 a(tri[0].position), b(tri[1].position), c(tri[2].position);
    // The middle of the triangle's bounding box. For half of an upright quad this is the quad's
    // own centre, so both halves grow alike: with width 2, a quad from 0 to 10 becomes -2 to 12.
    const glm::vec2 centre = (min3(a, b, c) + max3(a, b, c)) / 2.f;
    // Picks the more horizontal of the first two edges as x and takes the other as y. The third
    // edge, from c back to a, is not looked at, so b has to be the corner between the quad's
    // sides.
    const bool ab_across = std::abs(glm::dot(unit(b - a), {1, 0})) > std::abs(glm::dot(unit(c - b), {1, 0}));
    const glm::vec2 edgeX = ab_across ? b - a : c - b, edgeY = ab_across ? c - b : b - a;
    const glm::vec2 uvX = ab_across ? tri[1].uv0 - tri[0].uv0 : tri[2].uv0 - tri[1].uv0;
    const glm::vec2 uvY = ab_across ? tri[2].uv0 - tri[1].uv0 : tri[1].uv0 - tri[0].uv0;
    // Read before the loop moves uv0, so the rectangle is that of the glyph and not of the
    // enlarged triangle.
    const glm::vec2 uvMin = min3(tri[0].uv0, tri[1].uv0, tri[2].uv0),
                    uvMax = max3(tri[0].uv0, tri[1].uv0, tri[2].uv0);
    // A degenerate edge moves no uv: its length would divide.
    const float lx = glm::length(edgeX), ly = glm::length(edgeY);
    for (int k = 0; k < 3; ++k) {
      engine::UIVertex& v = tri[k];
      const float dx = v.position.x > centre.x ? w : -w, dy = v.position.y > centre.y ? w : -w;
      v.position.x += dx;
      v.position.y += dy;
      // Extends the uv at the edge's own rate, so the glyph keeps its size inside the larger
      // triangle. With uv 0.1 to 0.2 over 10 units and width 2, the ends become 0.08 and 0.22. The
      // sign makes an edge running leftwards give the same result.
      if (lx > 0) v.uv0 += uvX / lx * dx * (edgeX.x > 0 ? 1.f : -1.f);
      if (ly > 0) v.uv0 += uvY / ly * dy * (edgeY.y > 0 ? 1.f : -1.f);
      v.uv1 = uvMin;
      // Shared mode packs the width into uv2.x as hundreds: width 3 and a uv of 0.25 give 300.25.
      v.uv2 = UseBetterOutlineOpt ? glm::vec2(uvMax.x + hundreds, uvMax.y) : uvMax;
      v.uv3 = {1, 0};
    }
  }
}

void OutlineOpt::RunModifyMesh(engine::VertexHelper& vh) {
  if (!outlines_on() || !isActiveAndEnabled()) return;
  // The list is static and shared by all outlines, so nothing in it may be relied on after this
  // call.
  vh.GetUIVertexStream(m_VetexList);
  // Taken before the list doubles, so that only the outline half is enlarged below.
  const auto n = static_cast<int32_t>(m_VetexList.size());
  if (UseBetterOutlineOpt) _CalFontTexSizeInfo();
  ApplyShadowZeroAlloc(m_VetexList, engine::Color32(OutlineColor), 0, n, 0, 0);
  SetupOutlineParameter(0, n);
  vh.Clear();
  vh.AddUIVertexTriangleStream(m_VetexList);
  if (!UseBetterOutlineOpt) _RefreshMaterialProperty();
}

template <bool& Switch>
void MarkedShadow<Switch>::ModifyMesh(engine::VertexHelper& vh) {
  if (!Switch) return;
  engine::Shadow::ModifyMesh(vh);
  vh.GetUIVertexStream(m_VetexList);
  // The base call leaves the shadow in the first half and the unshifted vertices in the second.
  // Only y is written, so an outline mark in uv3.x survives.
  for (size_t i = 0; i < m_VetexList.size() / 2; ++i) m_VetexList[i].uv3.y = 1;
  vh.Clear();
  vh.AddUIVertexTriangleStream(m_VetexList);
}

// The template's body is in this file alone, so each switch used by a class in the header needs
// its instantiation here.
template class MarkedShadow<GlobalSwitchManager::TURN_ON_UI_OUTLINEOPTSHADOW_SWITCHER>;
template class MarkedShadow<GlobalSwitchManager::TURN_ON_UI_THICKOUTLINEOPTSHADOW_SWITCHER>;

VUSK_CLASS(OutlineOpt, engine::BaseMeshEffect) {
  type.static_field("OpenLogs", &Self::OpenLogs);
  type.static_field("UseBetterOutlineOpt", &Self::UseBetterOutlineOpt);
  type.static_field("DisableCheckShader", &Self::DisableCheckShader);
  type.constant("SHADER_NAME", reflect::Value(std::string(Self::SHADER_NAME)));
  // Writing these two fields skips the refresh; effectColor and effectWidth go through the
  // setters, which update material and mesh.
  type.field("OutlineColor", &Self::OutlineColor);
  type.field("OutlineWidth", &Self::OutlineWidth);
  type.property("effectColor", &Self::get_effectColor, &Self::set_effectColor);
  type.property("effectWidth", &Self::get_effectWidth, &Self::set_effectWidth);
  type.property("Priority", &Self::get_Priority, &Self::set_Priority);
}

VUSK_CLASS(ThickOutlineOpt, OutlineOpt) {
  // Hides the base's constant for lookups on this type; the methods inherited from OutlineOpt
  // still use the base's value.
  type.constant("SHADER_NAME", reflect::Value(std::string(Self::SHADER_NAME)));
}

VUSK_CLASS(OutlineOptShadow, engine::Shadow) {}
VUSK_CLASS(ThickOutlineOptShadow, engine::Shadow) {}
