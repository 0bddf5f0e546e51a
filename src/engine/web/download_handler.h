#pragma once
// Where a web request's body goes: a handler receives it block by block on the main thread. The
// memory handler keeps it; the texture handler decodes it once it is complete.
#include <cstdint>
#include <optional>
#include <string>

#include "base/bytes.h"
#include "engine/assets/texture.h"
#include "reflect/object.h"

namespace engine {

/// Every call comes on the main thread, from the request that owns the handler. By the first
/// block the request's status and response headers are readable.
class DownloadHandler : public reflect::Object {
 public:
  /// The next `length` bytes of the body. False stops the transfer, which then fails.
  virtual bool ReceiveData(const uint8_t* data, int32_t length) = 0;
  /// The length the answer announces, before its first block; not called when it announces none.
  virtual void ReceiveContentLength(uint64_t /*length*/) {}
  /// Once, after the last block of an answer, whatever its status; not after a failed
  /// connection, a time-out or an abort.
  virtual void CompleteContent() {}
  /// 0 to 1, or below 0 to let the request count bytes against the announced length.
  virtual float GetProgress() { return -1.f; }
  /// The body as this handler makes it; empty when there is none.
  virtual base::Bytes GetData() { return {}; }
  /// Lets go of what the handler holds; the owning request's Dispose calls it.
  virtual void Dispose() {}

  /// The data as text (UTF-8 as received).
  std::string text();

  /// Set by a handler that cannot use a complete body (say, a picture that does not decode); a
  /// request that succeeded otherwise then fails with this text.
  std::optional<std::string> failure;
};

/// Keeps the body in memory.
class DownloadHandlerBuffer : public DownloadHandler {
 public:
  bool ReceiveData(const uint8_t* data, int32_t length) override;
  void ReceiveContentLength(uint64_t length) override;
  base::Bytes GetData() override { return data_; }
  void Dispose() override { base::Bytes().swap(data_); }

  const base::Bytes& data() const { return data_; }

 private:
  base::Bytes data_;
};

/// Keeps the body and decodes it as a PNG or JPEG picture once complete. A picture whose header
/// claims more than kMaxSide pixels on a side is refused before any decoding.
class DownloadHandlerTexture : public DownloadHandlerBuffer {
 public:
  static constexpr int32_t kMaxSide = 8192;

  void CompleteContent() override;
  void Dispose() override;
  /// The decoded picture, or none (before completion, or when it did not decode).
  const reflect::Ref<Texture2D>& texture() const { return texture_; }

 private:
  reflect::Ref<Texture2D> texture_;
};

}  // namespace engine
