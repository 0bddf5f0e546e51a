#pragma once
// What a picture named by a web address must be before the client shows it. The addresses come from
// other players (avatars, shared pictures), so they may name neither a local file nor another
// scheme, and a picture must stay of a size that a phone can hold.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/texture.h"

class WebPictureRules {
 public:
  /// Wider or higher than this, a decoded picture is refused.
  static constexpr int32_t kMaxSide = 4096;

  /// Why the address may not be downloaded as a picture (only http and https may), or none.
  static std::optional<std::string> RefusedAddress(std::string_view url);
  /// Why the decoded picture from `url` is refused, or none.
  static std::optional<std::string> RefusedSize(const engine::Texture& picture, std::string_view url);
};
