// Every format letter from a script to a real peer and back, compared with literal bytes, plain
// and enciphered; messages cut at every byte; a slow reader that forces partial writes.
#include <gtest/gtest.h>

#include "host/net/rpc_fixture.h"
#include "net/buffer/buffer.h"
#include "net/rpc/rpc_connection.h"

namespace {

using test_support::hex;
using test_support::RpcNet;
using test_support::to_hex;
using VUSK::Engine::Common::CBuffer;
using VUSK::Engine::RPC::RPCConnection;

// Drives each row of one table both ways: the script's values go out and are compared with the
// bytes the peer reads, then the peer's bytes come in and the row's check runs on what the handler
// recorded in `got`. Row, call id and place in the stream share one index, so table order matters
// throughout. The cut test feeds the parser directly, without a socket. The last tests load the
// cipher with partial writes and long input; as each direction keeps its own running state, bytes
// must be read and sent in stream order.
struct Letter {
  const char* format;
  const char* values;  ///< the script's arguments
  // It need not equal `received`: C packs 300 as 2c, which is 300 - 256 = 44, while the peer
  // answers ff to test 255.
  const char* sent;    ///< the values as the packer writes them
  const char* received;
  const char* check;  ///< over g, the handler's record of the received call
};

// In the two rows with separators g.n is the length of the format, separators included: 'i,i'
// gives 3, and 13 letters with 12 spaces give 25. The values themselves are packed from g[1]
// without gaps, so the thirteenth letter is g[13].
const Letter kLetters[] = {
    {"b", "true", "01", "01", "g[1] == true"},
    {"b", "nil", "00", "00", "g[1] == false"},
    {"C", "300", "2c", "ff", "g[1] == 255"},
    {"c", "-1", "ff ff", "ff", "g[1] == -1"},  // two bytes out, one byte in
    {"h", "-2", "fe ff", "fe ff", "g[1] == -2"},
    {"H", "65537", "01 00", "ff ff", "g[1] == 65535"},
    {"i", "-5.9", "fb ff ff ff", "fb ff ff ff", "g[1] == -5 and math.type(g[1]) == 'integer'"},
    {"i", "3e10", "ff ff ff 7f", "00 00 00 80", "g[1] == -2147483648"},
    {"I", "4294967295", "ff ff ff ff", "ff ff ff ff", "g[1] == 4294967295"},
    {"I", "-1", "ff ff ff ff", "01 00 00 00", "g[1] == 1"},
    {"f", "1.5", "00 00 c0 3f", "00 00 c0 3f", "g[1] == 1.5"},
    {"d", "-0.25", "00 00 00 00 00 00 d0 bf", "00 00 00 00 00 00 d0 bf", "g[1] == -0.25"},
    {"s", "'hi'", "02 68 69", "02 68 69", "g[1] == 'hi'"},
    {"s", "12", "02 31 32", "00", "g[1] == ''"},
    {"S", "'a\\0b'", "03 00 61 00 62", "03 00 61 00 62", "g[1] == 'a\\0b'"},
    {"U", "'hi'", "02 00 68 69", "00 00", "g[1] == ''"},
    {"A", "nil", "00 00 00 00", "01 00 00 00 ff", "g[1] == '\\255'"},
    {"i,i", "1, 2", "01 00 00 00 02 00 00 00", "01 00 00 00 02 00 00 00",
     "g[1] == 1 and g[2] == 2 and g.n == 3"},
    {"b C c h H i I f d s S U A", "false, 1, 2, 3, 4, 5, 6, 0, 0, 'x', 'y', 'z', 'w'",
     "00 01 02 00 03 00 04 00 05 00 00 00 06 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 78 01 00 79 01 "
     "00 7a 01 "
     "00 00 00 77",
     "01 01 ff 03 00 04 00 05 00 00 00 06 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 78 01 00 79 01 00 "
     "7a 01 00 "
     "00 00 77",
     "g[1] == true and g[3] == -1 and g[7] == 6 and g[10] == 'x' and g[13] == 'w' and g.n == 25"},
    {"", "", "", "", "g.n == 0"},
};
// Row k travels as call id 20 + k, so the 20 rows take ids 20 to 39 and a received id names its
// row.
constexpr int kFirstId = 20;

// Two id bytes, low byte first, then four zero bytes: id 20 gives "14 00 00 00 00 00". The round
// trip through hex() puts the text in the form to_hex() gives the bytes read from the peer.
std::string header(int id) {
  return to_hex(hex(fmt::format("{:02x} {:02x} 00 00 00 00", id & 0xFF, id >> 8)));
}

// The row with an empty format has no payload; a trailing space after its header would make the
// text comparison fail.
std::string joined(const std::string& a, const std::string& b) { return b.empty() ? a : a + " " + b; }

// Messages follow each other in table order with nothing between them, and the last is a bare
// six-byte header. expect_received() relies on this order.
base::Bytes received_stream() {
  base::Bytes all;
  for (size_t k = 0; k < std::size(kLetters); ++k) {
    const base::Bytes one = hex(joined(header(kFirstId + int(k)), kLetters[k].received));
    all.insert(all.end(), one.begin(), one.end());
  }
  return all;
}

// A negative parameter leaves the connection plain; any other value is the cipher seed.
class RpcWire : public RpcNet, public ::testing::WithParamInterface<int> {
 protected:
  // `connection` is a script expression. It is assigned to the global `conn` because receive()
  // registers on that global, and its handler compares the calling connection with whatever `conn`
  // names at the time of the call.
  void register_letters(const std::string& connection) {
    for (size_t k = 0; k < std::size(kLetters); ++k)
      lua(fmt::format("conn = {0} receive({1}, '{2}')", connection, kFirstId + k, kLetters[k].format));
  }
  // Needs `got` to hold nothing but this stream's calls: the wait is for an exact count, and
  // record k + 1 (Lua counts from 1) is matched to row k.
  void expect_received() {
    ASSERT_TRUE(pump_until(fmt::format("#got == {}", std::size(kLetters)))) << lua("return #got")[0].as_int();
    for (size_t k = 0; k < std::size(kLetters); ++k) {
      EXPECT_TRUE(truthy(
          fmt::format("(function(g) return g.id == {} and g.first == nil and g.same and ({}) end)(got[{}])",
                      kFirstId + k, kLetters[k].check, k + 1)))
          << kLetters[k].format;
    }
  }
};

TEST_P(RpcWire, EveryLetterGoesOutAsItsBytesAndComesBackAsItsValue) {
  open();
  // Has to precede the calls under test: encipher() sends one call of its own and reads its 10
  // bytes, which leaves both ends at the same cipher state.
  if (GetParam() >= 0) encipher(static_cast<uint8_t>(GetParam()));
  register_letters("conn");
  for (size_t k = 0; k < std::size(kLetters); ++k) {
    // The comma is left out for a row without values, since "conn, )" would not parse as Lua.
    lua(fmt::format("rpc_create_pack_cclosure({}, '{}', conn, 0)(nil, conn{}{})", kFirstId + k,
                    kLetters[k].format, *kLetters[k].values ? ", " : "", kLetters[k].values));
  }
  for (size_t k = 0; k < std::size(kLetters); ++k) {
    const std::string expected = joined(header(kFirstId + int(k)), kLetters[k].sent);
    // Reads just as many bytes as expected, so a row packed too long or too short also upsets the
    // rows after it.
    EXPECT_EQ(to_hex(client_bytes(hex(expected).size())), expected) << kLetters[k].format;
  }
  send_to_client(received_stream());
  expect_received();
}

TEST_P(RpcWire, AStreamDribbledByteByByteArrivesWhole) {
  open();
  if (GetParam() >= 0) encipher(static_cast<uint8_t>(GetParam()));
  register_letters("conn");
  // Looping after every byte gives the receiving side the chance to meet unfinished messages.
  // Where the cuts fall depends on the network thread; the parser test below fixes them exactly.
  for (uint8_t byte : received_stream()) {
    send_to_client({byte});
    VUSK::Engine::Network::NetworkMgr_MainThread::Inst().Loop();
  }
  expect_received();
}

// Seed 0 still turns the cipher on, as the script is given seed + 256; only -1 is plain.
INSTANTIATE_TEST_SUITE_P(PlainAndEnciphered, RpcWire, ::testing::Values(-1, 0x00, 0x5A, 0xFF));

// The parser itself, cut at every byte of the stream: what the first part completes comes out at
// once, the rest after the second part, and the calls are the same.
TEST_F(RpcNet, AStreamCutAtEveryByteParsesToTheSameCalls) {
  lua("parsed = Host.RPCConnection()");
  for (size_t k = 0; k < std::size(kLetters); ++k)
    lua(fmt::format("conn = parsed receive({}, '{}')", kFirstId + k, kLetters[k].format));
  auto connection =
      reflect::Ref<RPCConnection>(dynamic_cast<RPCConnection*>(lua("return parsed")[0].as_object().get()));
  const base::Bytes stream = received_stream();
  // Both ends are included, so the first or the second part is empty once, and parsing must return
  // a list, not null, even then.
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    // A new buffer for each cut, but one for both parts, so the tail of a split message is still
    // there when the rest is written.
    CBuffer buffer;
    size_t calls = 0;
    std::vector<uint16_t> ids;
    for (const auto& part : {base::ByteView(stream).first(cut), base::ByteView(stream).subspan(cut)}) {
      buffer.Write(part);
      auto* records = connection->VUSKParse(buffer);
      ASSERT_NE(records, nullptr) << "cut " << cut;
      for (auto& record : *records) {
        ids.push_back(record.id);
        connection->DispatchRpc(record.id, record.datas);
        ++calls;
      }
    }
    ASSERT_EQ(calls, std::size(kLetters)) << "cut " << cut;
    EXPECT_EQ(buffer.DataLength(), 0);
    for (size_t k = 0; k < ids.size(); ++k) EXPECT_EQ(ids[k], kFirstId + k);
  }
  lua("conn = parsed");
  // The last pass left its calls last in `got`: check them as the socket tests do.
  lua(fmt::format("local n = #got got = table.move(got, n - {} + 1, n, 1, {{}})", std::size(kLetters)));
  for (size_t k = 0; k < std::size(kLetters); ++k)
    EXPECT_TRUE(truthy(fmt::format("(function(g) return {} end)(got[{}])", kLetters[k].check, k + 1)))
        << kLetters[k].format;
}

