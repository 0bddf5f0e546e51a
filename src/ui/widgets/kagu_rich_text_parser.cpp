#include "ui/widgets/kagu_rich_text_parser.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "engine/text/arabic_shaper.h"
#include "reflect/builder.h"
#include "ui/widgets/markup_scan.h"

namespace VUSK::UI {
namespace {

using markup::at_ignore_case;
using markup::skip_spaces;
constexpr size_t npos = std::string_view::npos;

bool is_hex(char c) {
  c = base::ascii_lower(c);
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}
bool is_quote(char c) { return c == '\'' || c == '"'; }

constexpr std::array<std::string_view, 22> kColorNames{
    "aqua",   "black",     "blue",   "brown",   "cyan",   "darkblue", "fuchsia", "green",
    "grey",   "lightblue", "lime",   "magenta", "maroon", "navy",     "olive",   "orange",
    "purple", "red",       "silver", "teal",    "white",  "yellow"};

/// From `i` (just past "="): any blanks, any quote marks, "#", six or eight hexadecimal digits, any
/// quote marks and `end`. The position past `end`, or npos.
size_t hex_color_value(std::string_view s, size_t i, char end) {
  i = skip_spaces(s, i);
  while (i < s.size() && is_quote(s[i])) ++i;
  if (i >= s.size() || s[i] != '#') return npos;
  size_t digits = 0;
  while (i + 1 + digits < s.size() && digits < 9 && is_hex(s[i + 1 + digits])) ++digits;
  if (digits != 6 && digits != 8) return npos;
  i += 1 + digits;
  while (i < s.size() && is_quote(s[i])) ++i;
  return i < s.size() && s[i] == end ? i + 1 : npos;
}

/// One tag of a pair pattern, ignoring case.
struct Tag {
  enum class Form : uint8_t {
    Literal,        ///< the literal itself
    MirroredSize,   ///< ">size", blanks, "=", blanks, digits, "<"
    MirroredColor,  ///< ">color=" and a 6- or 8-digit hexadecimal value, or a listed name; then "<"
    Color,          ///< "<color=" and a 6- or 8-digit hexadecimal value; then ">"
  };
  Form form = Form::Literal;
  std::string_view literal;

  char first() const {
    if (form == Form::Literal) return literal[0];
    return form == Form::Color ? '<' : '>';
  }
  /// The tag's length at `i`, or 0.
  size_t match(std::string_view s, size_t i) const {
    size_t end = npos;
    switch (form) {
      case Form::Literal:
        return at_ignore_case(s, i, literal) ? literal.size() : 0;
      case Form::MirroredSize: {
        if (!at_ignore_case(s, i, ">size")) return 0;
        size_t j = skip_spaces(s, i + 5);
        if (j >= s.size() || s[j] != '=') return 0;
        j = skip_spaces(s, j + 1);
        const size_t digits_end = markup::skip_digits(s, j);
        if (digits_end == j || digits_end >= s.size() || s[digits_end] != '<') return 0;
        end = digits_end + 1;
        break;
      }
      case Form::MirroredColor: {
        if (!at_ignore_case(s, i, ">color=")) return 0;
        end = hex_color_value(s, i + 7, '<');
        for (size_t k = 0; end == npos && k < kColorNames.size(); ++k) {
          const size_t name_end = i + 7 + kColorNames[k].size();
          if (at_ignore_case(s, i + 7, kColorNames[k]) && name_end < s.size() && s[name_end] == '<')
            end = name_end + 1;
        }
        break;
      }
      case Form::Color:
        if (!at_ignore_case(s, i, "<color=")) return 0;
        end = hex_color_value(s, i + 7, '>');
        break;
    }
    return end == npos ? 0 : end - i;
  }
};

struct Pair {
  size_t open, open_length, close, close_length;
};

/// "(open)([\s\S]*?)(close)": each pair from the leftmost opening to the first closing after it.
struct PairPattern {
  Tag open, close;

  void find_all(std::string_view s, std::vector<Pair>& out) const {
    out.clear();
    for (size_t from = 0;;) {
      size_t p = s.find(open.first(), from), length = 0;
      for (; p != npos; p = s.find(open.first(), p + 1))
        if ((length = open.match(s, p))) break;
      if (p == npos) return;
      // No closing after this opening means none after a later one either.
      size_t q = s.find(close.first(), p + length), close_length = 0;
      for (; q != npos; q = s.find(close.first(), q + 1))
        if ((close_length = close.match(s, q))) break;
      if (q == npos) return;
      out.push_back({p, length, q, close_length});
      from = q + close_length;
    }
  }
};

/// Where the repair looks first for a tag kind: the whole mirrored tag, or for openings with a value
/// the tag's name followed by blanks and "=", so that a repaired tag followed by a word of the same
/// letters ("<b>bold") is not taken for a mirrored one.
struct Flag {
  std::string_view word;
  bool then_equals = false;

