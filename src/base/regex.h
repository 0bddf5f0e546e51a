#pragma once
// Regular expressions compiled once and matched many times over UTF-16 text. Positions, lengths
// and groups count 16-bit units. A bad pattern fails with Argument when compiled; a match that runs
// past the time limit fails with Timeout, and one that fails otherwise with General.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace base {

struct RegexOptions {
  bool ignore_case = false;
  bool dot_all = false;  ///< "." also matches line ends
  /// Work allowed to one match, in the matcher's steps of roughly a millisecond; 0 for none.
  int32_t time_limit = 0;
};

/// A range of 16-bit units; a group that took no part in the match is {-1, -1}.
struct RegexSpan {
  int32_t start = -1;
  int32_t end = -1;
  int32_t length() const { return end - start; }
  bool operator==(const RegexSpan&) const = default;
};

struct RegexMatch {
  std::vector<RegexSpan> groups;  ///< group 0 is the whole match
  RegexSpan span() const { return groups.front(); }
};

/// The current match while a scan runs, read without copying.
class RegexHit {
 public:
  RegexSpan span(int32_t group = 0) const;
  int32_t group_count() const;  ///< groups of the pattern, without group 0

 private:
  friend class Regex;
  explicit RegexHit(const void* matcher) : matcher_(matcher) {}
  const void* matcher_;
};

class Regex {
 public:
  /// Compiles the pattern; a bad one throws Argument.
  explicit Regex(std::u16string_view pattern, RegexOptions options = {});
  /// The same from UTF-8.
  static Regex from_utf8(std::string_view pattern, RegexOptions options = {});
  /// The pattern compiled, or nothing for a bad one.
  static std::optional<Regex> try_compile(std::u16string_view pattern, RegexOptions options = {});
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;
  ~Regex();

  const std::u16string& pattern() const { return pattern_; }
  const RegexOptions& options() const { return options_; }

  /// The pattern occurs somewhere in the text.
  bool search(std::u16string_view text) const;
  /// The whole text matches the pattern.
  bool matches(std::u16string_view text) const;
  /// The first match at or after `from`.
  std::optional<RegexMatch> find(std::u16string_view text, int32_t from = 0) const;
  /// Every non-overlapping match, left to right.
  std::vector<RegexMatch> find_all(std::u16string_view text) const;

  /// Calls `visit(const RegexHit&)` for every non-overlapping match; gives their number.
  template <class F>
  int32_t scan(std::u16string_view text, F&& visit) const {
    using Fn = std::remove_reference_t<F>;
    return scan_each(
        text, [](void* f, const RegexHit& hit) { (*static_cast<Fn*>(f))(hit); },
        const_cast<void*>(static_cast<const void*>(&visit)));
  }

  /// Every match replaced by `replacement`, where $n and ${name} stand for groups and \ escapes.
  /// A bad replacement throws Argument.
  std::u16string replace_all(std::u16string_view text, std::u16string_view replacement) const;
  /// Every match replaced by what `make(const RegexHit&, std::u16string& out)` appends to `out`.
  template <class F>
  std::u16string replace_all_with(std::u16string_view text, F&& make) const {
    std::u16string out;
    int32_t last = 0;
    scan(text, [&](const RegexHit& hit) {
      const RegexSpan span = hit.span();
      out.append(text.substr(last, span.start - last));
      make(hit, out);
      last = span.end;
    });
    out.append(text.substr(last));
    return out;
  }

 private:
  using Visit = void (*)(void*, const RegexHit&);
  int32_t scan_each(std::u16string_view text, Visit visit, void* context) const;
  struct State;
  std::u16string pattern_;
  RegexOptions options_;
  std::unique_ptr<State> state_;  ///< compiled pattern and a reused matcher; not for concurrent use
};

/// A decimal digit of any script (Unicode category Nd).
bool is_decimal_digit(char32_t code_point);

}  // namespace base