// A peer that reads little at a time: sends go out in parts, each byte enciphered exactly once.
class SlowReader : public RpcNet {
 protected:
  SlowReader() : RpcNet(4096) {}
};

// Each message is 6 header bytes, 4 for i, 4 for the length and 3000 of block, 3014 in all, so
// 1500 calls make about 4.5 MB against a requested receive buffer of 4096 bytes. A byte enciphered
// twice or skipped would put the two cipher states out of step.
TEST_F(SlowReader, PartlyWrittenSendsAreEncipheredOnce) {
  open();
  encipher(0x33);
  constexpr int kCalls = 1500;
  const std::string block(3000, 'q');
  // The whole loop finishes before the peer reads its first byte of these calls, so sends pile up.
  lua(fmt::format(
      "local send = rpc_create_pack_cclosure(9, 'i A', conn, 0) local block = string.rep('q', {}) "
      "for i = 1, {} do send(nil, conn, i, block) end",
      block.size(), kCalls));
  for (int i = 1; i <= kCalls; ++i) {
    // Both numbers are low byte first: call 1500 is dc 05 00 00, and b8 0b 00 00 is the block
    // length 3000.
    base::Bytes expected = hex(fmt::format("09 00 00 00 00 00 {:02x} {:02x} {:02x} {:02x} b8 0b 00 00",
                                           i & 0xFF, (i >> 8) & 0xFF, (i >> 16) & 0xFF, i >> 24));
    expected.insert(expected.end(), block.begin(), block.end());
    const base::Bytes got = client_bytes(expected.size());
    ASSERT_EQ(got, expected) << "call " << i;
  }
}

}  // namespace

