#pragma once
// Pictures for content written by tests.
#include <cstdint>
#include <string>

namespace test_support {

/// A PNG of one colour; the size tells pictures apart once loaded.
std::string png(int width, int height, uint32_t rgba = 0xff0000ff);

}  // namespace test_support
