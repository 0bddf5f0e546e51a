#pragma once
// Scripts driving an RPCConnection through the real bridge, over a real loopback socket to a
// peer in the test. Frames are pumped in a bounded loop until a script condition holds.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <thread>

#include "host/app/app_client.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "net/network/network_mgr.h"
#include "support/loopback_peer.h"

namespace test_support {

inline constexpr const char* kRpcPrelude = R"(
log, got = {}, {}
function note(s) log[#log + 1] = s end
function count(s) local n = 0 for _, v in ipairs(log) do if v == s then n = n + 1 end end return n end
function open(port)
  conn = Host.RPCConnection()
  conn.onConnected = function(c) note('connected') end
  conn.onConnectFailed = function(c) note('failed') end
  conn.onDisconnected = function(c) note('disconnected') end
  conn:Connect('127.0.0.1', port)
end
function receive(id, format)
  conn:AddUnPackFunc(id, 'Table', 'F' .. id, format, function(first, c, ...)
    got[#got + 1] = {id = id, first = first, same = rawequal(c, conn), n = select('#', ...), ...}
  end)
end
)";

class RpcNet : public ::testing::Test {
 protected:
  using Lumo = VUSK::Engine::Common::LumoManager;

  explicit RpcNet(int receive_buffer = 0) : server(receive_buffer) {
    D::curLevel = D::INFO;
    Lumo::CreateLuaEnv();
    Lumo::RegisterCFunction();
    lua(kRpcPrelude);
    VUSK::Engine::CAppClient::IsRunning = true;
    VUSK::Engine::Network::NetworkMgr_NetworkThread::Inst().Start();
  }
  ~RpcNet() override {
    VUSK::Engine::CAppClient::IsRunning = false;
    VUSK::Engine::Network::NetworkMgr_NetworkThread::Inst().Join();
    // The network manager lives for the process: what the shutdown posted reaches this test's
    // connections while their script state is open, not the next test's.
    for (int i = 0; i < 10; ++i) VUSK::Engine::Network::NetworkMgr_MainThread::Inst().Loop();
    VUSK::Engine::Network::NetworkMgr_NetworkThread::ConnectTimeout = connect_timeout;
    Lumo::DisposeLuaEnv();
  }

  reflect::ValueList lua(const std::string& code) { return Lumo::DoLuaScript(code); }
  bool truthy(const std::string& expression) {
    const reflect::ValueList r = lua("return " + expression);
    return !r.empty() && !r[0].is_nil() && !(r[0].kind() == reflect::Value::Kind::Bool && !r[0].as_bool());
  }
  /// Runs frames until the script expression holds; false when it did not within `limit`.
  bool pump_until(const std::string& expression, std::chrono::milliseconds limit = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    do {
      VUSK::Engine::Network::NetworkMgr_MainThread::Inst().Loop();
      Lumo::Tick();
      if (truthy(expression)) return true;
      std::this_thread::yield();
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
  }
  /// Opens `conn` to the server, accepts its peer and turns drop-send off.
  void open() {
    lua("open(" + std::to_string(server.port()) + ")");
    peer = server.accept();
    ASSERT_TRUE(peer.open());
    ASSERT_TRUE(pump_until("count('connected') == 1"));
    lua("conn:DropSend(false)");
  }
  /// Turns the cipher on; once a first enciphered call has arrived the peer enciphers too.
  void encipher(uint8_t seed) {
    lua("conn:SetNetworkEncryptCipher(" + std::to_string(seed + 256) + ")");  // only the low 8 bits count
    from_client.state = to_client.state = seed;
    ciphered = true;
    lua("rpc_create_pack_cclosure(1, 'i', conn, 0)(nil, conn, 7)");
    EXPECT_EQ(to_hex(client_bytes(10)), "01 00 00 00 00 00 07 00 00 00");
  }
  base::Bytes client_bytes(size_t count) {
    base::Bytes bytes = peer.read(count);
    if (ciphered) from_client.decrypt(bytes);
    return bytes;
  }
  void send_to_client(base::Bytes bytes) {
    if (ciphered) to_client.encrypt(bytes);
    peer.send(bytes);
  }

  const std::chrono::milliseconds connect_timeout =
      VUSK::Engine::Network::NetworkMgr_NetworkThread::ConnectTimeout;
  LoopbackServer server;
  LoopbackPeer peer;
  StreamCipher from_client, to_client;
  bool ciphered = false;
};

}  // namespace test_support
