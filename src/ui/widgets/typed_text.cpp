/*
 * Splits a rich text into visible characters once, then builds the string to show after any number
 * of them. The constructor records each character's byte range and the tags open around it, and At
 * cuts the text after that character and closes those tags. For "<b>Hi</b>!", At(0) shows
 * "<b>H</b>", and At(2) gives the whole text as complete.
 */
#include "ui/widgets/typed_text.h"

#include <algorithm>

namespace typed_text {

namespace {

/// The tag name when `tag` (without brackets) is one of the balanced rich-text tags.
std::string tag_name(std::string_view tag) {
  if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
  const size_t end = tag.find('=');
  const std::string_view name = tag.substr(0, end);
  for (const char* known : {"b", "i", "size", "color"})
    if (name == known && (end == std::string_view::npos) == (name == "b" || name == "i"))
      return std::string(name);
  return {};
}

// A stray continuation byte counts as 1, so the scan always moves forward.
size_t sequence_length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

Generator::Generator(const std::string& text) : text_(text) {
  std::vector<std::string> open;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '<') {
      const size_t close = text.find('>', at);
      if (close != std::string::npos) {
        const std::string_view tag(text.data() + at + 1, close - at - 1);
        if (const std::string name = tag_name(tag); !name.empty()) {
          if (tag.front() != '/') {
            open.push_back(name);
          } else if (const auto it = std::find(open.rbegin(), open.rend(), name); it != open.rend()) {
            // Removes the innermost open tag of that name; std::next is needed because base()
            // points one element past the reverse iterator's own.
            open.erase(std::next(it).base());
          }
          at = close + 1;
          continue;
        }
      }
    }
    const size_t end = std::min(text.size(), at + sequence_length(static_cast<unsigned char>(text[at])));
    chars_.push_back({at, end, open});
    at = end;
  }
}

Typed Generator::At(size_t index) const {
  // Written as index + 1 because size() - 1 would wrap round for a text without visible
  // characters.
  if (index + 1 >= chars_.size()) {
    Typed done{text_, {}, 0, true};
    if (!chars_.empty())
      done.last = text_.substr(chars_.back().begin, chars_.back().end - chars_.back().begin);
    return done;
  }
  const Char& c = chars_[index];
  Typed typed{text_.substr(0, c.end), text_.substr(c.begin, c.end - c.begin), 0, false};
  // Closes the innermost tag first to keep the nesting valid: the first character of "<b><i>xy"
  // shows as "<b><i>x</i></b>".
  for (auto it = c.open.rbegin(); it != c.open.rend(); ++it) typed.visible += "</" + *it + ">";
  return typed;
}

}  // namespace typed_text
