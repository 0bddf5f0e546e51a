/*
 * Resolves each character to a face and a glyph, rasterises it at the asked size and keeps it in
 * the font's atlas texture. request() is what fills the atlas: it renders new glyphs, packs and
 * copies them, and grows or empties the atlas when they do not fit. glyph() only reads positions
 * back, so it must follow a request() for the same character, size and style. A rebuild moves
 * glyphs, raises the generation and calls the listeners, which all fonts share. advance() and
 * metrics() can be used without any request.
 */
#include "engine/text/font.h"

#include <algorithm>
#include <filesystem>

#include "base/text.h"
#include "engine/log/debug.h"
#include "engine/text/system_fonts.h"
#include "engine/text/utf16_walk.h"
#include "reflect/builder.h"

namespace engine {
namespace {

constexpr int32_t kFirstAtlasSize = 256;

std::vector<Font::RebuiltListener>& rebuilt_listeners() {
  static std::vector<Font::RebuiltListener> listeners;
  return listeners;
}

uint8_t style_bits(FontStyle style) { return static_cast<uint8_t>(style); }

}  // namespace

Font::Font() : Font(std::string()) {}

Font::Font(std::string name) : name(std::move(name)) { make_atlas(); }

Font::~Font() = default;

void Font::make_atlas() {
  atlas_ = reflect::make<Texture2D>(kFirstAtlasSize, kFirstAtlasSize, TextureFormat::RGBA32);
  atlas_->name = "Font Texture";
  atlas_->wrapMode = TextureWrapMode::Clamp;
  auto& pixels = atlas_->mutable_pixels();
  // Only the colour bytes are written here; the fourth byte of each pixel, alpha, is what blit()
  // fills.
  for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
  atlas_->Apply();
  packer_.reset(kFirstAtlasSize, kFirstAtlasSize);
  auto shader = Shader::Find("UI/Default");
  material_ = shader ? reflect::make<Material>(shader) : reflect::make<Material>();
  material_->name = "Font Material";
  material_->put_mainTexture(atlas_);
}

void Font::on_destroyed() {
  if (atlas_) atlas_->destroy();
  atlas_ = {};
  material_ = {};
  // Emptying slots_ along with the atlas keeps glyph() away from the null atlas_, as it finds no
  // slot and returns false first. request() tests atlas_ itself.
  slots_.clear();
  advances_.clear();
  resolved_.clear();
  fallbackFonts.clear();
  reflect::Object::on_destroyed();
}

// resolved_ holds raw pointers to the old face, so it is cleared with it. The callers set a face
// only on a font just made, when it has no slots or styled faces yet.
void Font::set_face(std::shared_ptr<FontFace> face) {
  face_ = std::move(face);
  resolved_.clear();
}

reflect::Ref<Font> Font::load(const std::string& path, int32_t index) {
  auto face = FontFace::open_file(path, index);
  if (!face) return {};
  auto font = reflect::make<Font>(std::filesystem::path(path).stem().string());
  font->set_face(std::move(face));
  return font;
}

reflect::Ref<Font> Font::from_bytes(base::Bytes bytes, std::string name, int32_t index) {
  auto face = FontFace::open_bytes(std::move(bytes), index);
  if (!face) return {};
  auto font = reflect::make<Font>(std::move(name));
  font->set_face(std::move(face));
  return font;
}

reflect::Ref<Font> Font::CreateDynamicFontFromOSFont(const std::vector<std::string>& names, int32_t size) {
  auto font = reflect::make<Font>(names.empty() ? std::string() : names.front());
  font->fontSize = size > 0 ? size : font->fontSize;
  for (const auto& family : names) {
    if (auto face = system_fonts::find(family)) {
      font->set_face(std::move(face));
      break;
    }
  }
  // A family that is not installed still gives a font: the installed fonts supply every glyph.
  return font;
}

reflect::Ref<Font> Font::CreateDynamicFontFromOSFont(const std::string& name, int32_t size) {
  return CreateDynamicFontFromOSFont(std::vector<std::string>{name}, size);
}

std::vector<std::string> Font::GetOSInstalledFontNames() { return system_fonts::families(); }

reflect::Ref<Font> Font::GetDefault() {
  static reflect::Ref<Font> font;
  if (!font) font = CreateDynamicFontFromOSFont(std::vector<std::string>{"DejaVu Sans", "sans-serif"}, 14);
  return font;
}

const FontFace* Font::metrics_face() const {
  if (face_) return face_.get();
  // Looked up once for the process and held by the static, so the raw pointer returned stays
  // valid. It can be null when no installed face is found, which the callers allow for.
  static std::shared_ptr<FontFace> fallback = [] {
    auto face = system_fonts::find("DejaVu Sans");
    return face ? face : system_fonts::covering(U'A');
  }();
  return fallback.get();
}

// Looks for a real bold or italic cut of the font's own family, once per style. Null sends
// resolve() on to face_, either because that already has the style or because no other cut was
// found and the rasteriser has to imitate it.
const FontFace* Font::styled_face(FontStyle style) const {
  const auto i = static_cast<size_t>(style);
  if (!face_ || style == FontStyle::Normal) return nullptr;
  if (!styled_looked_[i]) {
    styled_looked_[i] = true;
    const bool bold = (style_bits(style) & 1) != 0, italic = (style_bits(style) & 2) != 0;
    if (face_->is_bold() == bold && face_->is_italic() == italic) return nullptr;
    auto face = system_fonts::find(face_->family(), bold, italic, true);
    if (face && face != face_) styled_[i] = std::move(face);
  }
  return styled_[i].get();
}

const Font::Resolved& Font::resolve(char32_t c, FontStyle style) const {
  // 'A' is 65, so in Bold (1) its key is 65 * 4 + 1 = 261.
  const uint64_t key = resolve_key(c, style);
  if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
  Resolved r;
  // The first face with a glyph wins: once r.found is set, later calls do nothing, so the order of
  // the calls below is the order of preference. Glyph 0 means that the face lacks the character.
  auto try_face = [&](const FontFace* face, uint8_t synth) {
    if (r.found || !face) return;
    if (uint32_t glyph = face->glyph_index(c)) r = {face, glyph, synth, true};
  };
  const uint8_t wanted = style_bits(style);
  auto synth_for = [&](const FontFace* face) {
    // The style bits that the face lacks: BoldAndItalic (3) on a bold face gives 3 & ~1 = 2, so
    // only the slant is imitated.
    return static_cast<uint8_t>(wanted & ~((face->is_bold() ? 1 : 0) | (face->is_italic() ? 2 : 0)));
  };
  try_face(styled_face(style), 0);
  if (face_) try_face(face_.get(), synth_for(face_.get()));
  if (!r.found && !fontNames.empty()) {
    if (!named_open_) {
      named_open_ = true;
      for (const auto& family : fontNames)
        if (auto face = system_fonts::find(family)) named_.push_back(std::move(face));
    }
    for (const auto& face : named_) try_face(face.get(), synth_for(face.get()));
  }
  // Only the fallback's own face is asked, not its fallbacks in turn, so two fonts may name each
  // other without endless recursion.
  for (const auto& font : fallbackFonts)
    if (font && font.get() != this && font->face_) try_face(font->face_.get(), synth_for(font->face_.get()));
  if (!r.found) {
    auto face = system_fonts::covering(c);
    if (face) try_face(face.get(), synth_for(face.get()));
  }
  // Missing characters all get glyph 0 and synth 0, so they share one slot per size. The miss is
  // cached too, which spares another search of the installed fonts.
  if (!r.found) r = {metrics_face(), 0, 0, false};
  return resolved_.emplace(key, r).first->second;
}

// Size 0 with fontSize 0 gives 16, and 600 gives 512. Slot keys hold the clamped size, so
// request(), glyph() and advance() must all come through here to meet on the same key.
int32_t Font::clamp_size(int32_t size) const {
  if (size <= 0) size = fontSize > 0 ? fontSize : 16;
  return std::min(size, kMaxGlyphSize);
}

FaceMetrics Font::metrics(int32_t size) const {
  const FontFace* face = metrics_face();
  return face ? face->metrics(clamp_size(size)) : FaceMetrics{};
}

int32_t Font::ascent() const { return metrics(fontSize).ascender; }
int32_t Font::lineHeight() const { return metrics(fontSize).lineHeight; }

bool Font::HasCharacter(int32_t code_point) const {
  if (code_point < 0 || code_point > 0x10FFFF) return false;
  return resolve(static_cast<char32_t>(code_point), FontStyle::Normal).found;
}

void Font::blit(const Slot& slot) {
  auto& pixels = atlas_->mutable_pixels();
  const int32_t atlas_width = atlas_->width();
  const auto& b = slot.bitmap;
  for (int32_t row = 0; row < b.height; ++row) {
    // For a bitmap 10 high at y = 20, row 0 goes to atlas row 29 and row 9 to row 20.
    const int32_t y = slot.y + (b.height - 1 - row);  // bitmaps run top down, the atlas bottom up
    uint8_t* to =
        pixels.data() +
        (static_cast<size_t>(y) * static_cast<size_t>(atlas_width) + static_cast<size_t>(slot.x)) * 4 + 3;
    const uint8_t* from = b.coverage.data() + static_cast<size_t>(row) * static_cast<size_t>(b.width);
    for (int32_t x = 0; x < b.width; ++x) to[static_cast<size_t>(x) * 4] = from[x];
  }
}

bool Font::pack(std::vector<Slot*>& slots, int32_t width, int32_t height) {
  packer_.reset(width, height);
  for (Slot* slot : slots) {
    if (!packer_.insert(slot->bitmap.width, slot->bitmap.height, slot->x, slot->y)) return false;
  }
  return true;
}

void Font::request(std::span<const GlyphRequest> glyphs) {
  if (destroyed() || !atlas_) return;
  ++request_;
  std::vector<Slot*> added;
  for (const auto& g : glyphs) {
    const Resolved& r = resolve(g.code_point, g.style);
    const SlotKey key{r.face, r.glyph, clamp_size(g.size), r.synth};
    // Inserting first means that a character occurring twice in the request is rendered once.
    // Elements of an unordered_map do not move on insertion, so the pointers in added stay good.
    auto [it, fresh] = slots_.try_emplace(key);
    // Stamped on glyphs already present too, so that emptying a full atlas spares them.
    it->second.used = request_;
    if (!fresh) continue;
    if (r.face) r.face->render(r.glyph, key.size, (r.synth & 1) != 0, (r.synth & 2) != 0, it->second.bitmap);
    it->second.x = -1;
    added.push_back(&it->second);
  }
  if (added.empty()) return;
  bool fits = true;
  // Nothing is drawn until all have a place: if one fails, the layout made so far is thrown away
  // below.
  for (Slot* slot : added) {
    if (!packer_.insert(slot->bitmap.width, slot->bitmap.height, slot->x, slot->y)) {
      fits = false;
      break;
    }
  }
  if (fits) {
    for (Slot* slot : added) blit(*slot);
    atlas_->Apply();
    return;
  }

  // Full: a larger atlas with every glyph placed again, tallest first.
  std::vector<Slot*> all;
  for (auto& [key, slot] : slots_) all.push_back(&slot);
  auto taller = [](const Slot* a, const Slot* b) { return a->bitmap.height > b->bitmap.height; };
  std::sort(all.begin(), all.end(), taller);
  int32_t width = atlas_->width(), height = atlas_->height();
  bool placed = false;
  // Doubles the shorter side, width first: 256x256, 512x256, 512x512 and so on up to 4096x4096.
  // When the atlas is that large already, the loop is skipped and placed stays false.
  while (!placed && (width < kMaxAtlasSize || height < kMaxAtlasSize)) {
    if (width <= height)
      width *= 2;
    else
      height *= 2;
    placed = pack(all, width, height);
  }
  if (!placed) {
    // At the largest size: keep only what this request needs. What still does not fit is dropped.
    for (auto it = slots_.begin(); it != slots_.end();) {
      it = it->second.used == request_ ? std::next(it) : slots_.erase(it);
    }
    // Collected anew, as the old list still points at erased slots.
    all.clear();
    for (auto& [key, slot] : slots_) all.push_back(&slot);
    std::sort(all.begin(), all.end(), taller);
    packer_.reset(width, height);
    for (Slot* slot : all) {
      // -1 marks a glyph without a place: it is not drawn, and glyph() returns false for it.
      if (!packer_.insert(slot->bitmap.width, slot->bitmap.height, slot->x, slot->y)) slot->x = -1;
    }
  }
  // The new atlas starts as transparent white. No old pixels are copied, as the slots keep their
  // bitmaps and can be drawn again from them.
  base::Bytes pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0;
  atlas_->Reset(width, height, TextureFormat::RGBA32, std::move(pixels));
  for (Slot* slot : all)
    if (slot->x >= 0) blit(*slot);
  atlas_->Apply();
  // Raised before the listeners run, so one that lays its text out again sees the new number. The
  // atlas is complete by then, so a listener may call request() or glyph().
  ++generation_;
  auto listeners = rebuilt_listeners();  // a listener may add or remove listeners
  for (const auto& listener : listeners) {
    const auto& now = rebuilt_listeners();
    // Skips a listener that an earlier one removed in this round; one added meanwhile waits for
    // the next rebuild.
    if (std::find(now.begin(), now.end(), listener) == now.end()) continue;
    try {
      listener(reflect::Ref<Font>(this));
    } catch (const std::exception& e) {
      Debug::LogException(e);
    }
  }
}

bool Font::glyph(char32_t code_point, int32_t size, FontStyle style, GlyphInfo& out) const {
  const Resolved& r = resolve(code_point, style);
  auto it = slots_.find(SlotKey{r.face, r.glyph, clamp_size(size), r.synth});
  if (it == slots_.end() || it->second.x < 0) return false;
  const Slot& slot = it->second;
  const float w = static_cast<float>(atlas_->width()), h = static_cast<float>(atlas_->height());
  out.advance = slot.bitmap.advance;
  out.left = slot.bitmap.left;
  out.top = slot.bitmap.top;
  out.width = slot.bitmap.width;
  out.height = slot.bitmap.height;
  // A glyph at x = 64 gets u = 0.25 in an atlas 256 wide but 0.125 in one 512 wide, so coordinates
  // do not outlive a rebuild.
  out.uv_min = {static_cast<float>(slot.x) / w, static_cast<float>(slot.y) / h};
  out.uv_max = {static_cast<float>(slot.x + slot.bitmap.width) / w,
                static_cast<float>(slot.y + slot.bitmap.height) / h};
  out.found = r.found;
  return true;
}

int32_t Font::advance(char32_t code_point, int32_t size, FontStyle style) const {
  const Resolved& r = resolve(code_point, style);
  const SlotKey key{r.face, r.glyph, clamp_size(size), r.synth};
  // A drawn glyph gives the advance of its bitmap; others are measured once and kept in advances_,
  // as 0 when there is no face.
  if (auto it = slots_.find(key); it != slots_.end()) return it->second.bitmap.advance;
  auto [it, fresh] = advances_.try_emplace(key, 0);
  if (fresh && r.face) it->second = r.face->advance(r.glyph, key.size, (r.synth & 1) != 0);
  return it->second;
}

void Font::RequestCharactersInTexture(const std::string& characters, int32_t size, FontStyle style) {
  std::vector<GlyphRequest> list;
  walk_utf16(characters, [&](char32_t c, size_t, size_t, size_t) { list.push_back({c, size, style}); });
  request(list);
}

bool Font::GetCharacterInfo(int32_t code_point, CharacterInfo& info, int32_t size, FontStyle style) const {
  if (code_point < 0 || code_point > 0x10FFFF) return false;
  GlyphInfo g;
  // info is left untouched on failure. The empty box of a missing character counts as failure even
  // when it is in the atlas.
  if (!glyph(static_cast<char32_t>(code_point), size, style, g) || !g.found) return false;
  info.index = code_point;
  info.size = clamp_size(size);
  info.style = style;
  info.advance = g.advance;
  info.glyphWidth = g.width;
  info.glyphHeight = g.height;
  info.bearing = g.left;
  info.minX = g.left;
  // With left 1, width 8, top 10 and height 12, x runs from 1 to 9 and y from -2 to 10: the glyph
  // reaches 2 pixels below the baseline.
  info.maxX = g.left + g.width;
  info.maxY = g.top;
  info.minY = g.top - g.height;
  info.uvBottomLeft = g.uv_min;
  info.uvBottomRight = {g.uv_max.x, g.uv_min.y};
  info.uvTopLeft = {g.uv_min.x, g.uv_max.y};
  info.uvTopRight = g.uv_max;
  return true;
}

void Font::add_textureRebuilt(const RebuiltListener& listener) {
  if (listener) rebuilt_listeners().push_back(listener);
}

void Font::remove_textureRebuilt(const RebuiltListener& listener) {
  auto& list = rebuilt_listeners();
  // Takes out one entry only: a listener added twice is called twice and needs two removals.
  auto it = std::find(list.begin(), list.end(), listener);
  if (it != list.end()) list.erase(it);
}

}  // namespace engine

