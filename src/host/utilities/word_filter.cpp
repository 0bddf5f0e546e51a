/*
 * Keeps lists of compiled patterns and runs them over text to detect, mask, replace or mark hits.
 * The calls that name a list by type or key first resolve it, then mostly pass it to the building
 * blocks further down, which work on whatever list they are given. A run converts the text from
 * UTF-8 to UTF-16, takes it through the entries in list order with each_entry, and converts a
 * rewritten text back. The lists are shared static state that scripts can hold by reference, so
 * clearing one empties the object in place.
 */
#include "host/utilities/word_filter.h"

#include <unicode/coll.h>
#include <unicode/stsearch.h>
#include <unicode/tblcoll.h>
#include <unicode/unistr.h>

#include <limits>
#include <memory>

#include "base/failure.h"
#include "base/text.h"
#include "host/logging/d.h"

namespace VUSK::Utils {

// The two fixed lists are made up front, while another list is made with its first pattern that
// compiles. The label shows up in the timeout warning of each_entry.
ICUBinding::List ICUBinding::g_IcuMatchFilter = reflect::make<RegexFilterList>("match list");
ICUBinding::List ICUBinding::g_IcuReplaceFilter = reflect::make<RegexFilterList>("replace list");
std::map<int32_t, ICUBinding::List> ICUBinding::g_IcuOtherMatchFilters;

namespace {

using List = ICUBinding::List;
using Text = ICUBinding::Text;

// The patterns run over other players' text, so one that backtracks without end must not stall a
// frame: each match gets this much work (ICU's steps of roughly a millisecond) and is then skipped.
constexpr int32_t kMatchTimeLimit = 20;

// None stands for a null pattern as well as for one that does not compile, so callers have one
// case to test and may dereference the pattern once they hold a regex. The time limit is fixed
// here, at compile time, and goes with the regex into its entry.
std::optional<base::Regex> compiled(const Text& pattern) {
  if (!pattern) return std::nullopt;
  return base::Regex::try_compile(base::utf8_to_utf16(*pattern), {.time_limit = kMatchTimeLimit});
}

// Turns a missing list into a NullReference failure. The building blocks come here before they
// look at the text or pattern, so a missing list fails even when there would be nothing to do.
RegexFilterList& checked(const List& list) {
  if (list.none()) base::fail(base::FailureKind::NullReference, "the word filter was given no list");
  return *list;
}

std::u16string units_of(const Text& text) { return text ? base::utf8_to_utf16(*text) : std::u16string(); }

/// Runs `step` on each entry in list order until it gives true. A pattern that fails while matching
/// is skipped; one that runs out of time is logged once, without the text, since logs are uploaded.
template <class F>
bool each_entry(RegexFilterList& list, F&& step) {
  for (size_t i = 0; i < list.entries.size(); ++i) {
    auto& entry = list.entries[i];
    // The try sits inside the loop so that a failure costs only the one pattern and the rest still
    // run. Failures other than a timeout are skipped without a log line.
    try {
      if (step(entry)) return true;
    } catch (const base::Failure& failure) {
      // The flag lives in the entry and outlasts the call, so a slow pattern does not log again
      // for every text. The number logged is its position at that time, which shifts when earlier
      // entries are deleted.
      if (failure.kind() == base::FailureKind::Timeout && !entry.warned) {
        entry.warned = true;
        D::LogWarningFormat("The word filter skips pattern {0} of the {1}: it ran out of time",
                            {reflect::Value(static_cast<int64_t>(i)), reflect::Value(list.label)});
      }
    }
  }
  return false;
}

/// Every hit of every pattern, in list order on the text left by the one before, rewritten by
/// `write(hit units, out)`. False for an empty text.
template <class F>
bool rewrite(const Text& text, const List& list, std::string& result, F&& write) {
  // The list is checked before the text, and result is set even when false is returned.
  auto& entries = checked(list);
  result = text.value_or("");
  if (result.empty()) return false;
  std::u16string current = base::utf8_to_utf16(result), next;
  next.reserve(current.size());
  each_entry(entries, [&](RegexFilterList::Entry& entry) {
    // A scan that failed midway may have left half a text in here. Clearing drops it, and current
    // is still whole because it is swapped only after a complete scan.
    next.clear();
    int32_t last = 0;
    // The view points into current, which therefore must not change until the scan is over; the
    // output goes to next.
    const std::u16string_view view(current);
    const int32_t hits = entry.regex.scan(view, [&](const base::RegexHit& hit) {
      const base::RegexSpan span = hit.span();
      // Copies the stretch between the previous hit and this one. With "abcde" and a hit on units
      // 1 to 3, masking appends "a" and "**" here, and the tail "de" after the scan makes "a**de".
      next.append(view.substr(last, span.start - last));
      write(view.substr(span.start, span.length()), next);
      last = span.end;
    });
    // Without a hit next holds nothing, so current is kept as it is.
    if (hits > 0) {
      next.append(view.substr(last));
      current.swap(next);
    }
    // False keeps each_entry going, so that every pattern gets its turn on the text.
    return false;
  });
  result = base::utf16_to_utf8(current);
  return true;
}

bool valid_index(const RegexFilterList& list, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < list.entries.size();
}

/// The other list of a key, or none.
List other_list(int32_t key) {
  // Uses find, since operator[] would insert an empty reference for each key merely asked about.
  auto it = ICUBinding::g_IcuOtherMatchFilters.find(key);
  return it == ICUBinding::g_IcuOtherMatchFilters.end() ? List() : it->second;
}

/// The key of other list type `type`; none for one that no int32 key can name.
std::optional<int32_t> other_key(int32_t type) {
  // Worked out in 64 bits because the lowest types would overflow: type 3 gives key 1, but type
  // -2147483648 gives -2147483650, which is no int32. Keys 0 and -1 can be reached by key only, as
  // types 2 and 1 name the fixed lists and are handled before this.
  const int64_t key = int64_t{type} - 2;
  if (key < std::numeric_limits<int32_t>::min()) return std::nullopt;
  return static_cast<int32_t>(key);
}

/// The list of a type, or none for a missing other list.
List list_of_type(int32_t type) {
  if (type == 1) return ICUBinding::g_IcuMatchFilter;
  if (type == 2) return ICUBinding::g_IcuReplaceFilter;
  const auto key = other_key(type);
  return key ? other_list(*key) : List();
}

/// Appends to the other list of a key, making the list only when the pattern compiles.
bool add_other(int32_t key, const Text& pattern) {
  // Compiled before the map is touched, because operator[] below inserts the key and a bad pattern
  // must not leave an empty list behind.
  auto regex = compiled(pattern);
  if (!regex) return false;
  List& list = ICUBinding::g_IcuOtherMatchFilters[key];
  if (list.none()) list = reflect::make<RegexFilterList>("other list " + std::to_string(key));
  list->entries.push_back({std::move(*regex), *pattern});
  return true;
}

void empty_other_list(List& list) {
  if (!list.none()) list->entries.clear();  // scripts may still hold it
}

}  // namespace

// Filling the lists.

void ICUBinding::icu_add_matchregex(const Text& pattern) { add_regex_to_filter(pattern, g_IcuMatchFilter); }
void ICUBinding::icu_add_replaceregex(const Text& pattern) {
  add_regex_to_filter(pattern, g_IcuReplaceFilter);
}
void ICUBinding::icu_add_other_filters(int32_t key, const Text& pattern) { add_other(key, pattern); }

bool ICUBinding::icu_addFilterRegex(int32_t type, const Text& pattern, const reflect::Value&) {
  // Other types do not go through list_of_type, which gives none for a key without a list;
  // add_other makes that list instead.
  if (type == 1 || type == 2) return add_regex_to_filter(pattern, list_of_type(type));
  const auto key = other_key(type);
  return key && add_other(*key, pattern);
}

// An index out of range and a missing other list both give "".
std::string ICUBinding::icu_getFilterRegex(int32_t type, int32_t index) {
  std::string text;
  if (const List list = list_of_type(type); !list.none()) get_regex_in_filter(list, text, index);
  return text;
}

// Unlike adding, this never makes a list: a type whose other list is missing gives false.
bool ICUBinding::icu_updateFilterRegex(int32_t type, int32_t index, const Text& pattern,
                                       const reflect::Value&) {
  const List list = list_of_type(type);
  return !list.none() && update_regex_in_filter(list, index, pattern);
}

bool ICUBinding::icu_delFilterRegex(int32_t type, int32_t index, const reflect::Value&) {
  const List list = list_of_type(type);
  return !list.none() && del_regex_in_filter(list, index);
}

void ICUBinding::icu_clear_matchregex() { clear_regex_filter(g_IcuMatchFilter); }
void ICUBinding::icu_clear_replaceregex() { clear_regex_filter(g_IcuReplaceFilter); }

void ICUBinding::icu_clear_other_filters() {
  // Emptied first and then dropped from the map. A script that kept a reference sees an empty
  // list, and what it adds to that list later no longer affects the key, which gets a new list on
  // the next add.
  for (auto& [key, list] : g_IcuOtherMatchFilters) empty_other_list(list);
  g_IcuOtherMatchFilters.clear();
}

void ICUBinding::icu_clear_other_filters_at(int32_t key) {
  auto it = g_IcuOtherMatchFilters.find(key);
  if (it == g_IcuOtherMatchFilters.end()) return;
  empty_other_list(it->second);
  g_IcuOtherMatchFilters.erase(it);
}

// Running the lists.

bool ICUBinding::icu_ApplyMatchFilter(const Text& text) { return search_in_filters(text, g_IcuMatchFilter); }

bool ICUBinding::icu_ApplyMatchFilterAB(const Text& text) {
  // The replace list is searched only when the match list has no hit.
  return search_in_filters(text, g_IcuMatchFilter) || search_in_filters(text, g_IcuReplaceFilter);
}

bool ICUBinding::icu_MatchOtherFilterAt(int32_t key, const Text& text) {
  const List list = other_list(key);
  return !list.none() && search_in_filters(text, list);
}

std::string ICUBinding::icu_ApplyReplaceFilter(const Text& text) {
  std::string result;
  replace_in_filters_withlen(text, g_IcuReplaceFilter, result);
  return result;
}

std::string ICUBinding::icu_ApplyReplaceFilterAB(const Text& text) {
  std::string first, result;
  replace_in_filters_withlen(text, g_IcuMatchFilter, first);
  // The second pass reads the masked text, so a word the match list has turned into stars can no
  // longer be found by the replace list.
  replace_in_filters_withlen(first, g_IcuReplaceFilter, result);
  return result;
}

std::string ICUBinding::icu_ApplyOtherFilterAt(int32_t key, const Text& text) {
  const List list = other_list(key);
  // A missing list leaves the text as it is; a null text becomes "".
  if (list.none()) return text.value_or("");
  std::string result;
  replace_in_filters_withlen(text, list, result);
  return result;
}

std::string ICUBinding::icu_ApplyOtherFilterAt2(int32_t key, const Text& text, const Text& replacement) {
  const List list = other_list(key);
  if (list.none()) return text.value_or("");
  std::string result;
  replace_in_filters(text, list, replacement, result);
  return result;
}

// Measuring.

bool ICUBinding::icu_WStringFind(const Text& text, const Text& part) {
  // An empty part counts as not found.
  if (!text || !part || text->empty() || part->empty()) return false;
  // One collator for the thread: opening one reads the root rules.
  thread_local const std::unique_ptr<icu::RuleBasedCollator> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> root(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    // StringSearch takes a rule based collator, hence the cast. Ownership moves only after the
    // cast has succeeded; until then root still frees the object. A failure leaves a null collator
    // for the life of the thread, and each later search there answers false.
    auto* rules = U_SUCCESS(status) ? dynamic_cast<icu::RuleBasedCollator*>(root.get()) : nullptr;
    if (!rules) return std::unique_ptr<icu::RuleBasedCollator>();
    root.release();
    rules->setStrength(icu::Collator::TERTIARY);
    return std::unique_ptr<icu::RuleBasedCollator>(rules);
  }();
  if (!collator) return false;
  const std::u16string units = base::utf8_to_utf16(*text), wanted = base::utf8_to_utf16(*part);
  // These strings alias the buffers and do not copy them, so units and wanted must outlive the
  // search. The false says that the buffers are not declared to be NUL-terminated.
  const icu::UnicodeString haystack(false, units.data(), static_cast<int32_t>(units.size()));
  const icu::UnicodeString needle(false, wanted.data(), static_cast<int32_t>(wanted.size()));
  UErrorCode status = U_ZERO_ERROR;
  icu::StringSearch search(needle, haystack, collator.get(), nullptr, status);
  if (U_FAILURE(status)) return false;
  const int32_t at = search.first(status);
  return U_SUCCESS(status) && at != USEARCH_DONE;
}

// Counts UTF-16 units, so a character outside the basic plane, such as most emoji, counts 2. Null
// counts 0.
int32_t ICUBinding::icu_WStringLen(const Text& text) {
  return text ? static_cast<int32_t>(base::utf16_length(*text)) : 0;
}

// "aé" gives 1 + 2 = 3, and "a" with an emoji stored as a surrogate pair gives 1 + 2 + 2 = 5.
int32_t ICUBinding::icu_WStringLen2(const Text& text) {
  int32_t width = 0;
  for (const char16_t unit : units_of(text)) width += unit < 0x80 ? 1 : 2;
  return width;
}

// Building blocks.

bool ICUBinding::add_regex_to_filter(const Text& pattern, const List& list) {
  auto& entries = checked(list);
  auto regex = compiled(pattern);
  if (!regex) return false;
  // Duplicates are not looked for: a pattern added twice is kept and run twice.
  entries.entries.push_back({std::move(*regex), *pattern});
  return true;
}

void ICUBinding::clear_regex_filter(const List& list) { checked(list).entries.clear(); }

void ICUBinding::get_regex_in_filter(const List& list, std::string& text, int32_t index) {
  const auto& entries = checked(list);
  text = valid_index(entries, index) ? entries.entries[static_cast<size_t>(index)].text : std::string();
}

bool ICUBinding::del_regex_in_filter(const List& list, int32_t index) {
  auto& entries = checked(list);
  if (!valid_index(entries, index)) return false;
  // Later entries move down by one, so indexes a caller has noted beyond this one are out of date.
  entries.entries.erase(entries.entries.begin() + index);
  return true;
}

bool ICUBinding::del_regex_in_filter_content(const Text& pattern, const List& list) {
  auto& entries = checked(list).entries;
  if (!pattern) return false;
  bool removed = false;
  // Goes from the back, so that erasing an entry moves only those already looked at and no
  // neighbour is skipped.
  for (size_t i = entries.size(); i-- > 0;) {
    if (entries[i].text != *pattern) continue;
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
    removed = true;
  }
  return removed;
}

bool ICUBinding::update_regex_in_filter(const List& list, int32_t index, const Text& pattern) {
  auto& entries = checked(list);
  // An empty pattern is refused here, while the adding methods pass it on to the compiler.
  if (!pattern || pattern->empty() || !valid_index(entries, index)) return false;
  auto regex = compiled(pattern);
  if (!regex) return false;
  // Reached only with a compiled regex, so a bad pattern leaves the old entry in place. The whole
  // entry is replaced, which also resets warned and lets the new pattern log its own timeout.
  entries.entries[static_cast<size_t>(index)] = {std::move(*regex), *pattern};
  return true;
}

bool ICUBinding::search_in_filters(const Text& text, const List& list) {
  auto& entries = checked(list);
  if (!text || text->empty()) return false;
  const std::u16string units = base::utf8_to_utf16(*text);
  // The step returns the search result, so the run ends at the first pattern that hits.
  return each_entry(entries, [&](RegexFilterList::Entry& entry) { return entry.regex.search(units); });
}

bool ICUBinding::replace_in_filters(const Text& text, const List& list, const Text& replacement,
                                    std::string& result) {
  auto& entries = checked(list);
  result = text.value_or("");
  if (result.empty()) return false;
  std::u16string current = base::utf8_to_utf16(result);
  // A null replacement becomes an empty one, which deletes the hits.
  const std::u16string with = units_of(replacement);
  each_entry(entries, [&](RegexFilterList::Entry& entry) {
    // The assignment happens only when replace_all returns, so a failing pattern leaves the text
    // as the patterns before it made it.
    current = entry.regex.replace_all(current, with);  // a bad replacement fails and skips the pattern
    return false;
  });
  result = base::utf16_to_utf8(current);
  return true;
}

bool ICUBinding::replace_in_filters_withlen(const Text& text, const List& list, std::string& result) {
  // One star for each 16-bit unit of the hit keeps the UTF-16 length of the text: a hit of three
  // units becomes "***".
  return rewrite(text, list, result,
                 [](std::u16string_view hit, std::u16string& out) { out.append(hit.size(), u'*'); });
}

bool ICUBinding::mark_in_filters_withlen(const Text& text, const Text& mark, const List& list,
                                         std::string& result) {
  // The closing bracket has to come from the mark: a hit "bad" with the mark "]" becomes " [bad]".
  // Later patterns run over the marked text and can match the added characters too.
  const std::u16string after = units_of(mark);
  return rewrite(text, list, result, [&](std::u16string_view hit, std::u16string& out) {
    out.append(u" [").append(hit).append(after);
  });
}

std::string ICUBinding::MarkAsStar(const Text& match) {
  return std::string(match ? base::utf16_length(*match) : 0, '*');
}

}  // namespace VUSK::Utils

