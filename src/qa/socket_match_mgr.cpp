#include "qa/socket_match_mgr.h"

#include <cstring>

#include "host/logging/d.h"
#include "host/utilities/utilities.h"
#include "net/buffer/buffer_mgr.h"
#include "platform/amazon_s3_manager.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"

reflect::Ref<SocketMatchMgr> SocketMatchMgr::Instance() {
  static const reflect::Ref<SocketMatchMgr> _instance = [] {
    auto made = reflect::make<SocketMatchMgr>();
    made->Initialize();
    return made;
  }();
  return _instance;
}

void SocketMatchMgr::Initialize() {
  VUSK_HOTFIX(&SocketMatchMgr::Initialize);
  _cBuffer = VUSK::Engine::Common::CBufferMgr::Inst().CreateBuffer();
}

void SocketMatchMgr::SetLogEnable(bool logEnable) {
  VUSK_HOTFIX(&SocketMatchMgr::SetLogEnable, logEnable);
  _logEnable = logEnable;
}

void SocketMatchMgr::SetTicketInfo(const std::string& id, const std::string& ticket,
                                   const std::string& account, const std::string& clientInfoStr) {
  VUSK_HOTFIX(&SocketMatchMgr::SetTicketInfo, id, ticket, account, clientInfoStr);
  _id = id;
  _ticket = ticket;
  _account = account;
  _clientInfoStr = clientInfoStr;
}

void SocketMatchMgr::CleanupBuffer() {
  VUSK_HOTFIX(&SocketMatchMgr::CleanupBuffer);
  _cBuffer->CleanUp();
}

bool SocketMatchMgr::CanWriteBuffer(uint16_t funcid) {
  VUSK_HOTFIX(&SocketMatchMgr::CanWriteBuffer, funcid);
  return _logEnable && funcid == RequestEnterGas_ID;
}

