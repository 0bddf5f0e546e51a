#pragma once
// What both design-data readers share: fetching the file through the resource manager, and bounded
// reads of words, numbers and scrambled texts at absolute file positions.
#include <cstdint>
#include <optional>
#include <string>

#include "net/buffer/buffer.h"

namespace design_data {

inline constexpr const char* kPath = "Assets/Res/SyncLoad/data2.bytes";

/// The file's bytes, or none after logging why. The asset is released whether or not it came.
std::optional<base::Bytes> fetch(const std::string& owner);

/// Reads over a buffer that wraps the whole file (read index 0). Positions are 64-bit so that a
/// damaged word cannot wrap a sum; a value that does not lie wholly inside the file reads as 0.
class FileView {
 public:
  explicit FileView(const VUSK::Engine::Common::CBuffer* buffer = nullptr) : buffer_(buffer) {}
  int64_t size() const { return buffer_ ? buffer_->DataLength() : 0; }
  bool inside(int64_t position, int64_t width) const {
    return position >= 0 && width >= 0 && position <= size() - width;
  }
  int32_t word(int64_t position) const { return read<int32_t>(position); }
  double number(int64_t position) const { return read<double>(position); }
  /// `length` scrambled bytes at `position`, unscrambled in the shared scratch array and decoded as
  /// UTF-8; none when they run past the end. A negative length, or one beyond the scratch array,
  /// fails with Argument.
  std::optional<std::string> text(int64_t position, int64_t length) const;

 private:
  template <class T>
  T read(int64_t position) const {
    T value{};
    if (!inside(position, sizeof(T))) return value;
    int32_t start = static_cast<int32_t>(position);
    buffer_->TryGet(value, start);
    return value;
  }
  const VUSK::Engine::Common::CBuffer* buffer_;
};

}  // namespace design_data
