#include "base/regex.h"

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

#include "base/failure.h"

namespace base {
namespace {

icu::UnicodeString to_unicode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::unique_ptr<icu::RegexMatcher> matcher(std::string_view pattern, const icu::UnicodeString& input) {
  UErrorCode status = U_ZERO_ERROR;
  auto m = std::make_unique<icu::RegexMatcher>(to_unicode(pattern), input, 0, status);
  if (U_FAILURE(status))
    fail(FailureKind::Argument, "bad regular expression '{}': {}", pattern, u_errorName(status));
  return m;
}

}  // namespace

std::string regex_replace_all(std::string_view text, std::string_view pattern, std::string_view replacement) {
  const icu::UnicodeString input = to_unicode(text);
  auto m = matcher(pattern, input);
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString out = m->replaceAll(to_unicode(replacement), status);
  if (U_FAILURE(status))
    fail(FailureKind::Argument, "bad replacement '{}': {}", replacement, u_errorName(status));
  std::string result;
  out.toUTF8String(result);
  return result;
}

bool regex_matches(std::string_view text, std::string_view pattern) {
  const icu::UnicodeString input = to_unicode(text);
  auto m = matcher(pattern, input);
  UErrorCode status = U_ZERO_ERROR;
  const bool found = m->matches(status);
  if (U_FAILURE(status))
    fail(FailureKind::Argument, "regular expression '{}' failed: {}", pattern, u_errorName(status));
  return found;
}

bool is_decimal_digit(char32_t code_point) {
  return u_charType(static_cast<UChar32>(code_point)) == U_DECIMAL_DIGIT_NUMBER;
}

}  // namespace base
