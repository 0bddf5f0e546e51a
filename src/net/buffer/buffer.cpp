/*
 * Keeps the unread bytes between m_Head and m_Tail of one array. Writes append at the tail once
 * CanWrite has made room; typed and block reads advance a cursor of the caller's and leave the
 * head alone, and Skip is what consumes. Making room may move the unread bytes to the front or
 * into a new array, so array offsets and iterators do not outlast a write, while cursors counted
 * from the head do.
 */
#include "net/buffer/buffer.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/failure.h"
#include "base/text.h"
#include "base/wire.h"

namespace VUSK::Engine::Common {

// A negative length becomes 0 before the cast to size_t, which would otherwise turn it into a huge
// size.
CBuffer::CBuffer(int32_t BufferLen, int32_t MaxBufferLen)
    : m_Buffer(static_cast<size_t>(std::max(BufferLen, 0))),
      m_BufferLen(std::max(BufferLen, 0)),
      m_MaxBufferLen(MaxBufferLen) {}

CBuffer::CBuffer(base::Bytes data)
    : m_Buffer(std::move(data)),
      m_BufferLen(static_cast<int32_t>(m_Buffer.size())),
      m_MaxBufferLen(m_BufferLen) {}

bool CBuffer::Skip(int32_t len) {
  // Skipping nothing counts as failure too, so a zero length gives false.
  if (len <= 0 || len > DataLength()) return false;
  m_Head += len;
  return true;
}

// The size of buf is the request: buf is filled whole or, on false, left untouched.
bool CBuffer::Peek(base::Bytes& buf, int32_t fromIndex) const {
  if (!fits(fromIndex, static_cast<int64_t>(buf.size()))) return false;
  std::copy_n(m_Buffer.begin() + m_Head + fromIndex, buf.size(), buf.begin());
  return true;
}

bool CBuffer::CopyBytes(std::optional<base::Bytes>& ret, int32_t offset, int32_t len) const {
  ret.reset();
  // Widened to 64 bits so that offset + len cannot overflow before it is compared.
  if (offset < 0 || len < 0 || static_cast<int64_t>(DataLength()) - offset < len ||
      static_cast<int64_t>(offset) + len > m_BufferLen)
    return false;
  ret.emplace(m_Buffer.begin() + offset, m_Buffer.begin() + offset + len);
  return true;
}

bool CBuffer::CopyBytesNoAlloc(base::Bytes& buffer, int32_t offset, int32_t len) const {
  if (offset < 0 || len < 0 || static_cast<int64_t>(DataLength()) - offset < len ||
      static_cast<int64_t>(offset) + len > m_BufferLen || static_cast<size_t>(len) > buffer.size())
    return false;
  std::copy_n(m_Buffer.begin() + offset, len, buffer.begin());
  return true;
}

std::string CBuffer::printdata() const {
  std::string out;
  out.reserve(static_cast<size_t>(DataLength()) * 3);
  for (int32_t i = m_Head; i < m_Tail; ++i) fmt::format_to(std::back_inserter(out), " {:x}", m_Buffer[i]);
  return out;
}

// Asking for more than the view holds is the caller's mistake and throws; a buffer that cannot
// grow is an ordinary outcome and returns 0 with nothing written.
int32_t CBuffer::Write(base::ByteView buf, int32_t len) {
  if (len < 0 || static_cast<size_t>(len) > buf.size())
    base::fail(base::FailureKind::Argument, "Write: {} bytes asked of an array of {}", len, buf.size());
  if (!CanWrite(len)) return 0;
  std::copy_n(buf.begin(), len, m_Buffer.begin() + m_Tail);
  m_Tail += len;
  return len;
}

int32_t CBuffer::write_prefixed(base::ByteView body, int prefix, const char* failure) {
  const size_t largest = prefix == 1 ? 0xFF : 0xFFFF;
  if (body.size() > largest)
    throw base::Failure(base::FailureKind::Argument, failure + std::to_string(body.size()));
  const auto count = static_cast<int32_t>(body.size());
  // Room for prefix and body is claimed together, so a full buffer cannot end up with a prefix
  // that has no body. A 300-byte body throws with a 1-byte prefix; with a 2-byte one it returns
  // 302.
  if (!CanWrite(prefix + count)) return 0;
  const int32_t written = prefix == 1 ? put(static_cast<uint8_t>(count)) : put(static_cast<uint16_t>(count));
  return written + Write(body, count);
}

int32_t CBuffer::Write(std::string_view data, Encoding) {
  return write_prefixed(base::as_bytes(data), 1, "Write:data length is over max length:");
}

int32_t CBuffer::WriteWString(std::string_view data, Encoding) {
  return write_prefixed(base::as_bytes(data), 2, "WriteWString:data length is over max length:");
}

int32_t CBuffer::WriteuBytes(const base::Bytes& buf) {
  const int32_t written = write_prefixed(buf, 1, "WriteuBytes:data length is over max length:");
  // Counts the body only: 5 bytes return 5 although 6 were written. An empty body returns 0 even
  // though its prefix was written.
  return written > 0 ? written - 1 : 0;
}

int32_t CBuffer::WriteUBytes(const base::Bytes& buf) {
  const int32_t written = write_prefixed(buf, 2, "WriteUBytes:data length is over max length:");
  return written > 0 ? written - 2 : 0;
}

bool CBuffer::TryGet(bool& value, int32_t& start) const {
  uint8_t byte = 0;
  const bool ok = get(byte, start);
  value = byte != 0;
  return ok;
}

// Reads a length and then that many bytes, using its own cursor so that the unsigned forms move
// start only on full success. With a 1-byte length, 03 61 62 63 read from 0 gives three bytes and
// start 4; 03 61 alone gives false and leaves start at 0.
template <class Length>
bool CBuffer::read_block(std::optional<base::Bytes>& value, int32_t& start) const {
  value.reset();
  int32_t at = start;
  Length length{};
  if (!get(length, at)) return false;
  if constexpr (std::is_signed_v<Length>) {
    start = at;  // the 4-byte forms have passed their length field even when the body is short
    if (length < 0) base::fail(base::FailureKind::Argument, "Negative length {} at {}", length, at - 4);
  }
  if (!fits(at, static_cast<int64_t>(length))) return false;
  value.emplace(m_Buffer.begin() + m_Head + at, m_Buffer.begin() + m_Head + at + length);
  start = at + static_cast<int32_t>(length);
  return true;
}

namespace {
// The read is passed in as the argument ok, so it has already filled block when the body runs;
// block is dereferenced only if that read succeeded.
bool as_text(std::optional<base::Bytes>& block, std::optional<std::string>& value, bool ok) {
  value.reset();
  if (ok) value = base::sanitize_utf8(base::as_text(*block));
  return ok;
}
}  // namespace

bool CBuffer::TryGet(std::optional<std::string>& value, int32_t& start, Encoding) const {
  std::optional<base::Bytes> block;
  return as_text(block, value, read_block<uint8_t>(block, start));
}

bool CBuffer::TryGetWString(std::optional<std::string>& value, int32_t& start, Encoding) const {
  std::optional<base::Bytes> block;
  return as_text(block, value, read_block<uint16_t>(block, start));
}

bool CBuffer::TryGetAString(std::optional<std::string>& value, int32_t& start, Encoding) const {
  std::optional<base::Bytes> block;
  // Cleared ahead of the read, because a negative length throws before as_text could clear it and
  // the caller would keep an old text.
  value.reset();
  return as_text(block, value, read_block<int32_t>(block, start));
}

bool CBuffer::TryGetBytes(std::optional<base::Bytes>& value, int32_t& start) const {
  return read_block<uint8_t>(value, start);
}
bool CBuffer::TryGetUBytes(std::optional<base::Bytes>& value, int32_t& start) const {
  return read_block<uint16_t>(value, start);
}
bool CBuffer::TryGetABytes(std::optional<base::Bytes>& value, int32_t& start) const {
  return read_block<int32_t>(value, start);
}

void CBuffer::compact() {
  const int32_t unread = DataLength();
  // The ranges may overlap; copying front to back is right here because the bytes move toward the
  // start.
  if (m_Head > 0) std::copy_n(m_Buffer.begin() + m_Head, unread, m_Buffer.begin());
  m_Head = 0;
  m_Tail = unread;
}

bool CBuffer::CanWrite(int32_t len) {
  if (len < 0) return false;
  const int64_t free_space = static_cast<int64_t>(m_BufferLen) - m_Tail;
  if (free_space >= len) return true;
  // Taken before compact, which sets m_Head to 0. With capacity 1024, head 100 and tail 1000, free
  // space is 24 and reclaimable 124: 50 bytes fit after compacting, while 200 bytes ask Resize for
  // 76 more.
  const int64_t reclaimable = free_space + m_Head;
  if (m_Head > 0) compact();
  if (reclaimable >= len) return true;
  return Resize(static_cast<int32_t>(len - reclaimable));
}

// The argument is the number of bytes to add, not the new capacity. Past the maximum nothing
// changes; on success the unread bytes start at index 0.
bool CBuffer::Resize(int32_t size) {
  const int64_t grown = static_cast<int64_t>(m_BufferLen) + size;
  if (size < 0 || grown > m_MaxBufferLen) return false;
  const int32_t unread = DataLength();
  base::Bytes bigger(static_cast<size_t>(grown));
  std::copy_n(m_Buffer.begin() + m_Head, unread, bigger.begin());
  m_Buffer = std::move(bigger);
  m_BufferLen = static_cast<int32_t>(grown);
  m_Head = 0;
  m_Tail = unread;
  return true;
}

// For a target of 2000, an empty 1024-byte buffer has 1023 writeable bytes, so it grows by 4000 to
// 5024. The doubled target is checked in 64 bits before it is passed on.
bool CBuffer::optimizeAndResize(int32_t target) {
  if (target < writeableBytes()) return true;
  compact();
  if (target < writeableBytes()) return true;
  if (target < 0 || static_cast<int64_t>(target) * 2 > INT32_MAX) return false;
  return Resize(target * 2);
}

void CBuffer::Encrypt(uint8_t& cipher) {
  base::wire::encipher(std::span(m_Buffer).subspan(m_Head, DataLength()), cipher);
}

void CBuffer::Decrypt(int32_t size, uint8_t& cipher) {
  // Measured back from the tail, whatever the head is: tail 100 and size 30 cover bytes 70 to 99.
  // A negative size covers nothing, and one beyond the tail starts at 0.
  const int32_t from = std::max(m_Tail - std::max(size, 0), 0);
  base::wire::decipher(std::span(m_Buffer).subspan(from, m_Tail - from), cipher);
}

}  // namespace VUSK::Engine::Common
