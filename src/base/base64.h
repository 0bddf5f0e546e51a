#pragma once
// Base64 with the standard alphabet and padding.
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace base {

std::string base64_encode(ByteView bytes);
/// Skips ASCII white space; throws Parse for other characters outside the alphabet, a length that is not a
/// multiple of four, or padding anywhere but at the end.
Bytes base64_decode(std::string_view text);

}  // namespace base
