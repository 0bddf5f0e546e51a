#pragma once
// Pictures for the loading benchmark, written as real PNG files.
#include <cstdint>

#include "base/bytes.h"

namespace bench {

/// A `size` x `size` RGBA picture: gradients under a little noise, so that it compresses about as a
/// drawn picture does. Different seeds give different pictures.
base::Bytes png_picture(int32_t size, uint32_t seed);

}  // namespace bench
