// The word filter as scripts drive it through the bridge: filling the lists by type, matching,
// masking and replacing, the measures, and a runaway pattern that must not stall the frames.
#include "host/utilities/word_filter.h"

#include "facade_fixture.h"

namespace {

using VUSK::Utils::ICUBinding;

// The pattern lists sit behind static functions rather than in the fixture, so the destructor
// empties all three kinds. Otherwise a test's patterns could still match in the next one. F has to
// be set after start(), and every script below relies on it.
struct WordFilter : facade_test::Facade {
  WordFilter() {
    start();
    run("F = Host.VUSK.Utils.ICUBinding");
  }
  ~WordFilter() override {
    ICUBinding::icu_clear_matchregex();
    ICUBinding::icu_clear_replaceregex();
    ICUBinding::icu_clear_other_filters();
  }
  // Only the first result is looked at. A call whose text comes second needs select(2, ...) in the
  // expression, as some cases below do.
  std::string text(const std::string& expression) { return run("return " + expression).at(0).as_text(); }
  bool truth(const std::string& expression) { return run("return " + expression).at(0).as_bool(); }
  /// The filter's own log lines; none may show what was said.
  std::vector<std::string> filter_lines(const std::string& said) {
    // Every log entry is checked for the spoken text, whoever wrote it, but only entries that
    // mention the word filter are returned.
    std::vector<std::string> lines;
    for (const auto& e : log.entries()) {
      EXPECT_EQ(e.text.find(said), std::string::npos) << e.text;
      if (e.text.find("word filter") != std::string::npos) lines.push_back(e.text);
    }
    return lines;
  }
};

TEST_F(WordFilter, ARunawayPatternIsSkippedAndLoggedOnceWithoutTheTextWhileFramesGoOn) {
  // Taken after start-up, so lines logged by then don't count towards the single line expected
  // below.
  const size_t logged_before = log.entries().size();
  // A run of 30 letters can be split into groups for (a+)+ in 2^29 ways, about 537 million, and
  // the closing "!" makes each of them fail at $. The script's variables are globals because later
  // run calls read them.
  run(R"(
    F.icu_add_matchregex("(a+)+$")
    F.icu_add_matchregex("zz")
    said = string.rep("a", 30) .. "!"
    hits, steps = {}, 0
    UI = Host.VUSK.UI.UIManager
    UI.instance:StartCoroutine(bridge.step(function()
      for i = 1, 3 do
        hits[i] = F.icu_ApplyMatchFilter(said)
        masked = F.icu_ApplyReplaceFilterAB(said)
        steps = steps + 1
        coroutine.yield()
      end
    end))
  )");
  // Each of the three rounds ends in a yield, so four frames are enough. A coroutine that died on
  // the pattern would leave steps below 3.
  frames(4);
  EXPECT_EQ(run("return steps").at(0).as_int(), 3);
  EXPECT_FALSE(truth("hits[1] or hits[2] or hits[3]"));
  // Nothing is masked: the first pattern is skipped and "zz" does not occur in the text.
  EXPECT_EQ(text("masked"), std::string(30, 'a') + "!");
  // The pattern after the runaway one still runs.
  EXPECT_TRUE(truth("F.icu_ApplyMatchFilter(said .. 'zz')"));
  // Four letters are searched for instead of the whole text, so a shortened quotation fails as
  // well.
  const auto lines = filter_lines("aaaa");
  ASSERT_EQ(lines.size(), 1u);
  // Seven calls have gone through the match list by now, three matches and three maskings in the
  // coroutine and one match after it, yet the log has grown by one line.
  EXPECT_EQ(log.entries().size(), logged_before + 1);
  EXPECT_NE(lines[0].find("pattern 0 of the match list"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].find("aaa"), std::string::npos) << lines[0];
}

TEST_F(WordFilter, MaskingReplacingAndMarkingWorkPatternByPatternOnTheResult) {
  struct Case {
    const char* lists;  // script that fills the lists
    const char* expression;
    std::string expected;
  };
  // One star stands for one UTF-16 unit, so U+1F600 becomes two and U+4E2D one. In the two-pattern
  // case 'abcbd' first becomes 'a*c*d', then the second pattern turns '*c' into '**', giving
  // 'a***d'. Its four backslashes shrink to one by the time the regex is read: C++ halves them,
  // then Lua.
  const Case cases[] = {
      {"F.icu_add_replaceregex('b')", "F.icu_ApplyReplaceFilter('abc')", "a*c"},
      {"F.icu_add_replaceregex('b')", "F.icu_ApplyReplaceFilter('')", ""},
      // The second pattern sees the stars of the first.
      {"F.icu_add_replaceregex('b') F.icu_add_replaceregex('\\\\*c')", "F.icu_ApplyReplaceFilter('abcbd')",
       "a***d"},
      {"F.icu_add_replaceregex('(') F.icu_add_replaceregex('b+')", "F.icu_ApplyReplaceFilter('abbc')",
       "a**c"},
      {"F.icu_add_replaceregex('\\u{1F600}')", "F.icu_ApplyReplaceFilter('a\\u{1F600}b')", "a**b"},
      {"F.icu_add_replaceregex('\u4E2D')", "F.icu_ApplyReplaceFilter('\u4E2D\u6587')", "*\u6587"},
      {"F.icu_add_matchregex('a') F.icu_add_replaceregex('b')", "F.icu_ApplyReplaceFilterAB('abc')", "**c"},
      {"F.icu_add_other_filters(4, 'c')", "F.icu_ApplyOtherFilterAt(4, 'abc')", "ab*"},
      {"F.icu_add_other_filters(4, 'c')", "F.icu_ApplyOtherFilterAt(5, 'abc')", "abc"},
      {"F.icu_add_other_filters(4, '(b+)')", "F.icu_ApplyOtherFilterAt2(4, 'abbcb', '<$1>')", "a<bb>c<b>"},
      {"F.icu_add_other_filters(4, '(b+)')", "F.icu_ApplyOtherFilterAt2(7, 'abc', '<$1>')", "abc"},
      // A replacement naming a missing group fails the pattern, which is skipped.
      {"F.icu_add_other_filters(4, 'b') F.icu_add_other_filters(4, 'c')",
       "F.icu_ApplyOtherFilterAt2(4, 'abc', '$1')", "abc"},
      {"F.icu_add_replaceregex('b+')",
       "select(2, F.mark_in_filters_withlen('abbc', ']', F.g_IcuReplaceFilter))", "a [bb]c"},
      {"F.icu_add_replaceregex('b')", "select(2, F.replace_in_filters('abc', F.g_IcuReplaceFilter, '-'))",
       "a-c"},
      {"", "F.MarkAsStar('x\\u{1F600}')", "***"},
  };
  for (const auto& c : cases) {
    run(c.lists);
    EXPECT_EQ(text(c.expression), c.expected) << c.lists << " / " << c.expression;
    // Each case must start from empty lists, or the patterns of earlier rows would mask its text
    // too.
    run("F.icu_clear_matchregex() F.icu_clear_replaceregex() F.icu_clear_other_filters()");
  }
  // An empty text is handed back, and reported as not masked.
  run("F.icu_add_replaceregex('b')");
  // The whole result list is compared, because these calls return a flag first and the text
  // second.
  EXPECT_EQ(run("return F.replace_in_filters_withlen('', F.g_IcuReplaceFilter)"),
            (reflect::ValueList{reflect::Value(false), reflect::Value("")}));
  EXPECT_EQ(run("return F.replace_in_filters_withlen('b', F.g_IcuReplaceFilter)"),
            (reflect::ValueList{reflect::Value(true), reflect::Value("*")}));
}

TEST_F(WordFilter, ListsAreAddressedByTypeAndFailSafelyOnBadIndicesAndPatterns) {
  // An invalid pattern makes no other list; a valid one does.
  EXPECT_FALSE(truth("F.icu_addFilterRegex(3, '(', false)"));
  // Type 3 is index 1 of the other lists, while type 1 addresses the match list.
  // icu_add_other_filters below takes the index itself.
  EXPECT_TRUE(truth("F.g_IcuOtherMatchFilters[1] == nil"));
  EXPECT_TRUE(truth("F.icu_addFilterRegex(3, 'x+', false)"));
  EXPECT_TRUE(truth("F.g_IcuOtherMatchFilters[1] ~= nil"));
  EXPECT_TRUE(truth("F.icu_MatchOtherFilterAt(1, 'axx')"));
  // The rejected '[' must not take up a place in the match list either, since 'one' is expected at
  // index 0 next.
  run("F.icu_add_other_filters(9, '[') F.icu_add_matchregex('[')");
  EXPECT_TRUE(truth("F.g_IcuOtherMatchFilters[9] == nil"));

  run("F.icu_addFilterRegex(1, 'one', false) F.icu_addFilterRegex(1, 'two', false)");
  struct Case {
    const char* expression;
    std::string expected;
  };
  // Reading never raises an error: a negative or too large index, a list that does not exist and
  // an extreme type all give an empty text.
  const Case reads[] = {
      {"F.icu_getFilterRegex(1, 0)", "one"},        {"F.icu_getFilterRegex(1, 1)", "two"},
      {"F.icu_getFilterRegex(1, -1)", ""},          {"F.icu_getFilterRegex(1, 2)", ""},
      {"F.icu_getFilterRegex(3, 0)", "x+"},         {"F.icu_getFilterRegex(8, 0)", ""},
      {"F.icu_getFilterRegex(-2147483647, 0)", ""}, {"F.get_regex_in_filter(F.g_IcuMatchFilter, 1)", "two"},
  };
  for (const auto& c : reads) EXPECT_EQ(text(c.expression), c.expected) << c.expression;

  // The rows run in order on the same lists. Only the 'th?ree' row may change anything, so the
  // match list ends as 'one', 'th?ree', which the checks below build on.
  const Case changes[] = {
      {"F.icu_updateFilterRegex(1, 1, '', false)", "false"},
      {"F.icu_updateFilterRegex(1, 2, 'x', false)", "false"},
      {"F.icu_updateFilterRegex(1, 1, '(', false)", "false"},
      {"F.icu_updateFilterRegex(8, 0, 'x', false)", "false"},
      {"F.icu_updateFilterRegex(1, 1, 'th?ree', false)", "true"},
      {"F.icu_delFilterRegex(1, 5, false)", "false"},
      {"F.icu_delFilterRegex(8, 0, false)", "false"},
      {"F.icu_addFilterRegex(-2147483647, 'x', false)", "false"},
  };
  // With tostring a nil result reads "nil" and cannot pass for false.
  for (const auto& c : changes)
    EXPECT_EQ(run("return tostring(" + std::string(c.expression) + ")").at(0).as_text(), c.expected)
        << c.expression;
  // 'tree' matches because the h is optional. 'two' no longer does, which shows that the update
  // replaced the old pattern.
  EXPECT_TRUE(truth("F.icu_ApplyMatchFilter('a tree')"));
  EXPECT_FALSE(truth("F.icu_ApplyMatchFilter('a two')"));
  EXPECT_TRUE(truth("F.icu_delFilterRegex(1, 0, false)"));
  // Deleting index 0 moves the later patterns down by one.
  EXPECT_EQ(text("F.icu_getFilterRegex(1, 0)"), "th?ree");

  // Deleting by content removes every copy.
  run("local m = F.g_IcuMatchFilter F.add_regex_to_filter('q', m) F.add_regex_to_filter('th?ree', m)");
  // The list now holds 'th?ree', 'q', 'th?ree'. The first call leaves just 'q', so the second
  // finds nothing to delete and returns false.
  EXPECT_TRUE(truth("F.del_regex_in_filter_content('th?ree', F.g_IcuMatchFilter)"));
  EXPECT_FALSE(truth("F.del_regex_in_filter_content('th?ree', F.g_IcuMatchFilter)"));
  EXPECT_EQ(text("F.icu_getFilterRegex(1, 0)"), "q");
  EXPECT_EQ(text("F.icu_getFilterRegex(1, 1)"), "");

  // Clearing the other lists empties a list a script still holds.
  run("held = F.g_IcuOtherMatchFilters[1] F.icu_clear_other_filters()");
  // The held list contained 'x+', which would match 'xx' had the clearing merely dropped the table
  // entry.
  EXPECT_FALSE(truth("F.search_in_filters('xx', held)"));
  EXPECT_TRUE(truth("F.g_IcuOtherMatchFilters[1] == nil"));
  // Index 99 was never filled, and clearing it must do nothing. Clearing index 2 must leave the
  // same pattern at index 3 alone.
  run("F.icu_add_other_filters(2, 'k') F.icu_add_other_filters(3, 'k') F.icu_clear_other_filters_at(2) "
      "F.icu_clear_other_filters_at(99)");
  EXPECT_FALSE(truth("F.icu_MatchOtherFilterAt(2, 'k')"));
  EXPECT_TRUE(truth("F.icu_MatchOtherFilterAt(3, 'k')"));
}

TEST_F(WordFilter, MatchingAndMeasuring) {
  // Only the replace list is filled, so the plain match finds nothing while the AB form, which
  // looks at both lists, does.
  run("F.icu_add_replaceregex('bad')");
  struct Case {
    const char* expression;
    bool expected;
  };
  const Case cases[] = {
      {"F.icu_ApplyMatchFilter('so bad')", false},
      {"F.icu_ApplyMatchFilterAB('so bad')", true},
      {"F.icu_ApplyMatchFilterAB('so good')", false},
      {"F.search_in_filters('', F.g_IcuReplaceFilter)", false},
      {"F.icu_MatchOtherFilterAt(6, 'bad')", false},
      {"F.icu_WStringFind('Hello world', 'o w')", true},
      {"F.icu_WStringFind('Hello world', 'hello')", false},  // case counts at tertiary strength
      {"F.icu_WStringFind('caf\u00E9', 'cafe')", false},
      {"F.icu_WStringFind('cafe\u0301 au lait', 'caf\u00E9')", true},  // canonically equal
      {"F.icu_WStringFind('abc', '')", false},
      {"F.icu_WStringFind(nil, 'a')", false},
      {"F.icu_WStringFind('abc', nil)", false},
  };
  for (const auto& c : cases) EXPECT_EQ(truth(c.expression), c.expected) << c.expression;
  // The expected widths count one for an ASCII character and two for each other UTF-16 unit: 1 + 2
  // for the first text, 4 for the surrogate pair. The plain length counts units, and nil has
  // length 0.
  EXPECT_EQ(run("return F.icu_WStringLen('a\u4E2D'), F.icu_WStringLen2('a\u4E2D'), "
                "F.icu_WStringLen2('\\u{1F600}'), "
                "F.icu_WStringLen2('\u00E9'), F.icu_WStringLen(nil)"),
            (reflect::ValueList{reflect::Value(2), reflect::Value(3), reflect::Value(4), reflect::Value(2),
                                reflect::Value(0)}));
}

}  // namespace
