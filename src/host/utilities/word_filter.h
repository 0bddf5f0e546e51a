#pragma once
// The word filter the scripts fill and run over chat and names: a match list that rejects a text,
// a replace list whose hits are masked with "*", and further lists under integer keys. Texts are
// UTF-8 on the way in and out; positions and lengths count 16-bit units.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/regex.h"
#include "reflect/builder.h"
#include "reflect/object.h"
#include "reflect/value.h"

namespace VUSK::Utils {

/// One list of compiled patterns, handed to scripts by reference.
class RegexFilterList : public reflect::Object {
 public:
  struct Entry {
    base::Regex regex;
    std::string text;     ///< the pattern as it was added
    bool warned = false;  ///< its running out of time has been logged
  };
  /// `label` names the list in log lines.
  explicit RegexFilterList(std::string label) : label(std::move(label)) {}

  std::string label;
  std::vector<Entry> entries;
};

/// Static; main thread only.
class ICUBinding {
 public:
  using Text = std::optional<std::string>;
  using List = reflect::Ref<RegexFilterList>;

  static List g_IcuMatchFilter;    ///< list type 1
  static List g_IcuReplaceFilter;  ///< list type 2
  /// Other list k is list type k + 2.
  static std::map<int32_t, List> g_IcuOtherMatchFilters;

  // Filling the lists; an invalid pattern is dropped silently.
  static void icu_add_matchregex(const Text& pattern);
  static void icu_add_replaceregex(const Text& pattern);
  /// A key without a list gets one only when the pattern compiles.
  static void icu_add_other_filters(int32_t key, const Text& pattern);
  // By list type; the flags are not used.
  static bool icu_addFilterRegex(int32_t type, const Text& pattern, const reflect::Value& flag);
  static std::string icu_getFilterRegex(int32_t type, int32_t index);
  static bool icu_updateFilterRegex(int32_t type, int32_t index, const Text& pattern,
                                    const reflect::Value& flag);
  static bool icu_delFilterRegex(int32_t type, int32_t index, const reflect::Value& flag);
  static void icu_clear_matchregex();
  static void icu_clear_replaceregex();
  static void icu_clear_other_filters();
  static void icu_clear_other_filters_at(int32_t key);

  // Running the lists.
  static bool icu_ApplyMatchFilter(const Text& text);
  /// The match list, or failing that the replace list.
  static bool icu_ApplyMatchFilterAB(const Text& text);
  static bool icu_MatchOtherFilterAt(int32_t key, const Text& text);
  static std::string icu_ApplyReplaceFilter(const Text& text);
  /// Masked by the match list, then by the replace list.
  static std::string icu_ApplyReplaceFilterAB(const Text& text);
  static std::string icu_ApplyOtherFilterAt(int32_t key, const Text& text);
  /// Hits replaced by `replacement`, in which $n stands for group n.
  static std::string icu_ApplyOtherFilterAt2(int32_t key, const Text& text, const Text& replacement);

  // Measuring.
  /// Whether `part` occurs in `text` under the root collation at tertiary strength.
  static bool icu_WStringFind(const Text& text, const Text& part);
  static int32_t icu_WStringLen(const Text& text);
  /// Every 16-bit unit outside ASCII counts 2, each half of a surrogate pair too.
  static int32_t icu_WStringLen2(const Text& text);

  // Building blocks on a given list.
  static bool add_regex_to_filter(const Text& pattern, const List& list);
  static void clear_regex_filter(const List& list);
  /// "" for an index out of range.
  static void get_regex_in_filter(const List& list, std::string& text, int32_t index);
  static bool del_regex_in_filter(const List& list, int32_t index);
  /// Removes every entry whose pattern text equals `pattern`.
  static bool del_regex_in_filter_content(const Text& pattern, const List& list);
  static bool update_regex_in_filter(const List& list, int32_t index, const Text& pattern);
  static bool search_in_filters(const Text& text, const List& list);
  static bool replace_in_filters(const Text& text, const List& list, const Text& replacement,
                                 std::string& result);
  static bool replace_in_filters_withlen(const Text& text, const List& list, std::string& result);
  /// Each hit becomes " [" + hit + `mark`.
  static bool mark_in_filters_withlen(const Text& text, const Text& mark, const List& list,
                                      std::string& result);
  /// One "*" for each 16-bit unit.
  static std::string MarkAsStar(const Text& match);
};

}  // namespace VUSK::Utils
