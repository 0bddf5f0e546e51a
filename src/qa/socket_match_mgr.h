#pragma once
// The match-entry capture: while switched on, keeps byte for byte the outgoing calls of
// RequestEnterGas_ID as the packer writes them. Main thread only.
#include <cstdint>

#include "base/bytes.h"
#include "net/buffer/buffer.h"

class SocketMatchMgr {
 public:
  static constexpr int32_t RequestEnterGas_ID = 104;

  /// Made on first use, with a capture buffer taken from the send-buffer pool.
  static SocketMatchMgr& Instance();
  void SetLogEnable(bool enable) { _logEnable = enable; }

  /// Appends the value as CBuffer::Write writes its type, when capturing and `funcid` is the
  /// match-entry id. Failures are logged, never passed on.
  void WriteBuffer(uint16_t funcid, bool value) { capture(funcid, value); }
  void WriteBuffer(uint16_t funcid, uint8_t value) { capture(funcid, value); }
  void WriteBuffer(uint16_t funcid, int16_t value) { capture(funcid, value); }
  void WriteBuffer(uint16_t funcid, uint16_t value) { capture(funcid, value); }
  void WriteBuffer(uint16_t funcid, int32_t value) { capture(funcid, value); }
  void WriteBuffer(uint16_t funcid, uint32_t value) { capture(funcid, value); }
  void WriteBuffer(uint16_t funcid, float value) { capture(funcid, value); }
  void WriteBuffer(uint16_t funcid, double value) { capture(funcid, value); }
  /// The first `len` bytes.
  void WriteBuffer(uint16_t funcid, base::ByteView bytes, int32_t len);

  const VUSK::Engine::Common::CBuffer& Captured() const { return *_cBuffer; }

 private:
  SocketMatchMgr();
  bool capturing(uint16_t funcid) const { return _logEnable && funcid == RequestEnterGas_ID; }
  template <class T>
  void capture(uint16_t funcid, T value);

  reflect::Ref<VUSK::Engine::Common::CBuffer> _cBuffer;
  bool _logEnable = false;
};
