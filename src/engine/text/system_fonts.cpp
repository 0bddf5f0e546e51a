/*
 * Looks up installed fonts through fontconfig and opens them as shared FontFace objects. A query
 * becomes a pattern, fontconfig answers with font patterns, and the file and face index read from
 * one of them go to open, which caches by that pair. Lookups by code point are cached as well,
 * misses included. The static caches have no locking, so calls must not overlap across threads.
 */
#include "engine/text/system_fonts.h"

#include <fontconfig/fontconfig.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <map>
#include <unordered_map>

#include "base/text.h"

namespace engine::system_fonts {
namespace {

// Loaded on first use and kept. If loading fails the null stays, and the lookups that need the
// configuration come back empty.
FcConfig* config() {
  static FcConfig* c = [] {
#if defined(__SANITIZE_ADDRESS__)
    // The configuration parser keeps blocks it no longer points to; they live as long as the process.
    __lsan_disable();
    FcConfig* loaded = FcInitLoadConfigAndFonts();
    __lsan_enable();
    return loaded;
#else
    return FcInitLoadConfigAndFonts();
#endif
  }();
  return c;
}

struct Location {
  std::string path;
  int index = 0;
};

// The string belongs to the pattern, so it is copied before the pattern is destroyed. A pattern
// without an index means face 0.
std::optional<Location> location_of(FcPattern* font) {
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  return Location{reinterpret_cast<const char*>(file), index};
}

std::string string_of(FcPattern* font, const char* key) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(font, key, 0, &value) != FcResultMatch || !value) return {};
  return reinterpret_cast<const char*>(value);
}

int int_of(FcPattern* font, const char* key, int fallback) {
  int value = fallback;
  FcPatternGetInteger(font, key, 0, &value);
  return value;
}

}  // namespace

std::shared_ptr<FontFace> open(const std::string& path, int32_t index) {
  static std::map<std::pair<std::string, int32_t>, std::shared_ptr<FontFace>> opened;
  auto key = std::make_pair(path, index);
  auto it = opened.find(key);
  if (it != opened.end()) return it->second;
  auto face = FontFace::open_file(path, index);
  // Null is stored like a face, so a file that failed is not read again, even if it is later
  // replaced.
  opened.emplace(key, face);  // a failure is remembered too
  return face;
}

std::shared_ptr<FontFace> find(std::string_view family, bool bold, bool italic, bool exact_style) {
  if (!config() || family.empty()) return nullptr;
  FcPattern* pattern = FcPatternCreate();
  const std::string name(family);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Both substitutions must precede the match: they add the configured aliases and fill in the
  // properties left unset.
  FcConfigSubstitute(config(), pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config(), pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return nullptr;
  std::shared_ptr<FontFace> face;
  // The match falls back to any font; only the family asked for counts.
  const bool same_family = base::equals_ignore_case(string_of(match, FC_FAMILY), family);
  // Weights from bold upwards count as bold, so semibold does not; any slant other than roman,
  // oblique included, counts as italic. Without exact_style the nearest cut is accepted.
  const bool style_ok =
      !exact_style || ((int_of(match, FC_WEIGHT, FC_WEIGHT_REGULAR) >= FC_WEIGHT_BOLD) == bold &&
                       (int_of(match, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN) == italic);
  if (same_family && style_ok) {
    if (auto where = location_of(match)) face = open(where->path, where->index);
  }
  FcPatternDestroy(match);
  return face;
}

std::shared_ptr<FontFace> covering(char32_t code_point) {
  static std::unordered_map<char32_t, std::shared_ptr<FontFace>> known;
  static std::vector<std::shared_ptr<FontFace>> used;  // faces found before: asked first, cheaply
  if (auto it = known.find(code_point); it != known.end()) return it->second;
  std::shared_ptr<FontFace> face;
  // The first known face with the glyph wins, so the answer can depend on which code points were
  // asked for earlier.
  for (const auto& candidate : used) {
    if (candidate->glyph_index(code_point) != 0) {
      face = candidate;
      break;
    }
  }
  if (!face && config()) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, static_cast<FcChar32>(code_point));
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    FcConfigSubstitute(config(), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Sorted by closeness to the pattern; FcTrue drops fonts that add no characters beyond those
    // before them.
    FcFontSet* sorted = FcFontSort(config(), pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    // The pattern held its own reference to the set, so each is released separately.
    FcCharSetDestroy(chars);
    for (int i = 0; sorted && i < sorted->nfont && !face; ++i) {
      FcCharSet* has = nullptr;
      // The charset still belongs to the font pattern and must not be destroyed here.
      if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch ||
          !FcCharSetHasChar(has, static_cast<FcChar32>(code_point)))
        continue;
      if (auto where = location_of(sorted->fonts[i])) {
        auto candidate = open(where->path, where->index);
        // The opened face must confirm the glyph through its own character map; otherwise the
        // search moves on to the next font.
        if (candidate && candidate->glyph_index(code_point) != 0) face = candidate;
      }
    }
    if (sorted) FcFontSetDestroy(sorted);
    if (face && std::find(used.begin(), used.end(), face) == used.end()) used.push_back(face);
  }
  // A miss is stored as null, so the costly sort runs at most once for a code point.
  known.emplace(code_point, face);
  return face;
}

std::vector<std::string> families() {
  std::vector<std::string> names;
  if (!config()) return names;
  // An empty pattern matches every font, and the object set limits the answer to family names.
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* keys = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* list = FcFontList(config(), pattern, keys);
  for (int i = 0; list && i < list->nfont; ++i) {
    std::string family = string_of(list->fonts[i], FC_FAMILY);
    if (!family.empty()) names.push_back(std::move(family));
  }
  if (list) FcFontSetDestroy(list);
  FcObjectSetDestroy(keys);
  FcPatternDestroy(pattern);
  // Sorting must come first, since unique removes only neighbouring repeats.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace engine::system_fonts