// No members are registered, so through this binding a list is a handle to pass to the methods of
// ICUBinding.
VUSK_CLASS(VUSK::Utils::RegexFilterList, reflect::Object) {}

// The strings are the names under which the members are registered, so they have to stay even if a
// C++ member is renamed.
VUSK_CLASS(VUSK::Utils::ICUBinding, void) {
  type.static_field("g_IcuMatchFilter", &Self::g_IcuMatchFilter);
  type.static_field("g_IcuReplaceFilter", &Self::g_IcuReplaceFilter);
  type.static_field("g_IcuOtherMatchFilters", &Self::g_IcuOtherMatchFilters);
  type.method("icu_add_matchregex", &Self::icu_add_matchregex);
  type.method("icu_add_replaceregex", &Self::icu_add_replaceregex);
  type.method("icu_add_other_filters", &Self::icu_add_other_filters);
  type.method("icu_addFilterRegex", &Self::icu_addFilterRegex);
  type.method("icu_getFilterRegex", &Self::icu_getFilterRegex);
  type.method("icu_updateFilterRegex", &Self::icu_updateFilterRegex);
  type.method("icu_delFilterRegex", &Self::icu_delFilterRegex);
  type.method("icu_clear_matchregex", &Self::icu_clear_matchregex);
  type.method("icu_clear_replaceregex", &Self::icu_clear_replaceregex);
  type.method("icu_clear_other_filters", &Self::icu_clear_other_filters);
  type.method("icu_clear_other_filters_at", &Self::icu_clear_other_filters_at);
  type.method("icu_ApplyMatchFilter", &Self::icu_ApplyMatchFilter);
  type.method("icu_ApplyMatchFilterAB", &Self::icu_ApplyMatchFilterAB);
  type.method("icu_MatchOtherFilterAt", &Self::icu_MatchOtherFilterAt);
  type.method("icu_ApplyReplaceFilter", &Self::icu_ApplyReplaceFilter);
  type.method("icu_ApplyReplaceFilterAB", &Self::icu_ApplyReplaceFilterAB);
  type.method("icu_ApplyOtherFilterAt", &Self::icu_ApplyOtherFilterAt);
  type.method("icu_ApplyOtherFilterAt2", &Self::icu_ApplyOtherFilterAt2);
  type.method("icu_WStringFind", &Self::icu_WStringFind);
  type.method("icu_WStringLen", &Self::icu_WStringLen);
  type.method("icu_WStringLen2", &Self::icu_WStringLen2);
  type.method("add_regex_to_filter", &Self::add_regex_to_filter);
  type.method("clear_regex_filter", &Self::clear_regex_filter);
  type.method("get_regex_in_filter", &Self::get_regex_in_filter);
  type.method("del_regex_in_filter", &Self::del_regex_in_filter);
  type.method("del_regex_in_filter_content", &Self::del_regex_in_filter_content);
  type.method("update_regex_in_filter", &Self::update_regex_in_filter);
  type.method("search_in_filters", &Self::search_in_filters);
  type.method("replace_in_filters", &Self::replace_in_filters);
  type.method("replace_in_filters_withlen", &Self::replace_in_filters_withlen);
  type.method("mark_in_filters_withlen", &Self::mark_in_filters_withlen);
  type.method("MarkAsStar", &Self::MarkAsStar);
}