VUSK_ENUM(engine::FontStyle) {
  type.value("Normal", engine::FontStyle::Normal);
  type.value("Bold", engine::FontStyle::Bold);
  type.value("Italic", engine::FontStyle::Italic);
  type.value("BoldAndItalic", engine::FontStyle::BoldAndItalic);
}

VUSK_CLASS(engine::CharacterInfo, void) {
  type.field("index", &Self::index);
  type.field("size", &Self::size);
  type.field("style", &Self::style);
  type.field("advance", &Self::advance);
  type.field("glyphWidth", &Self::glyphWidth);
  type.field("glyphHeight", &Self::glyphHeight);
  type.field("bearing", &Self::bearing);
  type.field("minX", &Self::minX);
  type.field("maxX", &Self::maxX);
  type.field("minY", &Self::minY);
  type.field("maxY", &Self::maxY);
  type.field("uvBottomLeft", &Self::uvBottomLeft);
  type.field("uvBottomRight", &Self::uvBottomRight);
  type.field("uvTopLeft", &Self::uvTopLeft);
  type.field("uvTopRight", &Self::uvTopRight);
}

VUSK_CLASS(engine::Font, reflect::Object) {
  type.constructor<>();
  type.constructor<std::string>();
  type.field("name", &Self::name);
  type.field("fontNames", &Self::fontNames);
  type.field("fallbackFonts", &Self::fallbackFonts);
  type.field("fontSize", &Self::fontSize);
  type.property("dynamic", &Self::dynamic);
  type.property("material", &Self::material, &Self::set_material);
  type.property("texture", &Self::texture);
  type.property("ascent", &Self::ascent);
  type.property("lineHeight", &Self::lineHeight);
  type.method("HasCharacter", &Self::HasCharacter);
  // The second 0 is FontStyle::Normal, given as its int32_t value.
  type.method("RequestCharactersInTexture", &Self::RequestCharactersInTexture)
      .defaults(int32_t{0}, int32_t{0});
  type.method("GetCharacterInfo", &Self::GetCharacterInfo).defaults(int32_t{0}, int32_t{0});
  // The casts choose between the two overloads, which the bare name leaves ambiguous.
  type.method("CreateDynamicFontFromOSFont",
              static_cast<reflect::Ref<engine::Font> (*)(const std::string&, int32_t)>(
                  &Self::CreateDynamicFontFromOSFont));
  type.method("CreateDynamicFontFromOSFont",
              static_cast<reflect::Ref<engine::Font> (*)(const std::vector<std::string>&, int32_t)>(
                  &Self::CreateDynamicFontFromOSFont));
  type.method("GetOSInstalledFontNames", &Self::GetOSInstalledFontNames);
  type.method("GetDefault", &Self::GetDefault);
  type.method("add_textureRebuilt", &Self::add_textureRebuilt);
  type.method("remove_textureRebuilt", &Self::remove_textureRebuilt);
}
