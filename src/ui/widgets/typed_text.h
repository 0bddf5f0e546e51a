#pragma once
// A text typed out a character at a time: what shows after so many characters, with the rich-text
// tags b, i, size and color that are open at that point closed again, so a partial text never
// shows stray markup.
#include <string>
#include <vector>

namespace typed_text {

struct Typed {
  std::string visible;  ///< the text up to and including the character at the asked index
  std::string last;     ///< that character, alone
  float delay = 0;      ///< this text sets no delays of its own
  bool complete = false;
};

class Generator {
 public:
  explicit Generator(const std::string& text);
  /// The text with characters 0..index shown; past the end, the whole text.
  Typed At(size_t index) const;
  /// The text with every character shown.
  const std::string& Completed() const { return text_; }
  size_t characters() const { return chars_.size(); }

 private:
  struct Char {
    size_t begin, end;              ///< byte range in the text
    std::vector<std::string> open;  ///< tags open before it, outermost first, as their closing names
  };
  std::string text_;
  std::vector<Char> chars_;
};

}  // namespace typed_text
