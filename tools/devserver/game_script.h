#pragma once
// What the development game server answers: a reply file that names the calls of a protocol (id
// and format) and, for each incoming call, the calls sent back. docs/content.md describes it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"

namespace devserver {

class GameScript {
 public:
  /// One call sent back: its whole message, not yet enciphered, and the cipher start value that
  /// both directions take once it has gone out, when the reply file asks for one.
  struct Reply {
    base::Bytes message;
    std::optional<uint8_t> cipher;
  };
  /// What one incoming call brings: the replies in order, and a line for the server's log.
  struct Answer {
    std::vector<Reply> replies;
    std::string log;
  };

  /// Reads the reply file's JSON; a fault in it throws std::runtime_error naming the call.
  explicit GameScript(std::string_view json);
  static GameScript from_file(const std::filesystem::path& file);
  GameScript(GameScript&&) noexcept;
  ~GameScript();

  /// The format of an incoming id, or null when the file names no call with that id.
  const std::string* format_of(uint16_t id) const;
  /// The answer to one whole incoming message of a named id. A reply whose values do not fit its
  /// format, or that would pass the client's receive cap, throws std::runtime_error.
  Answer answer(uint16_t id, base::ByteView message) const;

 private:
  struct Protocol;
  std::unique_ptr<const Protocol> protocol_;
};

}  // namespace devserver
