// A connection's life as scripts see it, over loopback: connect, refusal, drop-send, table serials,
// half-closes each way, end points, the local-address check, packing errors and protocol errors.
#include <gtest/gtest.h>

#include "host/events/event_manager.h"
#include "host/net/rpc_fixture.h"
#include "net/rpc/rpc_connection.h"

namespace {

using test_support::hex;
using test_support::RpcNet;
using test_support::to_hex;
using VUSK::Engine::Network::NetworkMgr_NetworkThread;
using VUSK::Engine::RPC::RPCConnection;

/// Counts the Disconnect broadcasts while it lives; the event manager outlives the test.
struct DisconnectEvents {
  // The listener is a plain function without an object, so the count has to be static. It is reset
  // by each constructor, which means two instances alive at once would disturb each other.
  static inline int count = 0;
  static void heard() { ++count; }
  // The same delegate is kept so that the destructor removes exactly what the constructor added.
  const reflect::Delegate<void()> listener{&heard};
  DisconnectEvents() {
    count = 0;
    EventManager::AddListener(EnumEventType::Disconnect, listener);
  }
  ~DisconnectEvents() { EventManager::RemoveListener(EnumEventType::Disconnect, listener); }
};

TEST_F(RpcNet, ARefusedConnectIsReportedAndTheConnectionStaysUntilShutdown) {
  NetworkMgr_NetworkThread::ConnectTimeout = std::chrono::milliseconds(300);
  lua("open(" + std::to_string(test_support::refused_port()) + ")");
  ASSERT_TRUE(pump_until("count('failed') == 1"));
  EXPECT_TRUE(truthy("conn:IsAlive()"));
  lua("conn:Connect('127.0.0.1', " + std::to_string(server.port()) + ")");  // still holding the failed stream
  lua("conn:Shutdown()");
  EXPECT_FALSE(truthy("conn:IsAlive()"));
  // With no wait, this shows that the Connect made while the failed stream was held never reached
  // the server.
  EXPECT_FALSE(server.accept(std::chrono::milliseconds(0)).open());
  // After Shutdown the same connection object can connect again, and the earlier failure is still
  // counted only once.
  lua("conn:Connect('127.0.0.1', " + std::to_string(server.port()) + ")");
  peer = server.accept();
  EXPECT_TRUE(peer.open());
  EXPECT_TRUE(pump_until("count('connected') == 1"));
  EXPECT_EQ(lua("return count('failed')")[0].as_int(), 1);
}

TEST_F(RpcNet, ExitCutsAConnectInProgressShortAndALaterStartConnectsAgain) {
  lua("open(" + std::to_string(test_support::refused_port()) + ")");
  // The connection holds its stream weakly, so lock() is needed to reach it. The id is taken now
  // so that the network side can be asked for the stream below.
  const int32_t stream =
      lua("return conn")[0].as_object().as<RPCConnection>()->m_Stream.lock()->GetStreamId();
  // The network side registers the stream just before it starts connecting.
  bool connecting = false;
  // Ending the thread before the stream is registered would test nothing, so this polls until it
  // appears. The bound on turns makes a failure end the test and not hang it.
  for (int turn = 0; turn < 1000000 && !connecting; ++turn) {
    connecting = NetworkMgr_NetworkThread::Inst().GetNetworkStreamByStreamId(stream) != nullptr;
    std::this_thread::yield();
  }
  ASSERT_TRUE(connecting);
  const auto start = std::chrono::steady_clock::now();
  // The flag must drop before Join(), since it is what tells the thread to finish. The elapsed
  // time then shows that the pending connect did not run to its full timeout.
  VUSK::Engine::CAppClient::IsRunning = false;
  NetworkMgr_NetworkThread::Inst().Join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, NetworkMgr_NetworkThread::ConnectTimeout);

  // The exit signal belonged to that thread's end: a thread started afterwards connects.
  VUSK::Engine::CAppClient::IsRunning = true;
  NetworkMgr_NetworkThread::Inst().Start();
  lua("conn:Shutdown() open(" + std::to_string(server.port()) + ")");
  peer = server.accept();
  EXPECT_TRUE(peer.open());
  EXPECT_TRUE(pump_until("count('connected') == 1"));
}

