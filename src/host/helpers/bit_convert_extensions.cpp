/*
 * Turns numbers into bytes, lowest byte first, and recycles byte arrays through a pool. Each
 * GetBytes overload passes the value's bit pattern to write, which fills the array kept for that
 * width, so an int32_t call and a float call overwrite each other's result. Rent takes an array
 * out of the pool and Return puts it back. Both stores are static and unlocked.
 */
#include "host/helpers/bit_convert_extensions.h"

#include <algorithm>
#include <bit>

const std::vector<uint8_t>& BitConvertExtensions::write(uint64_t bits, size_t width) {
  auto& array = s_cacheDict[width];
  array.assign(width, 0);
  // 0x1234 at width 2 gives 0x34, 0x12, whatever the machine's own byte order.
  for (size_t i = 0; i < width; ++i) array[i] = static_cast<uint8_t>(bits >> (8 * i));
  return array;
}

const std::vector<uint8_t>& BitConvertExtensions::GetBytes(bool value) { return write(value ? 1 : 0, 1); }
const std::vector<uint8_t>& BitConvertExtensions::GetBytes(char16_t value) { return write(value, 2); }
const std::vector<uint8_t>& BitConvertExtensions::GetBytes(int16_t value) {
  return write(static_cast<uint16_t>(value), 2);
}
const std::vector<uint8_t>& BitConvertExtensions::GetBytes(uint16_t value) { return write(value, 2); }
const std::vector<uint8_t>& BitConvertExtensions::GetBytes(int32_t value) {
  return write(static_cast<uint32_t>(value), 4);
}
const std::vector<uint8_t>& BitConvertExtensions::GetBytes(uint32_t value) { return write(value, 4); }
const std::vector<uint8_t>& BitConvertExtensions::GetBytes(int64_t value) {
  return write(static_cast<uint64_t>(value), 8);
}
const std::vector<uint8_t>& BitConvertExtensions::GetBytes(uint64_t value) { return write(value, 8); }
const std::vector<uint8_t>& BitConvertExtensions::GetBytes(float value) {
  return write(std::bit_cast<uint32_t>(value), 4);
}
const std::vector<uint8_t>& BitConvertExtensions::GetBytes(double value) {
  return write(std::bit_cast<uint64_t>(value), 8);
}

BitConvertExtensions::Array BitConvertExtensions::Rent(int32_t minSize) {
  if (minSize <= 0) return std::make_shared<std::vector<uint8_t>>();
  // First fit, not best fit: with arrays of 64 and 16 pooled in that order, Rent(10) gives the 64,
  // so callers must keep their own length.
  auto it = std::find_if(_cacheList.begin(), _cacheList.end(),
                         [&](const Array& a) { return a->size() >= static_cast<size_t>(minSize); });
  if (it == _cacheList.end()) return std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(minSize));
  Array found = *it;
  _cacheList.erase(it);
  return found;
}

void BitConvertExtensions::Return(const Array& bytes) {
  if (!bytes || bytes->empty()) return;
  // A rented array thus starts as zeros, pooled or new. The caller must stop using it here, as a
  // later Rent may hand it out.
  std::fill(bytes->begin(), bytes->end(), uint8_t{0});
  _cacheList.push_back(bytes);
}