  size_t find(std::string_view s) const {
    for (size_t i = markup::find_ignore_case(s, word); i != npos;
         i = markup::find_ignore_case(s, word, i + 1)) {
      if (!then_equals) return i;
      const size_t j = skip_spaces(s, i + word.size());
      if (j < s.size() && s[j] == '=') return i;
    }
    return npos;
  }
};

using Form = Tag::Form;
const PairPattern mBoldRegex{{Form::Literal, ">b<"}, {Form::Literal, ">/b<"}};
const PairPattern mBoldFlipRegex{{Form::Literal, ">/b<"}, {Form::Literal, ">b<"}};
const PairPattern mItalicsRegex{{Form::Literal, ">i<"}, {Form::Literal, ">/i<"}};
const PairPattern mItalicsFlipRegex{{Form::Literal, ">/i<"}, {Form::Literal, ">i<"}};
const PairPattern mSizeRegex{{Form::MirroredSize, {}}, {Form::Literal, ">/size<"}};
const PairPattern mSizeFlipRegex{{Form::Literal, ">/size<"}, {Form::MirroredSize, {}}};
const PairPattern mColorRegex{{Form::MirroredColor, {}}, {Form::Literal, ">/color<"}};
const PairPattern mColorFlipRegex{{Form::Literal, ">/color<"}, {Form::MirroredColor, {}}};
/// A colour pair before shaping, in reading order.
const PairPattern mColorComplexRegex{{Form::Color, {}}, {Form::Literal, "</color>"}};

struct TagKind {
  Flag normal_flag, flip_flag;
  const PairPattern& normal;
  const PairPattern& flip;
};

const std::array<TagKind, 4> kKinds{{
    {{">b<"}, {">/b<"}, mBoldRegex, mBoldFlipRegex},
    {{">i<"}, {">/i<"}, mItalicsRegex, mItalicsFlipRegex},
    {{">size", true}, {">/size<"}, mSizeRegex, mSizeFlipRegex},
    {{">color", true}, {">/color<"}, mColorRegex, mColorFlipRegex},
}};

/// Each pair whose closing tag came first trades places with its opening tag, from the last pair.
void flip(std::string& s, const PairPattern& pattern, std::vector<Pair>& pairs) {
  pattern.find_all(s, pairs);
  for (size_t k = pairs.size(); k-- > 0;) {
    const Pair& m = pairs[k];
    if (m.close + m.close_length > s.size()) continue;
    const std::string closing = s.substr(m.open, m.open_length), opening = s.substr(m.close, m.close_length);
    s.replace(m.close, m.close_length, closing);
    s.replace(m.open, m.open_length, opening);
  }
}

/// Each pair in reading order gets its brackets turned round: ">b<" ... ">/b<" reads "<b>" ... "</b>".
void replace(std::string& s, const PairPattern& pattern, std::vector<Pair>& pairs) {
  pattern.find_all(s, pairs);
  const auto turn = [&s](size_t at, size_t length) {
    if (at + length > s.size() || s[at] != '>' || s[at + length - 1] != '<') return;
    s[at] = '<';
    s[at + length - 1] = '>';
  };
  for (size_t k = pairs.size(); k-- > 0;) {
    turn(pairs[k].open, pairs[k].open_length);
    turn(pairs[k].close, pairs[k].close_length);
  }
}

void repair(std::string& s, const TagKind& kind, std::vector<Pair>& pairs) {
  for (int32_t round = 0; round < KAGURichTextParser::kMaxRegexCount; ++round) {
    const size_t normal = kind.normal_flag.find(s), flipped = kind.flip_flag.find(s);
    if (normal == npos && flipped == npos) return;
    if (normal == npos || (flipped != npos && normal >= flipped)) flip(s, kind.flip, pairs);
    replace(s, kind.normal, pairs);
  }
}

}  // namespace

std::string KAGURichTextParser::ConvertToArabicRichString(const std::string& originalString) {
  std::string text = originalString;
  // The colour patterns after shaping take no quote marks around a hexadecimal value.
  std::vector<Pair> pairs;
  mColorComplexRegex.find_all(text, pairs);
  for (size_t k = pairs.size(); k-- > 0;) {
    const auto begin = text.begin() + static_cast<std::ptrdiff_t>(pairs[k].open);
    const auto end = begin + static_cast<std::ptrdiff_t>(pairs[k].open_length);
    text.erase(std::remove_if(begin, end, is_quote), end);
  }
  std::string shaped = engine::ArabicShaper::Shape(text, true, true);
  return std::move(ParseRichText(shaped));
}

std::string KAGURichTextParser::ConvertToArabicSimpleString(const std::string& originalString) {
  return engine::ArabicShaper::Shape(originalString, true, true);
}

std::string& KAGURichTextParser::ParseRichText(std::string& builder) {
  std::vector<Pair> pairs;
  for (const TagKind& kind : kKinds) repair(builder, kind, pairs);
  return builder;
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::KAGURichTextParser, void) {
  type.constant("kMaxRegexCount", reflect::Value(Self::kMaxRegexCount));
  type.method("ConvertToArabicRichString", &Self::ConvertToArabicRichString);
  type.method("ConvertToArabicSimpleString", &Self::ConvertToArabicSimpleString);
  // Scripts hand a string and get the repaired one back.
  type.method(
      "ParseRichText", +[](std::string builder) { return std::move(Self::ParseRichText(builder)); });
}
