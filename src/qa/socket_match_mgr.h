#pragma once
// The match-entry capture: while switched on, keeps byte for byte the outgoing calls of
// RequestEnterGas_ID as the packer writes them, and uploads them with the login facts the scripts
// hand over as one private object. Main thread only; every method is replaceable by scripts.
#include <cstdint>
#include <string>

#include "base/bytes.h"
#include "net/buffer/buffer.h"
#include "reflect/delegate.h"

class SocketMatchMgr : public reflect::Object {
 public:
  static inline int32_t RequestEnterGas_ID = 104;
  using UploadResult = reflect::Delegate<void(bool, std::string)>;

  /// Made on first use, with a capture buffer taken from the send-buffer pool and never returned.
  static reflect::Ref<SocketMatchMgr> Instance();
  void Initialize();

  void SetLogEnable(bool logEnable);
  /// Kept for the next upload.
  void SetTicketInfo(const std::string& id, const std::string& ticket, const std::string& account,
                     const std::string& clientInfoStr);
  void CleanupBuffer();
  /// Capturing, and `funcid` is the match-entry id.
  bool CanWriteBuffer(uint16_t funcid);

  /// Appends the value as CBuffer::Write writes its type when CanWriteBuffer holds. A value past
  /// the buffer's cap is dropped whole; failures are logged, never passed on.
  void WriteBuffer(uint16_t funcid, bool value);
  void WriteBuffer(uint16_t funcid, uint8_t value);
  void WriteBuffer(uint16_t funcid, double value);
  void WriteBuffer(uint16_t funcid, float value);
  void WriteBuffer(uint16_t funcid, int32_t value);
  void WriteBuffer(uint16_t funcid, int16_t value);
  void WriteBuffer(uint16_t funcid, uint32_t value);
  void WriteBuffer(uint16_t funcid, uint16_t value);
  /// The first `len` bytes.
  void WriteBuffer(uint16_t funcid, const base::Bytes& buf, int32_t len);
  void WriteBuffer(uint16_t funcid, base::ByteView buf, int32_t len);

  /// All four facts set and at least one byte captured.
  bool IsContentValid();
  /// The four facts and the capture, each after its int32 byte count; empty, which is nothing,
  /// unless IsContentValid.
  base::Bytes AssemblyUploadBytes();
  /// Uploads the record as `playerId`_GUID.bin to the private "logininfo" folder, over TLS only;
  /// an incomplete record uploads nothing and calls nothing back.
  void UploadByteToS3(const std::string& playerId, UploadResult uploadResult);

  const VUSK::Engine::Common::CBuffer& Captured() const { return *_cBuffer; }

 private:
  template <class T>
  void capture(uint16_t funcid, T value);

  reflect::Ref<VUSK::Engine::Common::CBuffer> _cBuffer;
  bool _logEnable = false;
  std::string _id;
  std::string _ticket;
  std::string _account;
  std::string _clientInfoStr;
};
