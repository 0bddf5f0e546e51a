/*
 * Runs ICU regular expressions over UTF-16 text. The constructor compiles the pattern and makes
 * one matcher, which the matching methods point at their text through aim() before they read
 * results as spans of 16-bit units. The text is aliased, so it must stay alive and unchanged while
 * a call runs. The matching methods are const yet move that shared matcher, so starting another
 * match on the same object discards the position of the one in progress. ICU reports errors
 * through status codes, which check_match() and the callers turn into failures.
 */
#include "base/regex.h"

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "base/failure.h"
#include "base/text.h"

namespace base {

// The matcher keeps referring to both the compiled pattern and `input`. Holding all three behind
// one pointer keeps their addresses fixed when a Regex is moved.
struct Regex::State {
  std::unique_ptr<icu::RegexPattern> compiled;
  std::unique_ptr<icu::RegexMatcher> matcher;  // reset onto each text, so it is made only once
  icu::UnicodeString input;                    // aliases the text being matched
};

namespace {

const icu::RegexMatcher& of(const void* matcher) { return *static_cast<const icu::RegexMatcher*>(matcher); }

std::string utf8_of(std::u16string_view text) { return utf16_to_utf8(text); }

std::unique_ptr<icu::RegexPattern> compile(std::u16string_view pattern, const RegexOptions& options,
                                           UErrorCode& status) {
  uint32_t flags = 0;
  if (options.ignore_case) flags |= UREGEX_CASE_INSENSITIVE;
  if (options.dot_all) flags |= UREGEX_DOTALL;
  // The `false` says that the text need not end in a zero, which a view does not promise; the
  // constructor aliases the characters instead of copying them.
  const icu::UnicodeString source(false, pattern.data(), static_cast<int32_t>(pattern.size()));
  UParseError where{};
  return std::unique_ptr<icu::RegexPattern>(icu::RegexPattern::compile(source, flags, where, status));
}

/// Turns a matching error into the failure callers tell apart.
void check_match(UErrorCode status, const std::u16string& pattern) {
  // ICU's find and match calls also give false on an error, so callers must come here before they
  // take false as "no match".
  if (U_SUCCESS(status)) return;
  if (status == U_REGEX_TIME_OUT)
    fail(FailureKind::Timeout, "regular expression '{}' ran out of time", utf8_of(pattern));
  fail(FailureKind::General, "regular expression '{}' failed: {}", utf8_of(pattern), u_errorName(status));
}

}  // namespace

RegexSpan RegexHit::span(int32_t group) const {
  UErrorCode status = U_ZERO_ERROR;
  const auto& m = of(matcher_);
  // ICU gives -1 for both ends of a group that took no part, which is no error; only a group
  // number outside the pattern sets the status.
  const RegexSpan span{static_cast<int32_t>(m.start64(group, status)),
                       static_cast<int32_t>(m.end64(group, status))};
  if (U_FAILURE(status)) fail(FailureKind::IndexOutOfRange, "no group {} in the match", group);
  return span;
}

int32_t RegexHit::group_count() const { return of(matcher_).groupCount(); }

Regex::Regex(std::u16string_view pattern, RegexOptions options)
    : pattern_(pattern), options_(options), state_(std::make_unique<State>()) {
  UErrorCode status = U_ZERO_ERROR;
  state_->compiled = compile(pattern, options, status);
  if (U_FAILURE(status))
    fail(FailureKind::Argument, "bad regular expression '{}': {}", utf8_of(pattern), u_errorName(status));
  state_->matcher.reset(state_->compiled->matcher(status));
  if (U_FAILURE(status))
    fail(FailureKind::Argument, "bad regular expression '{}': {}", utf8_of(pattern), u_errorName(status));
  if (options.time_limit > 0) state_->matcher->setTimeLimit(options.time_limit, status);
}

Regex Regex::from_utf8(std::string_view pattern, RegexOptions options) {
  // The temporary UTF-16 text lives until the constructor returns, and `pattern_` keeps its own
  // copy. Invalid UTF-8 bytes reach the pattern as U+FFFD.
  return Regex(utf8_to_utf16(pattern), options);
}

std::optional<Regex> Regex::try_compile(std::u16string_view pattern, RegexOptions options) {
  try {
    return Regex(pattern, options);
  } catch (const Failure&) {
    return std::nullopt;
  }
}

// The moves and the destructor are defaulted here because unique_ptr needs the complete State to
// delete it, and the header only declares that type.
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;
Regex::~Regex() = default;

namespace {

/// Points the matcher at the text without copying it.
icu::RegexMatcher& aim(icu::RegexMatcher& matcher, icu::UnicodeString& input, std::u16string_view text) {
  // setTo() makes `input` an alias of the caller's characters. reset() then drops the previous
  // position and region, so the next find() begins at the start of this text.
  input.setTo(false, text.data(), static_cast<int32_t>(text.size()));
  matcher.reset(input);
  return matcher;
}

RegexMatch copy_of(const icu::RegexMatcher& m) {
  RegexMatch match;
  UErrorCode status = U_ZERO_ERROR;
  // groupCount() leaves out group 0, hence the `<=`: a pattern with two groups gives three spans,
  // the whole match first.
  for (int32_t g = 0; g <= m.groupCount(); ++g)
    match.groups.push_back(
        {static_cast<int32_t>(m.start64(g, status)), static_cast<int32_t>(m.end64(g, status))});
  return match;
}

}  // namespace

bool Regex::search(std::u16string_view text) const {
  auto& m = aim(*state_->matcher, state_->input, text);
  UErrorCode status = U_ZERO_ERROR;
  const bool found = m.find(0, status);
  check_match(status, pattern_);
  return found;
}

bool Regex::matches(std::u16string_view text) const {
  auto& m = aim(*state_->matcher, state_->input, text);
  UErrorCode status = U_ZERO_ERROR;
  const bool found = m.matches(status);
  check_match(status, pattern_);
  return found;
}

std::optional<RegexMatch> Regex::find(std::u16string_view text, int32_t from) const {
  // A start equal to the length is allowed, since an empty match can stand at the very end.
  if (from < 0 || from > static_cast<int32_t>(text.size()))
    fail(FailureKind::IndexOutOfRange, "start {} is outside a text of {} units", from, text.size());
  auto& m = aim(*state_->matcher, state_->input, text);
  UErrorCode status = U_ZERO_ERROR;
  const bool found = m.find(from, status);
  check_match(status, pattern_);
  if (!found) return std::nullopt;
  return copy_of(m);
}

std::vector<RegexMatch> Regex::find_all(std::u16string_view text) const {
  std::vector<RegexMatch> all;
  // The hit is not needed, because it reads the same matcher that copy_of() takes its spans from.
  scan(text, [&](const RegexHit&) { all.push_back(copy_of(*state_->matcher)); });
  return all;
}

// One hit object serves the whole scan and shows whatever the matcher holds now, so its spans must
// be read during the visit. The visitor must not match with the same Regex, which would re-aim the
// matcher in mid-scan. For \d+ over "a12b3" the visits see {1, 3} and {4, 5}, and the result is 2.
int32_t Regex::scan_each(std::u16string_view text, Visit visit, void* context) const {
  auto& m = aim(*state_->matcher, state_->input, text);
  int32_t count = 0;
  const RegexHit hit(&m);
  for (;;) {
    UErrorCode status = U_ZERO_ERROR;
    // find() without a start steps past an empty match itself, so the scan always ends.
    const bool found = m.find(status);
    check_match(status, pattern_);
    if (!found) break;
    ++count;
    visit(context, hit);
  }
  return count;
}

std::u16string Regex::replace_all(std::u16string_view text, std::u16string_view replacement) const {
  auto& m = aim(*state_->matcher, state_->input, text);
  const icu::UnicodeString with(false, replacement.data(), static_cast<int32_t>(replacement.size()));
  icu::UnicodeString out;
  for (;;) {
    UErrorCode status = U_ZERO_ERROR;
    const bool found = m.find(status);
    check_match(status, pattern_);
    if (!found) break;
    // Appends the text between the previous match and this one, then the expanded replacement.
    // With (\d) and "<$1>", "a1b2" grows as "a<1>" and then "a<1>b<2>"; appendTail() adds what
    // follows the last match, or the whole text when nothing matched.
    m.appendReplacement(out, with, status);
    if (U_FAILURE(status))
      fail(FailureKind::Argument, "bad replacement '{}': {}", utf8_of(replacement), u_errorName(status));
  }
  m.appendTail(out);
  return std::u16string(out.getBuffer(), static_cast<size_t>(out.length()));
}

bool is_decimal_digit(char32_t code_point) {
  // Decided by category, not numeric value: U+0665, an Arabic-Indic digit, counts, while the
  // superscript U+00B2 does not.
  return u_charType(static_cast<UChar32>(code_point)) == U_DECIMAL_DIGIT_NUMBER;
}

}  // namespace base