namespace {

// Far more than one read takes and more than the receive buffer holds: every call arrives, in order.
TEST_F(RpcNet, ALongEncipheredStreamArrivesInOrder) {
  open();
  encipher(0x5A);
  lua("receive(1, 'i') last, ordered = 0, true");
  // Replaces the recording handler that receive() installed, so 60000 calls update two globals
  // instead of filling `got`.
  lua("conn:ResetUnPackFunc(1, function(_, c, i) ordered = ordered and i == last + 1 last = i end)");
  constexpr int kCalls = 60000;
  base::Bytes stream;
  // 60000 calls of 10 bytes are 600000 bytes. The top byte of i can stay 0 because 60000 is ea60
  // in hex and needs two bytes.
  for (int i = 1; i <= kCalls; ++i)
    stream.insert(stream.end(), {1, 0, 0, 0, 0, 0, uint8_t(i), uint8_t(i >> 8), uint8_t(i >> 16), 0});
  // Sending has its own thread because a full socket could block it, and this thread must keep
  // pumping frames for the receiver to drain.
  std::thread writer([&] { send_to_client(stream); });
  EXPECT_TRUE(pump_until("last == " + std::to_string(kCalls) + " or count('disconnected') > 0",
                         std::chrono::seconds(60)));
  // The writer uses `stream` and the fixture's cipher by reference, so it must end before they go;
  // destroying a joinable std::thread would also terminate the process.
  writer.join();
  EXPECT_TRUE(truthy("ordered and last == " + std::to_string(kCalls))) << lua("return last")[0].as_int();
}

}  // namespace