// A call is sent when drop-send is off and its serial matches the connection's, with 0 on either
// side matching anything.
TEST_F(RpcNet, CallsWaitForDropSendOffAndMatchTheTableSerial) {
  lua("open(" + std::to_string(server.port()) + ")");
  peer = server.accept();
  ASSERT_TRUE(pump_until("count('connected') == 1"));
  // Calls 100 and 105 fall while drop-send is on, and 101 carries serial 6 against a table serial
  // of 5. Calls 102 (serial 0) and 103 (serial 5) pass, as does 104 once the connection's serial
  // is 0, and 106 is plain.
  lua(R"(
    local function call(id, serial) rpc_create_pack_cclosure(id, '', conn, serial)(nil, conn) end
    call(100, 0)                                -- drop-send is on from Connect
    conn:DropSend(false)
    conn:SetRpcTableSNO(5)
    call(101, 6)                                -- another table's call
    call(102, 0) call(103, 5)
    conn:SetRpcTableSNO(0)
    call(104, 6)
    conn:DropSend(true) call(105, 0) conn:DropSend(false)
    call(106, 0)
  )");
  // Four packets without arguments, 6 bytes each, begin with the ids 102, 103, 104 and 106 in
  // little-endian order. A dropped call that got through would shift the bytes.
  EXPECT_EQ(to_hex(peer.read(24)), "66 00 00 00 00 00 67 00 00 00 00 00 68 00 00 00 00 00 6a 00 00 00 00 00");
  EXPECT_EQ(lua("return conn:GetRpcTableSNO()")[0].as_int(), 0);
}

// Shutdown closes the sending side after the queued data, so the peer reads the packet and then
// the end. The disconnect is reported only once the peer closes too, even though IsAlive() is
// already false.
TEST_F(RpcNet, ShutdownDeliversWhatWasSentFirstAndLaterEventsStillArrive) {
  open();
  const DisconnectEvents disconnects;
  lua("rpc_create_pack_cclosure(3, 'S', conn, 0)(nil, conn, 'bye') conn:Shutdown()");
  EXPECT_FALSE(truthy("conn:IsAlive()"));
  // The 11 bytes are the 6-byte header, a 2-byte length of 3 and the text bye.
  EXPECT_EQ(to_hex(peer.read(11)), "03 00 00 00 00 00 03 00 62 79 65");
  EXPECT_TRUE(peer.reads_end());
  lua("rpc_create_pack_cclosure(3, '', conn, 0)(nil, conn)");  // no stream: dropped
  peer.close();
  EXPECT_TRUE(pump_until("count('disconnected') == 1"));
  EXPECT_EQ(DisconnectEvents::count, 1);
}

TEST_F(RpcNet, CloseRecvReportsAtOnceAndNothingIsReadAfterIt) {
  open();
  const DisconnectEvents disconnects;
  lua("receive(2, 'i') conn:CloseRecv()");
  // No network loop has run since CloseRecv, so the report must come from inside that call.
  EXPECT_EQ(lua("return count('disconnected')")[0].as_int(), 1);
  EXPECT_EQ(DisconnectEvents::count, 1);
  // This is a well-formed packet for the registered id 2, so an empty got means that it was not
  // read, not that it was rejected.
  send_to_client(hex("02 00 00 00 00 00 01 00 00 00"));
  peer.shutdown_send();
  lua("rpc_create_pack_cclosure(4, '', conn, 0)(nil, conn)");  // the send side still works
  EXPECT_EQ(to_hex(peer.read(6)), "04 00 00 00 00 00");
  // Ten turns of the loop give a late packet or a second disconnect, such as one caused by the
  // peer's half-close, a chance to show up.
  for (int frame = 0; frame < 10; ++frame) VUSK::Engine::Network::NetworkMgr_MainThread::Inst().Loop();
  // Only the first returned value, the number of packets received, is checked here; the disconnect
  // count has its own check on the next line.
  EXPECT_EQ(lua("return #got, count('disconnected')")[0].as_int(), 0);
  EXPECT_EQ(lua("return count('disconnected')")[0].as_int(), 1);
}

