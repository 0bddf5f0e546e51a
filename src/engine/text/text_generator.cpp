/*
 * Turns a string and its settings into glyph quads, per-character positions and lines. populate is
 * the one way in: it returns early when text, settings and atlas generation match the last
 * success, and otherwise builds a Layout, which parses the string into items once. Layout::measure
 * then sizes the items, breaks them into lines and stacks those, and best fit repeats it for other
 * sizes. After the last measure, request asks the font for the glyphs in one batch and emit places
 * them. The preferred-size calls go the same way, so they overwrite the generator's stored result.
 */
#include "engine/text/text_generator.h"

#include <algorithm>
#include <cmath>

#include "engine/log/debug.h"
#include "engine/text/rich_text.h"
#include "engine/text/utf16_walk.h"
#include "reflect/builder.h"

namespace engine {
namespace {

// At four vertices a glyph this allows 16250 glyphs.
constexpr int32_t kMaxVertices = 65000;

enum class Kind : uint8_t { Tag, Glyph, Space, Fixed, Newline, Control };

// Scripts written without spaces: break_lines may break before or after such a character.
bool is_cjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// The order of the tests matters: '\n' and '\t' are below 0x20 and must be caught before the
// control test. '\r' does fall through to Control, so "\r\n" makes one line break, not two.
Kind classify(char32_t c) {
  if (c == '\n' || c == 0x2028 || c == 0x2029) return Kind::Newline;
  // U+200B counts as a space, so it offers a break.
  if (c == ' ' || c == '\t' || c == 0x1680 || (c >= 0x2000 && c <= 0x200B && c != 0x2007) || c == 0x205F ||
      c == 0x3000)
    return Kind::Space;
  if (c == 0xA0 || c == 0x2007 || c == 0x202F) return Kind::Fixed;  // white, but never a break
  // Controls and the invisible format characters (joiners, direction marks) take no room.
  if (c < 0x20 || c == 0x7F || c == 0xFEFF || (c >= 0x200C && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
      (c >= 0x2060 && c <= 0x2064))
    return Kind::Control;
  return Kind::Glyph;
}

// One code point of the string, tag characters included, so that positions can be reported for
// each UTF-16 unit. parse fills all but px and advance, which measure sets anew for each size.
struct Item {
  char32_t c = 0;
  // Index of the character's first UTF-16 unit; units is 2 for a surrogate pair.
  uint32_t u16 = 0;
  uint8_t units = 1;
  Kind kind = Kind::Glyph;
  FontStyle style = FontStyle::Normal;
  int32_t tag_size = 0;  // units; 0 takes the text's size
  Color32 color;
  int32_t px = 0;
  int32_t advance = 0;
};

// A half-open range of items_. The lines follow one another without gaps, and a newline belongs to
// the line it ends.
struct Line {
  size_t begin = 0, end = 0;
  int32_t width = 0;
  int32_t ascent = 0, height = 0;
  // True when the width ended the line, false for a newline or the end of the text.
  bool wrapped = false;
};

// Rounds to whole pixels and keeps at least 1: size 14 at scale 1.5 gives 21.
int32_t to_px(float units, float scale) {
  return std::clamp(static_cast<int32_t>(std::lround(units * scale)), 1, kMaxGlyphSize);
}

/// One layout of a string: items, then lines at a size, then placement.
class Layout {
 public:
  // Keeps references to the settings and the font, so both must outlive the Layout.
  Layout(const std::string& text, const TextGenerationSettings& s, Font& font) : s_(s), font_(font) {
    parse(text);
  }

  size_t units() const { return units_; }

  // Can be called again with another size, since it resets all that depends on it; fits, request
  // and emit use the latest call's result.
  void measure(int32_t size) {
    const float scale = s_.scaleFactor > 0 ? s_.scaleFactor : 1;
    base_px_ = to_px(static_cast<float>(size), scale);
    for (auto& it : items_) {
      // A size tag replaces the size given here, so best fit does not shrink or grow tagged runs.
      it.px = it.tag_size > 0 ? to_px(static_cast<float>(it.tag_size), scale) : base_px_;
      it.advance = 0;
      if (it.kind == Kind::Glyph || it.kind == Kind::Fixed || it.kind == Kind::Space) {
        const char32_t c = it.c == '\t' ? U' ' : it.c;
        it.advance = font_.advance(c, it.px, it.style);
        // A tab is as wide as four spaces, wherever it stands in the line.
        if (it.c == '\t') it.advance *= 4;
      }
    }
    // The 0 passed for Overflow is never compared, because break_lines tests the wrap mode first.
    break_lines(s_.horizontalOverflow == HorizontalWrapMode::Wrap ? s_.generationExtents.x * scale : 0);
    stack_lines();
  }

  bool fits() const {
    const float scale = s_.scaleFactor > 0 ? s_.scaleFactor : 1;
    const float width = s_.generationExtents.x * scale, height = s_.generationExtents.y * scale;
    // The half pixel absorbs fractions of the scaled box. A wrapped line can still be too wide
    // when a single character is wider than the box.
    for (const auto& line : lines_) {
      if (line.width > width + 0.5f) return false;
    }
    return total_height_ <= height + 0.5f;
  }

  // Asks for the whole text, cut-off lines included, with the pixel sizes of the last measure.
  void request() {
    std::vector<GlyphRequest> list;
    list.reserve(items_.size());
    for (const auto& it : items_)
      if (it.kind == Kind::Glyph) list.push_back({it.c, it.px, it.style});
    font_.request(list);
  }

  void emit(std::vector<UIVertex>& verts, std::vector<UICharInfo>& chars, std::vector<UILineInfo>& lines,
            int32_t& visible, Rect& extents) {
    const float scale = s_.scaleFactor > 0 ? s_.scaleFactor : 1;
    const float w = s_.generationExtents.x * scale, h = s_.generationExtents.y * scale;
    // The origin is the pivot and y goes up: a 200 by 100 box with pivot (0.5, 0.5) has left -100
    // and top 50.
    const float left = -s_.pivot.x * w, top = (1 - s_.pivot.y) * h;
    // Relies on the anchors being numbered row by row from 0: 5 gives column 2 and row 1, the
    // right of the middle row.
    const int column = static_cast<int>(s_.textAnchor) % 3, row = static_cast<int>(s_.textAnchor) / 3;

    size_t kept = lines_.size();
    // Lines are kept or dropped whole, and the first one whose bottom passes the box ends the
    // count. If not even the first fits, nothing is drawn.
    if (s_.verticalOverflow == VerticalWrapMode::Truncate) {
      kept = 0;
      while (kept < lines_.size() && bottoms_[kept] <= h + 0.5f) ++kept;
    }
    const float block = kept ? bottoms_[kept - 1] : 0;
    // row / 2 is the share of the free height left above the block. With h 100, block 40, top 50
    // and row 1 the block starts at 20 and ends at -20. Under Overflow a block taller than the box
    // makes the free height negative, and a middle anchor then spills equally at both ends.
    const float block_top = std::round(top - (h - block) * static_cast<float>(row) / 2);

    chars.assign(units_, UICharInfo{});
    lines.clear();
    verts.clear();
    visible = 0;
    float min_x = 0, max_x = 0;
    // Dropped lines are walked too, so that their characters still get positions; they add no
    // quads, line entries or visible units.
    for (size_t li = 0; li < lines_.size(); ++li) {
      const Line& line = lines_[li];
      const bool shown = li < kept;
      float ink_left = 0;
      int32_t width = line.width;
      if (s_.alignByGeometry) geometry(line, ink_left, width);
      // Subtracting ink_left puts the edge of the ink, not the pen's start, at the aligned
      // position; it is 0 without alignByGeometry. Rounding starts each line on a whole pixel.
      const float x0 =
          std::round(left + (w - static_cast<float>(width)) * static_cast<float>(column) / 2 - ink_left);
      const float line_top = block_top + tops_[li];
      const float baseline = std::round(line_top - static_cast<float>(line.ascent));
      if (shown) {
        min_x = li == 0 ? x0 + ink_left : std::min(min_x, x0 + ink_left);
        max_x = li == 0 ? x0 + ink_left + static_cast<float>(width)
                        : std::max(max_x, x0 + ink_left + static_cast<float>(width));
      }
      // An empty last line begins past the final item, and its start index is then the string's
      // length in UTF-16 units.
      if (shown)
        lines.push_back({line.begin < items_.size() ? static_cast<int32_t>(items_[line.begin].u16)
                                                    : static_cast<int32_t>(units_),
                         line.height, line_top, 0});
      float pen = x0;
      for (size_t i = line.begin; i < line.end; ++i) {
        const Item& it = items_[i];
        chars[it.u16] = {{pen, line_top}, static_cast<float>(it.advance)};
        if (it.units == 2 && it.u16 + 1 < units_) chars[it.u16 + 1] = {{pen, line_top}, 0};
        if (shown && it.kind != Kind::Tag) visible += it.units;
        if (shown && it.kind == Kind::Glyph) quad(it, pen, baseline, verts);
        pen += static_cast<float>(it.advance);
      }
    }
    if (s_.updateBounds) {
      // The rectangle's y is its lower edge, hence block_top - block.
      extents = kept ? Rect(min_x, block_top - block, max_x - min_x, block) : Rect(0, 0, 0, 0);
    } else {
      extents = Rect(left, top - h, w, h);
    }
  }

  // Counts glyphs on cut-off lines as well, so populate's vertex limit applies to the text before
  // truncation.
  size_t quads() const {
    size_t n = 0;
    for (const auto& it : items_) n += it.kind == Kind::Glyph;
    return n;
  }

 private:
  // Walks the text and its tags side by side. The tags must be in order and not overlap, since
  // next only moves forward.
  void parse(const std::string& text) {
    const auto tags = s_.richText ? parse_rich_tags(text) : std::vector<RichTag>();
    const Color32 base(s_.color);
    // The bottom entries stand for untagged text and must stay. Each closing size or color tag
    // pops one entry, so parse_rich_tags has to pair it with an opening one, or back() would read
    // an empty vector.
    std::vector<Color32> colors{base};
    std::vector<int32_t> sizes{0};
    // Nesting counts, not flags: a bold base style starts at 1, goes to 2 inside a bold tag and
    // returns to 1, so the text after it stays bold.
    int bold = (static_cast<int>(s_.fontStyle) & 1) ? 1 : 0,
        italic = (static_cast<int>(s_.fontStyle) & 2) ? 1 : 0;
    size_t next = 0;
    walk_utf16(text, [&](char32_t c, size_t u16, size_t byte, size_t) {
      Item it;
      it.c = c;
      it.u16 = static_cast<uint32_t>(u16);
      it.units = c >= 0x10000 ? 2 : 1;
      while (next < tags.size() && tags[next].end <= byte) ++next;
      if (next < tags.size() && tags[next].begin <= byte) {
        it.kind = Kind::Tag;
        const RichTag& tag = tags[next];
        if (tag.begin == byte) {  // the tag takes effect at its first character
          switch (tag.kind) {
            case RichTagKind::Bold:
              bold += tag.closing ? -1 : 1;
              break;
            case RichTagKind::Italic:
              italic += tag.closing ? -1 : 1;
              break;
            case RichTagKind::Size:
              if (tag.closing)
                sizes.pop_back();
              else
                sizes.push_back(tag.size);
              break;
            case RichTagKind::Color:
              if (tag.closing) {
                colors.pop_back();
              } else {
                Color32 c32 = tag.color;
                // Scales the tag's alpha by the text's own, so tagged runs fade with the rest: 128
                // under a base of 128 gives 64.
                c32.a = static_cast<uint8_t>(c32.a * base.a / 255);
                colors.push_back(c32);
              }
              break;
            // These change no style, but their characters are still Tag items and take no room.
            case RichTagKind::Material:
            case RichTagKind::Quad:
              break;
          }
        }
      } else {
        it.kind = classify(c);
      }
      it.style = static_cast<FontStyle>((bold > 0 ? 1 : 0) | (italic > 0 ? 2 : 0));
      it.tag_size = sizes.back();
      it.color = colors.back();
      items_.push_back(it);
      // Ends as the string's length in UTF-16 units, which sizes the character array in emit.
      units_ = u16 + it.units;
    });
  }

  // Fills each line as far as it goes. With a width of 50 and advances of 10, "hello world" breaks
  // after the space, while "abcdefgh" has no break point and is cut after the fifth letter.
  void break_lines(float max_width) {
    lines_.clear();
    const bool wrap = s_.horizontalOverflow == HorizontalWrapMode::Wrap;
    const size_t n = items_.size();
    size_t start = 0;
    while (true) {
      Line line;
      line.begin = start;
      line.end = n;
      int32_t x = 0;
      // The latest item a new line could start at, npos while there is none.
      size_t brk = std::string::npos;
      bool content = false, newline = false;
      for (size_t i = start; i < n; ++i) {
        const Item& it = items_[i];
        if (it.kind == Kind::Tag || it.kind == Kind::Control) continue;
        if (it.kind == Kind::Newline) {
          line.end = i + 1;
          newline = true;
          break;
        }
        // Set before the width test, so that a character which itself overflows can move to the
        // next line.
        if (is_cjk(it.c) && content) brk = i;
        // Spaces never cause a wrap, they run past the edge. Requiring content gives every line at
        // least one item, even in a box of width 0; without it the loop would not end.
        if (wrap && it.kind != Kind::Space && content && static_cast<float>(x + it.advance) > max_width) {
          line.end = brk != std::string::npos && brk > start ? brk : i;
          line.wrapped = true;
          break;
        }
        x += it.advance;
        content = true;
        if (it.kind == Kind::Space || is_cjk(it.c)) brk = i + 1;
      }
      finish(line);
      lines_.push_back(line);
      start = line.end;
      // After a final newline the loop runs once more, so "a\n" has two lines; an empty string has
      // one.
      if (!newline && start >= n) break;
    }
  }

  // Sets a line's width and its vertical size. Ascent and height are each the largest over the
  // line's items, so runs of different sizes share one baseline.
  void finish(Line& line) {
    int32_t x = 0, kept = 0;
    for (size_t i = line.begin; i < line.end; ++i) {
      x += items_[i].advance;
      if (items_[i].kind != Kind::Space || !line.wrapped) kept = x;  // a wrap hangs its spaces
    }
    line.width = line.wrapped ? kept : x;
    int32_t ascent = 0, height = 0;
    bool any = false;
    auto take = [&](int32_t px) {
      const FaceMetrics m = metrics(px);
      ascent = std::max(ascent, m.ascender);
      height = std::max(height, m.lineHeight);
      any = true;
    };
    for (size_t i = line.begin; i < line.end; ++i) {
      const Kind k = items_[i].kind;
      if (k == Kind::Glyph || k == Kind::Space || k == Kind::Fixed) take(items_[i].px);
    }
    // A line with nothing to measure, such as a blank one, still takes the height of its first
    // item, or of the base size at the end of the text.
    if (!any) take(line.begin < items_.size() ? items_[line.begin].px : base_px_);
    line.ascent = ascent;
    line.height = height;
  }

  // tops_ holds offsets that go down from 0, bottoms_ positive distances. Two lines of height 20
  // at spacing 1.5 give tops 0 and -30 and bottoms 20 and 50. The spacing thus moves the next line
  // but adds nothing below the last.
  void stack_lines() {
    tops_.clear();
    bottoms_.clear();
    float top = 0;
    for (const auto& line : lines_) {
      tops_.push_back(top);
      bottoms_.push_back(-top + static_cast<float>(line.height));
      top -= static_cast<float>(line.height) * s_.lineSpacing;
    }
    total_height_ = bottoms_.empty() ? 0 : bottoms_.back();
  }

  // Caches by pixel size for the life of the Layout, as best fit asks for the same sizes again on
  // many lines. A linear search does, since a text mixes few sizes.
  FaceMetrics metrics(int32_t px) {
    for (const auto& [size, m] : metrics_)
      if (size == px) return m;
    metrics_.emplace_back(px, font_.metrics(px));
    return metrics_.back().second;
  }

  // Measures from the leftmost to the rightmost ink: edges at 2 and 47 give ink_left 2 and width
  // 45. It reads glyphs from the font, so request must come first. A line without ink leaves both
  // values as the caller set them.
  void geometry(const Line& line, float& ink_left, int32_t& width) const {
    float pen = 0, lo = 0, hi = 0;
    bool any = false;
    for (size_t i = line.begin; i < line.end; ++i) {
      const Item& it = items_[i];
      GlyphInfo g;
      if (it.kind == Kind::Glyph && font_.glyph(it.c, it.px, it.style, g)) {
        const float a = pen + static_cast<float>(g.left), b = a + static_cast<float>(g.width);
        lo = any ? std::min(lo, a) : a;
        hi = any ? std::max(hi, b) : b;
        any = true;
      }
      pen += static_cast<float>(it.advance);
    }
    if (!any) return;
    ink_left = lo;
    width = static_cast<int32_t>(std::lround(hi - lo));
  }

  void quad(const Item& it, float pen, float baseline, std::vector<UIVertex>& verts) const {
    GlyphInfo g;
    font_.glyph(it.c, it.px, it.style, g);  // a glyph the atlas could not hold draws as an empty quad
    // The glyph's left and top are offsets from the pen and the baseline, y up, so the top edge
    // takes uv_max.y.
    const float x0 = pen + static_cast<float>(g.left), y1 = baseline + static_cast<float>(g.top);
    const float x1 = x0 + static_cast<float>(g.width), y0 = y1 - static_cast<float>(g.height);
    UIVertex v;
    v.color = it.color;
    const glm::vec3 corners[4] = {{x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}};
    const glm::vec2 uvs[4] = {{g.uv_min.x, g.uv_max.y},
                              {g.uv_max.x, g.uv_max.y},
                              {g.uv_max.x, g.uv_min.y},
                              {g.uv_min.x, g.uv_min.y}};
    for (int k = 0; k < 4; ++k) {
      v.position = corners[k];
      v.uv0 = uvs[k];
      verts.push_back(v);
    }
  }

  const TextGenerationSettings& s_;
  Font& font_;
  std::vector<Item> items_;
  size_t units_ = 0;
  int32_t base_px_ = 1;
  std::vector<Line> lines_;
  std::vector<float> tops_, bottoms_;  // below the block's top
  float total_height_ = 0;
  std::vector<std::pair<int32_t, FaceMetrics>> metrics_;
};

}  // namespace

// Shares classify with the layout, so the answer agrees with what parse marks as a glyph.
bool draws_glyph(char32_t c) { return classify(c) == Kind::Glyph; }

TextGenerator::TextGenerator(int32_t initial_capacity) {
  if (initial_capacity > 0) {
    // The capacity is in characters, capped so that a large request reserves no more than the
    // limit: 20000 reserves 65000 vertices and 20000 characters.
    verts_.reserve(static_cast<size_t>(std::min(initial_capacity, kMaxVertices / 4)) * 4);
    characters_.reserve(static_cast<size_t>(std::min(initial_capacity, kMaxVertices)));
  }
}

// Drops only the mark; the last vertices and lines stay readable until the next Populate.
void TextGenerator::Invalidate() { cached_ = false; }

bool TextGenerator::Populate(const std::string& text, const TextGenerationSettings& settings) {
  return populate(text, settings, nullptr);
}

bool TextGenerator::PopulateWithErrors(const std::string& text, const TextGenerationSettings& settings,
                                       const reflect::Ref<reflect::Object>& context) {
  std::string error;
  const bool ok = populate(text, settings, &error);
  if (!ok) Debug::LogError(error, context);
  return ok;
}

bool TextGenerator::populate(const std::string& text, const TextGenerationSettings& settings,
                             std::string* error) {
  if (!settings.font) {
    cached_ = false;
    verts_.clear();
    characters_.clear();
    lines_.clear();
    visible_ = 0;
    if (error) *error = "The text generator has no font, or its font was destroyed";
    return false;
  }
  Font& font = *settings.font;
  // The atlas generation is part of the key because stored vertices hold atlas coordinates, which
  // a rebuild makes stale even when text and settings are equal.
  if (cached_ && text == last_text_ && settings == last_settings_ &&
      font.atlas_generation() == last_generation_)
    return true;

  Layout layout(text, settings, font);
  int32_t size = settings.fontSize;
  // A box that bounds neither way leaves nothing to fit to.
  const bool bounded = settings.horizontalOverflow == HorizontalWrapMode::Wrap ||
                       settings.verticalOverflow == VerticalWrapMode::Truncate;
  if (settings.resizeTextForBestFit && bounded) {
    // Keeps the range valid: a minimum below 1 becomes 1, and a maximum below the minimum is
    // raised to it.
    int32_t lo = std::max(1, settings.resizeTextMinSize), hi = std::max(lo, settings.resizeTextMaxSize);
    // Binary search for the largest size that fits, taking it that sizes above a failing one fail
    // too. From 10 to 40 with 30 the largest that fits, it tries 25, 33, 29, 31 and 30. If none
    // fits, the minimum stays.
    size = lo;
    while (lo <= hi) {
      const int32_t mid = lo + (hi - lo) / 2;
      layout.measure(mid);
      if (layout.fits()) {
        size = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
  }
  // Needed after a search as well, because the last size tried may not be the one chosen.
  layout.measure(size);
  if (layout.quads() * 4 > static_cast<size_t>(kMaxVertices)) {
    cached_ = false;
    verts_.clear();
    characters_.clear();
    lines_.clear();
    visible_ = 0;
    if (error) *error = "The text needs more than 65000 vertices to draw";
    return false;
  }
  layout.request();
  // The request may rebuild the atlas; glyphs are read after it, so every one is current.
  layout.emit(verts_, characters_, lines_, visible_, extents_);
  best_fit_size_ = size;
  cached_ = true;
  last_text_ = text;
  last_settings_ = settings;
  // Read after the request: a generation taken earlier would miss a rebuild it caused, and the
  // next equal call would lay out again for nothing.
  last_generation_ = font.atlas_generation();
  return true;
}

// With both overflows nothing wraps or is cut, and best fit is skipped, so the width is that of
// fontSize. The cache holds one layout, so for wrapping settings, width and height calls in turn
// each lay out anew.
float TextGenerator::GetPreferredWidth(const std::string& text, const TextGenerationSettings& settings) {
  TextGenerationSettings s = settings;
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.updateBounds = true;
  Populate(text, s);
  return extents_.width;
}

float TextGenerator::GetPreferredHeight(const std::string& text, const TextGenerationSettings& settings) {
  TextGenerationSettings s = settings;
  // Truncation would leave the cut lines out of the height. The horizontal mode stays as given, so
  // with Wrap best fit still applies.
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.updateBounds = true;
  Populate(text, s);
  return extents_.height;
}

}  // namespace engine

VUSK_ENUM(engine::TextAnchor) {
  type.value("UpperLeft", engine::TextAnchor::UpperLeft);
  type.value("UpperCenter", engine::TextAnchor::UpperCenter);
  type.value("UpperRight", engine::TextAnchor::UpperRight);
  type.value("MiddleLeft", engine::TextAnchor::MiddleLeft);
  type.value("MiddleCenter", engine::TextAnchor::MiddleCenter);
  type.value("MiddleRight", engine::TextAnchor::MiddleRight);
  type.value("LowerLeft", engine::TextAnchor::LowerLeft);
  type.value("LowerCenter", engine::TextAnchor::LowerCenter);
  type.value("LowerRight", engine::TextAnchor::LowerRight);
}

VUSK_ENUM(engine::HorizontalWrapMode) {
  type.value("Wrap", engine::HorizontalWrapMode::Wrap);
  type.value("Overflow", engine::HorizontalWrapMode::Overflow);
}

VUSK_ENUM(engine::VerticalWrapMode) {
  type.value("Truncate", engine::VerticalWrapMode::Truncate);
  type.value("Overflow", engine::VerticalWrapMode::Overflow);
}

// Equality covers a new field by itself, but reflection sees it only once it is listed here.
VUSK_CLASS(engine::TextGenerationSettings, void) {
  type.field("font", &Self::font);
  type.field("color", &Self::color);
  type.field("fontSize", &Self::fontSize);
  type.field("lineSpacing", &Self::lineSpacing);
  type.field("richText", &Self::richText);
  type.field("scaleFactor", &Self::scaleFactor);
  type.field("fontStyle", &Self::fontStyle);
  type.field("textAnchor", &Self::textAnchor);
  type.field("alignByGeometry", &Self::alignByGeometry);
  type.field("resizeTextForBestFit", &Self::resizeTextForBestFit);
  type.field("resizeTextMinSize", &Self::resizeTextMinSize);
  type.field("resizeTextMaxSize", &Self::resizeTextMaxSize);
  type.field("updateBounds", &Self::updateBounds);
  type.field("verticalOverflow", &Self::verticalOverflow);
  type.field("horizontalOverflow", &Self::horizontalOverflow);
  type.field("generationExtents", &Self::generationExtents);
  type.field("pivot", &Self::pivot);
  type.field("generateOutOfBounds", &Self::generateOutOfBounds);
}

VUSK_CLASS(engine::UICharInfo, void) {
  type.field("cursorPos", &Self::cursorPos);
  type.field("charWidth", &Self::charWidth);
}

VUSK_CLASS(engine::UILineInfo, void) {
  type.field("startCharIdx", &Self::startCharIdx);
  type.field("height", &Self::height);
  type.field("topY", &Self::topY);
  type.field("leading", &Self::leading);
}

// The array getters return copies, so each read of verts, characters or lines through reflection
// copies the whole vector.
VUSK_CLASS(engine::TextGenerator, reflect::Object) {
  type.constructor<>();
  type.constructor<int32_t>();
  type.method("Populate", &Self::Populate);
  type.method("PopulateWithErrors", &Self::PopulateWithErrors);
  type.method("GetPreferredWidth", &Self::GetPreferredWidth);
  type.method("GetPreferredHeight", &Self::GetPreferredHeight);
  type.method("Invalidate", &Self::Invalidate);
  type.method("GetVerticesArray", &Self::GetVerticesArray);
  type.property("verts", &Self::GetVerticesArray);
  type.method("GetCharactersArray", &Self::GetCharactersArray);
  type.property("characters", &Self::GetCharactersArray);
  type.property("lines", &Self::GetLinesArray);
  type.method("GetLinesArray", &Self::GetLinesArray);
  type.property("vertexCount", &Self::vertexCount);
  type.property("characterCount", &Self::characterCount);
  type.property("lineCount", &Self::lineCount);
  type.property("characterCountVisible", &Self::characterCountVisible);
  type.property("fontSizeUsedForBestFit", &Self::fontSizeUsedForBestFit);
  type.property("rectExtents", &Self::rectExtents);
}
