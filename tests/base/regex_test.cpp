// Compiled regular expressions: options, UTF-16 positions and groups, scans and replacements, and
// the failures callers tell apart.
#include "base/regex.h"

#include <gtest/gtest.h>

#include "base/failure.h"
#include "base/text.h"

namespace {

using base::Regex;
using base::RegexSpan;

base::FailureKind kind_of(const std::function<void()>& call) {
  try {
    call();
  } catch (const base::Failure& f) {
    return f.kind();
  }
  ADD_FAILURE() << "no failure";
  return base::FailureKind::General;
}

TEST(Regex, OptionsChangeWhatMatches) {
  struct Case {
    std::u16string pattern;
    base::RegexOptions options;
    std::u16string text;
    bool found;
  };
  const Case cases[] = {
      {u"abc", {}, u"xABCx", false},
      {u"abc", {.ignore_case = true}, u"xABCx", true},
      {u"a.b", {}, u"a\nb", false},
      {u"a.b", {.dot_all = true}, u"a\nb", true},
  };
  for (const auto& c : cases) EXPECT_EQ(Regex(c.pattern, c.options).search(c.text), c.found);
}

TEST(Regex, PositionsAndGroupsCountUtf16Units) {
  const Regex regex(u"(x)(y)?(\U0001F600+)");
  // The emoji takes two units, so the match after it starts at unit 5.
  const auto all = regex.find_all(u"ax\U0001F600bx\U0001F600\U0001F600");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].span(), (RegexSpan{1, 4}));
  EXPECT_EQ(all[0].groups[2], (RegexSpan{-1, -1}));
  EXPECT_EQ(all[1].groups[3], (RegexSpan{6, 10}));
  EXPECT_EQ(regex.find(u"ax\U0001F600bx\U0001F600", 2)->span(), (RegexSpan{5, 8}));
  EXPECT_FALSE(regex.find(u"xy", 0));
  EXPECT_TRUE(Regex(u"a+").matches(u"aaa"));
  EXPECT_FALSE(Regex(u"a+").matches(u"aab"));
}

TEST(Regex, ReplacesByPatternAndByCallbackReusingOneMatcher) {
  const Regex digits(u"([0-9]+)");
  EXPECT_EQ(digits.replace_all(u"a1b22", u"<$1>"), u"a<1>b<22>");
  EXPECT_EQ(digits.replace_all(u"a1b22", u"\\$"), u"a$b$");
  EXPECT_EQ(digits.replace_all_with(u"a1b22",
                                    [](const base::RegexHit& hit, std::u16string& out) {
                                      out.append(static_cast<size_t>(hit.span(1).length()), u'#');
                                    }),
            u"a#b##");
  // An empty match steps on, so a scan always ends.
  EXPECT_EQ(Regex(u"x*").scan(u"abc", [](const base::RegexHit&) {}), 4);
  EXPECT_EQ(digits.replace_all(u"no digits", u"$1"), u"no digits");
}

TEST(Regex, ABadPatternAndARunawayMatchAreDifferentFailures) {
  EXPECT_EQ(kind_of([] { Regex(u"(a"); }), base::FailureKind::Argument);
  EXPECT_FALSE(Regex::try_compile(u"[z-a]"));
  EXPECT_EQ(kind_of([] { Regex(u"(a)").replace_all(u"a", u"$2"); }), base::FailureKind::Argument);
  const Regex runaway(u"(a+)+$", {.time_limit = 5});
  const std::u16string text = std::u16string(30, u'a') + u"!";
  EXPECT_EQ(kind_of([&] { runaway.search(text); }), base::FailureKind::Timeout);
  // The matcher stays usable after running out.
  EXPECT_TRUE(runaway.search(u"aaa"));
}

TEST(Regex, UnicodeSpaceIsWhatBackslashSMatches) {
  // Text code that skips the matcher for white space must agree with it on every code point.
  const base::Regex space(u"\\s");
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::u16string one;
    if (c < 0x10000) {
      one.push_back(static_cast<char16_t>(c));
    } else {
      one.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      one.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
    ASSERT_EQ(space.matches(one), base::is_unicode_space(c)) << "U+" << std::hex << uint32_t{c};
  }
  // A lone surrogate is kept as it is.
  const std::u16string lone(1, char16_t{0xD800});
  EXPECT_EQ(base::without_unicode_space(u" a\t\u3000b\u0085\v\U0001F600 " + lone + u"c\u2028"),
            u"ab\U0001F600" + lone + u"c");
}

}  // namespace
