#pragma once
// Numbers to little-endian bytes without allocating, and a small pool of byte arrays.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class BitConvertExtensions {
 public:
  using Array = std::shared_ptr<std::vector<uint8_t>>;

  /// The one array of the value's width, overwritten by the next call of that width.
  static const std::vector<uint8_t>& GetBytes(bool value);
  static const std::vector<uint8_t>& GetBytes(char16_t value);
  static const std::vector<uint8_t>& GetBytes(int16_t value);
  static const std::vector<uint8_t>& GetBytes(uint16_t value);
  static const std::vector<uint8_t>& GetBytes(int32_t value);
  static const std::vector<uint8_t>& GetBytes(uint32_t value);
  static const std::vector<uint8_t>& GetBytes(int64_t value);
  static const std::vector<uint8_t>& GetBytes(uint64_t value);
  static const std::vector<uint8_t>& GetBytes(float value);
  static const std::vector<uint8_t>& GetBytes(double value);

  /// The first returned array of at least `minSize` bytes, else a new one of exactly that size.
  static Array Rent(int32_t minSize);
  /// Cleared and kept for the next Rent; null and empty arrays are ignored.
  static void Return(const Array& bytes);

 private:
  static const std::vector<uint8_t>& write(uint64_t bits, size_t width);
  static inline std::map<size_t, std::vector<uint8_t>> s_cacheDict;
  static inline std::vector<Array> _cacheList;
};
