#pragma once
// The network thread's side of one TCP connection: the socket, the cipher states, the send list
// and the receive buffer. Network thread only, except the end-point queries (under the map lock).
#include <deque>

#include "net/network/network_mgr.h"

namespace VUSK::Engine::Network {

class NetworkMgr_NetworkThread::TCPNetworkStream_NetworkThread final : public INetworkStream_NetworkThread {
 public:
  TCPNetworkStream_NetworkThread(int32_t streamId,
                                 std::shared_ptr<INetworkStreamParser_NetworkThread> parser);

  int32_t GetStreamId() const override { return m_StreamId; }
  /// Queued when connected and the send side is open; else the buffer goes back to the pool.
  void Send(reflect::Ref<CBuffer> data) override;
  /// Refuses further sends at once; the socket's send direction closes once the send list drained.
  void Shutdown() override;
  void CloseRecv() override;
  /// Both directions restart from `cipher`.
  void SetNetworkEncryptCipher(uint8_t cipher) override;
  void DropSend(bool drop) override;
  bool Poll() override;
  std::string GetLocalEndPointAddress() override { return m_Socket.LocalAddress(); }
  std::string GetLocalEndPointStr() override { return m_Socket.LocalEndPoint(); }
  std::string GetRemoteEndPointStr() override { return m_Socket.RemoteEndPoint(); }

  /// Blocks for at most ConnectTimeout; a failure is posted to the main side and ends the stream.
  void Connect(const std::string& ip, uint16_t port);
  /// The socket is closed by Destroy, under the map lock.
  void CloseSocket() { m_Socket.Close(); }

 private:
  void OnRead();
  void OnWrite();
  void OnError();
  /// Room for `count` more bytes, growing at most to the buffer's cap.
  bool MakeRoom(int32_t count);
  void ShutdownSendWhenDrained();
  void TryDestroy();
  void Destroy();

  int32_t m_StreamId;
  std::shared_ptr<INetworkStreamParser_NetworkThread> m_Parser;
  TcpSocket m_Socket;
  uint8_t m_ReadCipher = 0;
  uint8_t m_WriteCipher = 0;
  bool m_IsFirstWriteBufferEncrypted = false;
  bool m_EnableEncrypt = false;
  bool m_Connected = false;
  bool m_RecvClosed = false;
  bool m_SendClosed = false;
  bool m_SendShut = false;  ///< the socket's send direction is closed
  bool m_Destroyed = false;
  std::deque<reflect::Ref<CBuffer>> m_SendList;
  CBuffer m_RecvBuffer{CBuffer::DEFAULT_BUFFER_SIZE, CBuffer::MAX_BUFFER_SIZE};
};

}  // namespace VUSK::Engine::Network
