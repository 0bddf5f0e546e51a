#include "ui/widgets/kagu_rich_text_parser.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "base/failure.h"
#include "base/regex.h"
#include "base/text.h"
#include "engine/text/arabic_shaper.h"
#include "reflect/builder.h"

namespace VUSK::UI {
namespace {

// Texts may be other players' chat: a match that runs out of time counts as none.
constexpr int32_t kTimeLimit = 50;
constexpr base::RegexOptions mRegexOptions{.ignore_case = true, .time_limit = kTimeLimit};

base::Regex pattern(std::u16string_view source) { return base::Regex(source, mRegexOptions); }

// The 24 openings in their order, ">color=" written once before them: the same first match, but
// the matcher tries the shared start once rather than 24 times at every place.
#define VUSK_HEX_COLOR(digits) uR"(\s*['"]*#[a-f0-9]{)" digits uR"(}['"]*<)"
#define VUSK_COLOR_OPENING \
  u"(>color=(?:" VUSK_HEX_COLOR(u"6") u"|" VUSK_HEX_COLOR(u"8")                                 \
  u"|aqua<|black<|blue<|brown<|cyan<|darkblue<|fuchsia<|green<|grey<|lightblue<|lime<|magenta<" \
  u"|maroon<|navy<|olive<|orange<|purple<|red<|silver<|teal<|white<|yellow<))"

/// One tag kind: where to look first, and the pair patterns in reading order and flipped. The flag
/// finds whichever comes first of a whole mirrored opening (group 1) or closing (group 2); for
/// openings with a value it is the name followed by blanks and "=", so that a repaired tag followed
/// by a word of the same letters ("<b>bold") is not taken for a mirrored one.
struct TagKind {
  base::Regex flag, normal, flip;
};

// ">" written once before both: the matcher tries each place once rather than twice.
#define VUSK_FLAGS(opening, closing) pattern(u">(?:(" opening u")|(" closing u"))")

struct Patterns {
  TagKind mBold{VUSK_FLAGS(u"b<", u"/b<"), pattern(uR"((>b<)([\s\S]*?)(>/b<))"),
                pattern(uR"((>/b<)([\s\S]*?)(>b<))")};
  TagKind mItalics{VUSK_FLAGS(u"i<", u"/i<"), pattern(uR"((>i<)([\s\S]*?)(>/i<))"),
                   pattern(uR"((>/i<)([\s\S]*?)(>i<))")};
  TagKind mSize{VUSK_FLAGS(uR"(size[\s]*?=)", u"/size<"),
                pattern(uR"((>size[\s]*?=[\s]*?[\d]+?<)([\s\S]*?)(>/size<))"),
                pattern(uR"((>/size<)([\s\S]*?)(>size[\s]*?=[\s]*?[\d]+?<))")};
  TagKind mColor{VUSK_FLAGS(uR"(color[\s]*?=)", u"/color<"),
                 pattern(VUSK_COLOR_OPENING uR"(([\s\S]*?)(>/color<))"),
                 pattern(uR"((>/color<)([\s\S]*?))" VUSK_COLOR_OPENING)};
  /// A colour pair before shaping, in reading order.
  base::Regex mColorComplexRegex =
      pattern(uR"((<color=\s*['"]*#(?:[a-f0-9]{6}|[a-f0-9]{8})['"]*>)([\s\S]*?)(</color>))");
};

#undef VUSK_FLAGS
#undef VUSK_COLOR_OPENING
#undef VUSK_HEX_COLOR

/// Built once, when first used.
const Patterns& patterns() {
  static const Patterns built;
  return built;
}

struct Pair {
  base::RegexSpan open, close;
};

/// The first and third group of every match at or after `from`; none when matching runs out of
/// time. The patterns look neither behind nor for the text's start, so the tail alone is matched.
std::vector<Pair> pairs_of(const base::Regex& regex, std::u16string_view s, int32_t from = 0) {
  std::vector<Pair> pairs;
  const auto shift = [from](base::RegexSpan span) {
    return span.start < 0 ? span : base::RegexSpan{span.start + from, span.end + from};
  };
  try {
    regex.scan(s.substr(static_cast<size_t>(from)), [&](const base::RegexHit& hit) {
      pairs.push_back({shift(hit.span(1)), shift(hit.span(3))});
    });
  } catch (const base::Failure& failure) {
    if (failure.kind() != base::FailureKind::Timeout) throw;
    pairs.clear();
  }
  return pairs;
}

/// Which flag occurs first at or after `from`, and where.
struct Flag {
  enum Which { kNone, kOpening, kClosing } which = kNone;
  int32_t at = -1;
};

/// None when matching runs out of time.
Flag first_flag(const base::Regex& flag, std::u16string_view s, int32_t from) {
  try {
    const auto found = flag.find(s, from);
    if (!found) return {};
    return {found->groups[1].start >= 0 ? Flag::kOpening : Flag::kClosing, found->span().start};
  } catch (const base::Failure& failure) {
    if (failure.kind() != base::FailureKind::Timeout) throw;
    return {};
  }
}

bool within(const base::RegexSpan& span, const std::u16string& s) {
  return span.start >= 0 && span.end >= span.start && static_cast<size_t>(span.end) <= s.size();
}

/// Each pair whose closing tag came first trades places with its opening tag, from the last pair.
/// Whether anything moved.
bool flip(std::u16string& s, const base::Regex& regex, int32_t from) {
  const auto pairs = pairs_of(regex, s, from);
  bool moved = false;
  for (size_t k = pairs.size(); k-- > 0;) {
    const Pair& m = pairs[k];
    if (!within(m.open, s) || !within(m.close, s)) continue;
    const std::u16string closing = s.substr(m.open.start, m.open.length());
    const std::u16string opening = s.substr(m.close.start, m.close.length());
    s.replace(m.close.start, m.close.length(), closing);
    s.replace(m.open.start, m.open.length(), opening);
    moved = moved || closing != opening;
  }
  return moved;
}

/// Each pair in reading order gets its brackets turned round: ">b<" ... ">/b<" reads "<b>" ... "</b>".
/// Whether any bracket turned.
bool replace(std::u16string& s, const base::Regex& regex, int32_t from) {
  bool turned = false;
  const auto turn = [&](const base::RegexSpan& group) {
    if (!within(group, s) || group.length() == 0) return;
    char16_t &front = s[group.start], &back = s[group.end - 1];
    if (front != u'>' || back != u'<') return;
    front = u'<';
    back = u'>';
    turned = true;
  };
  const auto pairs = pairs_of(regex, s, from);
  for (size_t k = pairs.size(); k-- > 0;) {
    turn(pairs[k].open);
    turn(pairs[k].close);
  }
  return turned;
}

/// Every pair begins at a flag, so a round changes nothing before its first flag; and a flag that a
/// change made can begin at most this far before it (">/color<" ending on a turned bracket).
constexpr int32_t kFlagReach = 7;

void repair(std::u16string& s, const TagKind& kind) {
  int32_t from = 0;
  for (int32_t round = 0; round < KAGURichTextParser::kMaxRegexCount; ++round) {
    const Flag flag = first_flag(kind.flag, s, from);
    if (flag.which == Flag::kNone) return;
    const bool flipped = flag.which == Flag::kClosing && flip(s, kind.flip, flag.at);
    // A round that changed nothing would repeat itself exactly.
    if (!replace(s, kind.normal, flag.at) && !flipped) return;
    from = std::max(0, flag.at - kFlagReach);
  }
}

void repair(std::u16string& s) {
  const Patterns& all = patterns();
  for (const TagKind* kind : {&all.mBold, &all.mItalics, &all.mSize, &all.mColor}) repair(s, *kind);
}

}  // namespace

std::string KAGURichTextParser::ConvertToArabicRichString(const std::string& originalString) {
  std::u16string text = base::utf8_to_utf16(originalString);
  // The colour patterns after shaping take no quote marks around a hexadecimal value.
  const auto pairs = pairs_of(patterns().mColorComplexRegex, text);
  for (size_t k = pairs.size(); k-- > 0;) {
    const auto begin = text.begin() + pairs[k].open.start;
    const auto end = text.begin() + pairs[k].open.end;
    text.erase(std::remove_if(begin, end, [](char16_t c) { return c == u'\'' || c == u'"'; }), end);
  }
  std::u16string shaped = engine::ArabicShaper::ShapeUtf16(std::move(text), true, true);
  repair(shaped);
  return base::utf16_to_utf8(shaped);
}

std::string KAGURichTextParser::ConvertToArabicSimpleString(const std::string& originalString) {
  return engine::ArabicShaper::Shape(originalString, true, true);
}

std::string& KAGURichTextParser::ParseRichText(std::string& builder) {
  std::u16string text = base::utf8_to_utf16(builder);
  repair(text);
  builder = base::utf16_to_utf8(text);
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
