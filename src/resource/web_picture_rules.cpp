/*
 * Gives the reason for refusing a web picture, or nullopt to let it pass, judged by its address
 * and, once decoded, by its size.
 */
#include "resource/web_picture_rules.h"

#include <fmt/format.h>

#include "base/text.h"

std::optional<std::string> WebPictureRules::RefusedAddress(std::string_view url) {
  for (const std::string_view scheme : {"http://", "https://"})
    if (url.size() > scheme.size() && base::starts_with_ignore_case(url, scheme)) return std::nullopt;
  return fmt::format("Only http and https pictures are downloaded, not {}", url);
}

std::optional<std::string> WebPictureRules::RefusedSize(const engine::Texture& picture,
                                                        std::string_view url) {
  // The limit is inclusive: 4096x4096 passes, 4097x10 is refused.
  if (picture.width() <= kMaxSide && picture.height() <= kMaxSide) return std::nullopt;
  return fmt::format("The picture from {} is {}x{} pixels, over the limit of {}x{}", url, picture.width(),
                     picture.height(), kMaxSide, kMaxSide);
}