TEST_F(RpcNet, EndPointsAndTheLocalAddressCheck) {
  EXPECT_EQ(lua("return Host.RPCConnection():GetRemoteAddressPtr()")[0].as_text(), "");
  open();
  EXPECT_EQ(lua("return conn:GetRemoteAddressPtr()")[0].as_text(),
            "::ffff:127.0.0.1:" + std::to_string(server.port()));
  EXPECT_EQ(lua("return conn:GetLocalEndPointAddress()")[0].as_text(), "::ffff:127.0.0.1");
  // The system picks the local port, so a pattern stands in for the number.
  EXPECT_TRUE(truthy("conn:GetLocalAddressPtr():match('^::ffff:127%.0%.0%.1:%d+$')"));
  lua(R"(
    checks = {}
    conn.onCheckLocalIPAvailable = function(c, available) checks[#checks + 1] = available end
    conn:CheckLocalIpAvailable('127.0.0.1', '10.0.0.7,127.0.0.1')
  )");
  ASSERT_TRUE(pump_until("#checks == 1"));
  lua("conn:CheckLocalIpAvailable('127.0.0.1', '10.0.0.7')");
  ASSERT_TRUE(pump_until("#checks == 2"));
  EXPECT_TRUE(truthy("checks[1] == true and checks[2] == false"));
}

TEST_F(RpcNet, PackingErrorsRaiseInTheScriptAndSendNothing) {
  open();
  // The text sizes sit just past each length field: 256 for the one-byte s, 65536 for the two-byte
  // S and U. A has a four-byte length, so there the buffer cap is what stops it. A bad third
  // argument already fails when the closure is created, a bad second argument when it is called.
  const struct {
    const char* call;
    const char* error;
  } cases[] = {
      {"rpc_create_pack_cclosure(5, 'i9', conn, 0)(nil, conn, 1)", "bad argment"},
      {"rpc_create_pack_cclosure(5, 'i', conn, 0)(nil, conn, 'x')", "number expected"},
      {"rpc_create_pack_cclosure(5, 's', conn, 0)(nil, conn, string.rep('x', 256))", "over its length field"},
      {"rpc_create_pack_cclosure(5, 'S', conn, 0)(nil, conn, string.rep('x', 65536))",
       "over its length field"},
      {"rpc_create_pack_cclosure(5, 'U', conn, 0)(nil, conn, string.rep('x', 65536))",
       "over its length field"},
      {"rpc_create_pack_cclosure(5, 'A', conn, 0)(nil, conn, string.rep('x', 524288))",
       "over the buffer cap"},
      {"rpc_create_pack_cclosure(5, 'i', nil, 0)", "need a EventPipeHandler as 3rd argument\n"},
      {"rpc_create_pack_cclosure(5, 'i', Host.VUSK.Engine.Common.CBuffer(), 0)", "RPCConnection"},
      {"rpc_create_pack_cclosure(5, 'i', conn, 0)(nil, Host.VUSK.Engine.Common.CBuffer(), 1)",
       "RPCConnection"},
  };
  for (const auto& c : cases) {
    const reflect::ValueList r = lua(std::string("return pcall(function() ") + c.call + " end)");
    ASSERT_EQ(r.size(), 2u) << c.call;
    EXPECT_FALSE(r[0].as_bool()) << c.call;
    EXPECT_NE(r[1].as_text().find(c.error), std::string::npos) << c.call << ": " << r[1].as_text();
  }
  // Without a connection in the second place nothing is sent and nothing raised.
  lua("rpc_create_pack_cclosure(6, 'i', conn, 0)(nil, 7, 1)");
  // Text of 255 bytes is the longest that s accepts, and a table in place of text is packed as
  // empty text. The comma in the format adds no byte.
  lua("rpc_create_pack_cclosure(7, 's,s', conn, 0)(nil, conn, string.rep('x', 255), {})");
  // The size is the 6-byte header, 1 + 255 bytes of text and one zero length. Since the first
  // bytes on the wire carry id 7, none of the failed calls with id 5, nor the one with id 6, left
  // anything behind.
  const base::Bytes got = peer.read(6 + 256 + 1);
  ASSERT_EQ(got.size(), 6u + 256 + 1);
  EXPECT_EQ(to_hex(base::ByteView(got).first(7)), "07 00 00 00 00 00 ff");
  EXPECT_EQ(got.back(), 0);
}

// Each case gives a name, the script that registers a receiver, and the bytes the peer sends,
// written in hex.
struct ProtocolError {
  const char* name;
  const char* registration;
  std::string bytes;
};

// GoogleTest finds this by argument lookup and prints the case name where it would otherwise dump
// the raw bytes of the struct.
void PrintTo(const ProtocolError& error, std::ostream* out) { *out << error.name; }

class RpcProtocolError : public RpcNet, public ::testing::WithParamInterface<ProtocolError> {};

// Each ends the connection with onDisconnected while the peer keeps its end open.
TEST_P(RpcProtocolError, EndsInDisconnected) {
  open();
  lua(GetParam().registration);
  base::Bytes bytes = hex(GetParam().bytes);
  // The table holds only the header and the length for this case. The body is added here: 6 + 4 +
  // 600000 bytes, where the length c0 27 09 00 reads as 600000.
  if (std::string(GetParam().name) == "over_the_receive_cap") bytes.resize(6 + 4 + 600000, 0x41);
  send_to_client(bytes);
  EXPECT_TRUE(pump_until("count('disconnected') == 1"));
  EXPECT_EQ(lua("return #got")[0].as_int(), 0);
}

// 11 27 is 10001, one above MAX_RPCID, and those two bytes alone end the connection, before a full
// header arrives. In the i9 case the integer is valid and the next letter fails, yet no partial
// call is delivered. The names become part of the test names, so they may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rpc, RpcProtocolError,
    ::testing::Values(
        ProtocolError{"id_above_the_limit", "receive(1, 'i')", "11 27"},
        ProtocolError{"unregistered_id", "receive(1, 'i')", "05 00 00 00 00 00"},
        ProtocolError{"no_format_letter", "receive(30, 'i9')", "1e 00 00 00 00 00 01 00 00 00 00"},
        ProtocolError{"negative_length", "receive(31, 'A')", "1f 00 00 00 00 00 ff ff ff ff"},
        ProtocolError{"over_the_receive_cap", "receive(32, 'A')", "20 00 00 00 00 00 c0 27 09 00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RpcNet, TheLimitIdItselfWorksAfterAWarning) {
  open();
  lua("receive(10000, 'h') receive(11, '')");
  EXPECT_EQ(lua("return Host.RPCConnection.MAX_RPCID")[0].as_int(), 10000);
  // Two packets arrive in one piece: 10 27 is id 10000 with a two-byte 5, and id 11 has no
  // arguments. There is no size for the whole packet to go by, so the format h decides where the
  // second one begins.
  send_to_client(hex("10 27 00 00 00 00 05 00 0b 00 00 00 00 00"));
  ASSERT_TRUE(pump_until("#got == 2"));
  EXPECT_TRUE(truthy("got[1].id == 10000 and got[1][1] == 5 and got[2].id == 11 and got[2].n == 0"));
  // select(2, ...) skips the first result of TryGetLuaRpcFormat, which tells whether the id is
  // known, and takes the format. For the unregistered id 12 that first result is false.
  EXPECT_TRUE(truthy(
      "select(2, conn:TryGetLuaRpcFormat(10000)) == 'h' and conn:GetLuaUnPackInfo(10000).m_nArgs == 1"));
  EXPECT_FALSE(truthy("conn:TryGetLuaRpcFormat(12)"));
}

}  // namespace