template <class T>
void SocketMatchMgr::capture(uint16_t funcid, T value) {
  try {
    if (CanWriteBuffer(funcid)) _cBuffer->Write(value);  // 0 written past the cap: dropped whole
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
}

#define VUSK_CAPTURE(T)                                                                                   \
  void SocketMatchMgr::WriteBuffer(uint16_t funcid, T value) {                                            \
    VUSK_HOTFIX(static_cast<void (SocketMatchMgr::*)(uint16_t, T)>(&SocketMatchMgr::WriteBuffer), funcid, \
                value);                                                                                   \
    capture(funcid, value);                                                                               \
  }
VUSK_CAPTURE(bool)
VUSK_CAPTURE(uint8_t)
VUSK_CAPTURE(double)
VUSK_CAPTURE(float)
VUSK_CAPTURE(int32_t)
VUSK_CAPTURE(int16_t)
VUSK_CAPTURE(uint32_t)
VUSK_CAPTURE(uint16_t)
#undef VUSK_CAPTURE

void SocketMatchMgr::WriteBuffer(uint16_t funcid, const base::Bytes& buf, int32_t len) {
  VUSK_HOTFIX(static_cast<void (SocketMatchMgr::*)(uint16_t, const base::Bytes&, int32_t)>(
                  &SocketMatchMgr::WriteBuffer),
              funcid, buf, len);
  WriteBuffer(funcid, base::ByteView(buf), len);
}

void SocketMatchMgr::WriteBuffer(uint16_t funcid, base::ByteView buf, int32_t len) {
  // The packer's road: a script that replaced the byte-array form hears these bytes too.
  if (reflect::hotfix_slot<static_cast<void (SocketMatchMgr::*)(uint16_t, const base::Bytes&, int32_t)>(
          &SocketMatchMgr::WriteBuffer)>
          .filled())
    return WriteBuffer(funcid, base::Bytes(buf.begin(), buf.end()), len);
  try {
    if (CanWriteBuffer(funcid)) _cBuffer->Write(buf, len);
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
}

bool SocketMatchMgr::IsContentValid() {
  VUSK_HOTFIX(&SocketMatchMgr::IsContentValid);
  return !_id.empty() && !_ticket.empty() && !_account.empty() && !_clientInfoStr.empty() &&
         _cBuffer->DataLength() > 0;
}

namespace {
void put_block(base::Bytes& out, base::ByteView bytes) {
  const auto count = static_cast<int32_t>(bytes.size());
  const size_t at = out.size();
  out.resize(at + sizeof count);
  std::memcpy(out.data() + at, &count, sizeof count);  // little-endian, as the client's targets are
  out.insert(out.end(), bytes.begin(), bytes.end());
}
}  // namespace

base::Bytes SocketMatchMgr::AssemblyUploadBytes() {
  VUSK_HOTFIX(&SocketMatchMgr::AssemblyUploadBytes);
  if (!IsContentValid()) return {};
  base::Bytes record;
  for (const std::string* text : {&_id, &_ticket, &_account, &_clientInfoStr})
    put_block(record, base::as_bytes(*text));
  put_block(record, base::ByteView(_cBuffer->Data())
                        .subspan(static_cast<size_t>(_cBuffer->Offset()),
                                 static_cast<size_t>(_cBuffer->DataLength())));
  return record;
}

void SocketMatchMgr::UploadByteToS3(const std::string& playerId, UploadResult uploadResult) {
  VUSK_HOTFIX(&SocketMatchMgr::UploadByteToS3, playerId, uploadResult);
  try {
    const base::Bytes record = AssemblyUploadBytes();
    if (record.empty()) return;
    D::LogFormat("!!! UploadLoginInfo bytes length: {0}",
                 {reflect::Value(static_cast<int64_t>(record.size()))});
    const std::string name = playerId + "_" + Utilities::GetNewGUID() + ".bin";
    AmazonS3Manager* storage = AmazonS3Manager::Instance();
    if (!storage) base::fail(base::FailureKind::InvalidOperation, "object storage is not available");
    storage->PostLoginInfo(record, name, std::move(uploadResult));
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
}

VUSK_CLASS(SocketMatchMgr, reflect::Object) {
  type.static_field("RequestEnterGas_ID", &Self::RequestEnterGas_ID);
  type.static_property("Instance", &Self::Instance);
  type.method("Initialize", &Self::Initialize);
  type.method("SetLogEnable", &Self::SetLogEnable);
  type.method("SetTicketInfo", &Self::SetTicketInfo);
  type.method("CleanupBuffer", &Self::CleanupBuffer);
  type.method("CanWriteBuffer", &Self::CanWriteBuffer);
  type.method("WriteBuffer", static_cast<void (Self::*)(uint16_t, bool)>(&Self::WriteBuffer));
  type.method("WriteBuffer", static_cast<void (Self::*)(uint16_t, uint8_t)>(&Self::WriteBuffer));
  type.method("WriteBuffer", static_cast<void (Self::*)(uint16_t, double)>(&Self::WriteBuffer));
  type.method("WriteBuffer", static_cast<void (Self::*)(uint16_t, float)>(&Self::WriteBuffer));
  type.method("WriteBuffer", static_cast<void (Self::*)(uint16_t, int32_t)>(&Self::WriteBuffer));
  type.method("WriteBuffer", static_cast<void (Self::*)(uint16_t, int16_t)>(&Self::WriteBuffer));
  type.method("WriteBuffer", static_cast<void (Self::*)(uint16_t, uint32_t)>(&Self::WriteBuffer));
  type.method("WriteBuffer", static_cast<void (Self::*)(uint16_t, uint16_t)>(&Self::WriteBuffer));
  type.method("WriteBuffer",
              static_cast<void (Self::*)(uint16_t, const base::Bytes&, int32_t)>(&Self::WriteBuffer));
  type.method("IsContentValid", &Self::IsContentValid);
  type.method("AssemblyUploadBytes", &Self::AssemblyUploadBytes);
  type.method("UploadByteToS3", &Self::UploadByteToS3);
}
