#pragma once
// Fonts drawn from a glyph atlas. A font rasterises the glyphs that texts ask for into one texture,
// at each pixel size and style asked, and finds glyphs it lacks in its fallbacks and then in the
// installed fonts.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/bytes.h"
#include "engine/assets/texture.h"
#include "engine/render/material.h"
#include "engine/text/font_face.h"
#include "engine/text/glyph_packer.h"
#include "reflect/delegate.h"

namespace engine {

enum class FontStyle : int32_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

/// A glyph of the atlas as scripts read it: pixels at `size`, offsets from the pen, y up.
struct CharacterInfo {
  using IsReflectedValue = void;
  int32_t index = 0;  ///< the code point
  int32_t size = 0;
  FontStyle style = FontStyle::Normal;
  int32_t advance = 0;
  int32_t glyphWidth = 0, glyphHeight = 0;
  int32_t bearing = 0;
  int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  Vector2 uvBottomLeft, uvBottomRight, uvTopLeft, uvTopRight;
  friend bool operator==(const CharacterInfo&, const CharacterInfo&) = default;
};

/// What the text layout asks of a font.
struct GlyphRequest {
  char32_t code_point = 0;
  int32_t size = 0;
  FontStyle style = FontStyle::Normal;
};

/// A placed glyph. `found` is false when no font has the code point: the primary face's empty box
/// stands in.
struct GlyphInfo {
  int32_t advance = 0;
  int32_t left = 0, top = 0, width = 0, height = 0;
  Vector2 uv_min, uv_max;
  bool found = false;
};

class Font : public reflect::Object {
 public:
  Font();
  /// A font of no face of its own: every glyph comes from the installed fonts.
  explicit Font(std::string name);
  ~Font() override;

  /// A .ttf, .otf or .ttc file; the font is named after the file's stem. None when it is not a font.
  static reflect::Ref<Font> load(const std::string& path, int32_t index = 0);
  static reflect::Ref<Font> from_bytes(base::Bytes bytes, std::string name, int32_t index = 0);
  /// The installed font of that family (the first of `names` that is installed); none when none is.
  static reflect::Ref<Font> CreateDynamicFontFromOSFont(const std::string& name, int32_t size);
  static reflect::Ref<Font> CreateDynamicFontFromOSFont(const std::vector<std::string>& names, int32_t size);
  static std::vector<std::string> GetOSInstalledFontNames();
  /// One shared installed sans-serif font, for text that shows before any font asset has loaded.
  static reflect::Ref<Font> GetDefault();

  std::string name;
  /// Installed families asked, in order, for a glyph this font lacks, before any other installed font.
  std::vector<std::string> fontNames;
  /// Fonts asked after `fontNames`.
  std::vector<reflect::Ref<Font>> fallbackFonts;
  /// The size a text gets when it asks for size 0.
  int32_t fontSize = 16;

  bool dynamic() const { return true; }
  /// Draws texts of this font; its "_MainTex" is the atlas.
  reflect::Ref<Material> material() const { return material_; }
  void set_material(const reflect::Ref<Material>& material) { material_ = material; }
  /// Alpha is coverage, colour white.
  reflect::Ref<Texture2D> texture() const { return atlas_; }
  int32_t ascent() const;
  int32_t lineHeight() const;

  bool HasCharacter(int32_t code_point) const;
  /// Puts the glyphs of `characters` into the atlas. Size 0 takes `fontSize`.
  void RequestCharactersInTexture(const std::string& characters, int32_t size = 0,
                                  FontStyle style = FontStyle::Normal);
  /// False when the glyph is not in the atlas at that size and style (or no font has it).
  bool GetCharacterInfo(int32_t code_point, CharacterInfo& info, int32_t size = 0,
                        FontStyle style = FontStyle::Normal) const;

  /// Called after the atlas was rebuilt: every glyph moved, so texts must lay out again. Listeners
  /// may add and remove listeners while called.
  using RebuiltListener = reflect::Delegate<void(reflect::Ref<Font>)>;
  static void add_textureRebuilt(const RebuiltListener& listener);
  static void remove_textureRebuilt(const RebuiltListener& listener);

  // For the text layout.
  void request(std::span<const GlyphRequest> glyphs);
  bool glyph(char32_t code_point, int32_t size, FontStyle style, GlyphInfo& out) const;
  /// The advance of a glyph, whether it is in the atlas or not: measuring draws nothing.
  int32_t advance(char32_t code_point, int32_t size, FontStyle style) const;
  FaceMetrics metrics(int32_t size) const;
  /// Changes when the atlas is rebuilt; glyph positions taken before are stale.
  uint64_t atlas_generation() const { return generation_; }
  /// The largest atlas side; a request that does not fit empties the atlas first.
  static constexpr int32_t kMaxAtlasSize = 4096;

 protected:
  void on_destroyed() override;

 private:
  struct Resolved {
    const FontFace* face = nullptr;
    uint32_t glyph = 0;
    uint8_t synth = 0;  // 1 bold, 2 italic: drawn by the rasteriser
    bool found = false;
  };
  struct Slot {
    GlyphBitmap bitmap;
    int32_t x = 0, y = 0;  // lower-left in the atlas
    uint64_t used = 0;     // the request that last asked for it
  };
  static uint64_t resolve_key(char32_t c, FontStyle style) {
    return uint64_t{c} << 2 | static_cast<uint32_t>(style);
  }
  struct SlotKey {
    const FontFace* face;
    uint32_t glyph;
    int32_t size;
    uint8_t synth;
    friend bool operator==(const SlotKey&, const SlotKey&) = default;
  };
  struct SlotKeyHash {
    size_t operator()(const SlotKey& k) const {
      return std::hash<const void*>()(k.face) ^ (size_t{k.glyph} * 0x9E3779B1u) ^ (size_t(k.size) << 40) ^
             (size_t{k.synth} << 56);
    }
  };

  void set_face(std::shared_ptr<FontFace> face);
  const FontFace* metrics_face() const;
  const Resolved& resolve(char32_t c, FontStyle style) const;
  const FontFace* styled_face(FontStyle style) const;
  int32_t clamp_size(int32_t size) const;
  bool pack(std::vector<Slot*>& slots, int32_t width, int32_t height);
  void blit(const Slot& slot);
  void make_atlas();

  std::shared_ptr<FontFace> face_;
  mutable std::shared_ptr<FontFace> styled_[4];  // cuts of the same family; [0] unused
  mutable bool styled_looked_[4] = {};
  mutable std::vector<std::shared_ptr<FontFace>> named_;  // faces of fontNames, opened on first need
  mutable bool named_open_ = false;
  mutable std::unordered_map<uint64_t, Resolved> resolved_;
  std::unordered_map<SlotKey, Slot, SlotKeyHash> slots_;
  mutable std::unordered_map<SlotKey, int32_t, SlotKeyHash> advances_;
  GlyphPacker packer_;
  reflect::Ref<Texture2D> atlas_;
  reflect::Ref<Material> material_;
  uint64_t generation_ = 1;
  uint64_t request_ = 0;
};

/// Clamps glyph sizes to what the atlas can hold.
constexpr int32_t kMaxGlyphSize = 512;

}  // namespace engine
