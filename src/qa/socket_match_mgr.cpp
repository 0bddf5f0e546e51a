#include "qa/socket_match_mgr.h"

#include "host/logging/d.h"
#include "net/buffer/buffer_mgr.h"

SocketMatchMgr::SocketMatchMgr() : _cBuffer(VUSK::Engine::Common::CBufferMgr::Inst().CreateBuffer()) {}

SocketMatchMgr& SocketMatchMgr::Instance() {
  static SocketMatchMgr _instance;
  return _instance;
}

template <class T>
void SocketMatchMgr::capture(uint16_t funcid, T value) {
  if (!capturing(funcid)) return;
  try {
    _cBuffer->Write(value);
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
}

template void SocketMatchMgr::capture(uint16_t, bool);
template void SocketMatchMgr::capture(uint16_t, uint8_t);
template void SocketMatchMgr::capture(uint16_t, int16_t);
template void SocketMatchMgr::capture(uint16_t, uint16_t);
template void SocketMatchMgr::capture(uint16_t, int32_t);
template void SocketMatchMgr::capture(uint16_t, uint32_t);
template void SocketMatchMgr::capture(uint16_t, float);
template void SocketMatchMgr::capture(uint16_t, double);

void SocketMatchMgr::WriteBuffer(uint16_t funcid, base::ByteView bytes, int32_t len) {
  if (!capturing(funcid)) return;
  try {
    _cBuffer->Write(bytes, len);
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
}
