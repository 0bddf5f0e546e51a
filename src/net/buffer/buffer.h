#pragma once
// The byte container of the networking layer: a growable array with a read index and a write index,
// little-endian typed writes and bounded reads, length-prefixed texts and blocks, and the rolling
// cipher of the game-server protocol.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/bytes.h"
#include "reflect/object.h"

namespace VUSK::Engine::Common {

/// The text codings the length-prefixed operations take; texts are UTF-8 in memory, so UTF-8 is a copy.
enum class Encoding : int32_t { UTF8 = 0 };

/// Owned by one thread at a time; ownership passes with network commands. Offsets that reads take
/// count from the read index; CopyBytes offsets count from the start of the array.
class CBuffer : public reflect::Object {
 public:
  static constexpr int32_t DEFAULT_BUFFER_SIZE = 1024;
  static constexpr int32_t MAX_BUFFER_SIZE = 524288;
  static inline Encoding DefaultEncoding = Encoding::UTF8;

  CBuffer() : CBuffer(DEFAULT_BUFFER_SIZE, MAX_BUFFER_SIZE) {}
  CBuffer(int32_t BufferLen, int32_t MaxBufferLen);
  /// Takes the array over without copying; capacity and cap are its length.
  explicit CBuffer(base::Bytes data);

  const base::Bytes& Data() const { return m_Buffer; }
  base::Bytes& Data() { return m_Buffer; }
  int32_t Offset() const { return m_Head; }
  int32_t DataLength() const { return m_Tail > m_Head ? m_Tail - m_Head : 0; }
  int32_t writeIndex() const { return m_Tail; }
  /// Capacity less the tail less one: the receive path keeps one byte free.
  int32_t writeableBytes() const { return m_BufferLen - m_Tail - 1; }
  int32_t capacity() const { return m_BufferLen; }
  void moveWriteIndex(int32_t len) { m_Tail += len; }
  void CleanUp() { m_Head = m_Tail = 0; }
  bool Skip(int32_t len);
  bool Peek(int32_t len) const { return DataLength() >= len; }
  bool Peek(base::Bytes& buf, int32_t fromIndex) const;
  bool CopyBytes(std::optional<base::Bytes>& ret, int32_t offset, int32_t len) const;
  bool CopyBytesNoAlloc(base::Bytes& buffer, int32_t offset, int32_t len) const;
  /// The unread bytes, each as a blank and lower-case hex without leading zeros.
  std::string printdata() const;

  int32_t Write(uint8_t v) { return put(v); }
  int32_t Write(bool v) { return put(static_cast<uint8_t>(v ? 1 : 0)); }
  int32_t Write(char16_t v) { return put(static_cast<uint16_t>(v)); }
  int32_t Write(int16_t v) { return put(v); }
  int32_t Write(uint16_t v) { return put(v); }
  int32_t Write(int32_t v) { return put(v); }
  int32_t Write(uint32_t v) { return put(v); }
  int32_t Write(float v) { return put(v); }
  int32_t Write(int64_t v) { return put(v); }
  int32_t Write(uint64_t v) { return put(v); }
  int32_t Write(double v) { return put(v); }
  int32_t Write(base::ByteView buf) { return Write(buf, static_cast<int32_t>(buf.size())); }
  /// The first `len` bytes; more than `buf` holds fails with Argument.
  int32_t Write(base::ByteView buf, int32_t len);
  /// The first `len` bytes of the memory of an array of primitives.
  template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
  int32_t Write(const std::vector<T>& src, int32_t len) {
    return Write(base::ByteView(reinterpret_cast<const uint8_t*>(src.data()), src.size() * sizeof(T)), len);
  }
  /// 1-byte length prefix; over 255 bytes fails with Argument and writes nothing.
  int32_t Write(std::string_view data, Encoding encoding = DefaultEncoding);
  /// 2-byte length prefix; over 65535 bytes fails with Argument and writes nothing. Returns every
  /// byte written, the prefix included.
  int32_t WriteWString(std::string_view data, Encoding encoding = DefaultEncoding);
  int32_t WriteuBytes(const base::Bytes& buf);
  int32_t WriteUBytes(const base::Bytes& buf);

  bool TryGet(uint8_t& value, int32_t& start) const { return get(value, start); }
  bool TryGet(bool& value, int32_t& start) const;
  bool TryGet(int16_t& value, int32_t& start) const { return get(value, start); }
  bool TryGet(uint16_t& value, int32_t& start) const { return get(value, start); }
  bool TryGet(int32_t& value, int32_t& start) const { return get(value, start); }
  bool TryGet(uint32_t& value, int32_t& start) const { return get(value, start); }
  bool TryGet(float& value, int32_t& start) const { return get(value, start); }
  bool TryGet(int64_t& value, int32_t& start) const { return get(value, start); }
  bool TryGet(uint64_t& value, int32_t& start) const { return get(value, start); }
  bool TryGet(double& value, int32_t& start) const { return get(value, start); }
  /// Reads at head + fromIndex without moving anything.
  struct FromIndex {
    int32_t value;
  };
  bool TryGet(uint16_t& value, FromIndex fromIndex) const {
    int32_t at = fromIndex.value;
    return get(value, at);
  }
  bool TryGet(std::optional<std::string>& value, int32_t& start, Encoding encoding = DefaultEncoding) const;
  bool TryGetWString(std::optional<std::string>& value, int32_t& start,
                     Encoding encoding = DefaultEncoding) const;
  /// A negative length fails with Argument, after `start` has passed the length field.
  bool TryGetAString(std::optional<std::string>& value, int32_t& start,
                     Encoding encoding = DefaultEncoding) const;
  bool TryGetBytes(std::optional<base::Bytes>& value, int32_t& start) const;
  bool TryGetUBytes(std::optional<base::Bytes>& value, int32_t& start) const;
  bool TryGetABytes(std::optional<base::Bytes>& value, int32_t& start) const;

  /// Makes room for `len` more bytes at the tail: compacts, then grows by the exact shortfall.
  bool CanWrite(int32_t len);
  bool Resize(int32_t size);
  /// The receive path: true when `target` bytes fit below the kept free byte; else compacts and
  /// grows by twice `target`.
  bool optimizeAndResize(int32_t target);

  /// Enciphers the unread bytes in place; the state advances by each plain byte.
  void Encrypt(uint8_t& cipher);
  /// Deciphers the last `size` bytes before the tail in place.
  void Decrypt(int32_t size, uint8_t& cipher);

 private:
  template <class T>
  int32_t put(T v) {
    if (!CanWrite(sizeof(T))) return 0;
    std::memcpy(m_Buffer.data() + m_Tail, &v, sizeof(T));  // the client's targets are little-endian
    m_Tail += sizeof(T);
    return sizeof(T);
  }
  template <class T>
  bool get(T& value, int32_t& start) const {
    if (!fits(start, sizeof(T))) {
      value = T{};
      return false;
    }
    std::memcpy(&value, m_Buffer.data() + m_Head + start, sizeof(T));
    start += sizeof(T);
    return true;
  }
  bool fits(int64_t start, int64_t width) const {
    return start >= 0 && width >= 0 && start + width <= DataLength();
  }
  int32_t write_prefixed(base::ByteView body, int prefix, const char* failure);
  template <class Length>
  bool read_block(std::optional<base::Bytes>& value, int32_t& start) const;
  void compact();

  base::Bytes m_Buffer;
  int32_t m_BufferLen = 0;
  int32_t m_MaxBufferLen = 0;
  int32_t m_Head = 0;
  int32_t m_Tail = 0;
};

}  // namespace VUSK::Engine::Common
