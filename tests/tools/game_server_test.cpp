// The development game server on a free loopback port, played by client scripts through the real
// bridge: replies from the reply file, echoes, a cipher handshake, and the faults it refuses.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <mutex>
#include <random>

#include "game_server.h"
#include "host/net/rpc_fixture.h"

namespace {

// "$1" stands for the first value of the incoming call. A reply with no "args" passes on the
// values that came in, a call with no entry under "replies" (Every) is echoed, and an empty list
// (Quiet) answers nothing. Formats may be split by spaces or commas.
constexpr const char* kReplies = R"({
  "calls": {
    "Hello": {"id": 1, "format": "s"},
    "Seed":  {"id": 2, "format": "C S"},
    "Chat":  {"id": 3, "format": "i S"},
    "Told":  {"id": 4, "format": "S,i,b"},
    "Every": {"id": 5, "format": "b C c h H i I f d s S U A"},
    "Quiet": {"id": 6},
  },
  "replies": {
    "Hello": [{"call": "Seed", "args": [77, "$1"], "cipher": 77}],
    "Chat":  [{"call": "Told", "args": ["$2", "$1", true]}, {"call": "Chat"}],
    "Quiet": []
  }
})";

// The game's callback writes to `heard` under `lock`, so both are declared before `game`: they
// exist when it starts and outlive it when the fixture is torn down.
struct GameServerPlay : test_support::RpcNet {
  std::mutex lock;
  std::vector<std::string> heard;
  devserver::GameServer game{devserver::GameScript(kReplies), 0, [this](const std::string& line) {
                               std::lock_guard hold(lock);
                               heard.push_back(line);
                             }};

  // play() opens a connection and registers the four calls the server may send back; once
  // connected it says Hello('bob'), so each test begins with a Seed on its way. send() packs any
  // later call on whichever connection `conn` names at that moment.
  GameServerPlay() {
    lua(R"(
      function play(port)
        open(port)
        receive(2, 'C S') receive(3, 'i S') receive(4, 'S,i,b') receive(5, 'b C c h H i I f d s S U A')
        conn.onConnected = function(c)
          note('connected')
          c:DropSend(false)
          rpc_create_pack_cclosure(1, 's', c, 0)(nil, c, 'bob')
        end
      end
      function send(id, format, ...) rpc_create_pack_cclosure(id, format, conn, 0)(nil, conn, ...) end
    )");
  }
  // Matches part of a line, so tests need not repeat the rest of what the server logs.
  bool heard_line(const std::string& text) {
    std::lock_guard hold(lock);
    for (const auto& line : heard)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(GameServerPlay, RepliesEchoesAndACipherHandshakeOverARealSocket) {
  lua("play(" + std::to_string(game.port()) + ")");
  // The Seed has to arrive before the next step, because its first value is the cipher key that
  // the client sets.
  ASSERT_TRUE(pump_until("#got == 1"));
  EXPECT_TRUE(truthy("got[1].id == 2 and got[1][1] == 77 and got[1][2] == 'bob' and got[1].same"));

  // Both directions are enciphered from here, starting from the seed.
  lua(R"(
    conn:SetNetworkEncryptCipher(got[1][1])
    send(6, '')
    send(3, 'i S', 7, 'hi')
    send(5, 'b C c h H i I f d s S U A', true, 200, -1, -2, 65535, -3, 4000000000, 1.5, -0.25, 'x', 'y\0z', 'u', 'long')
  )");
  // Seed, Told, Chat and Every make four. Quiet was sent first and adds none, so the count also
  // shows that it had no reply.
  ASSERT_TRUE(pump_until("#got == 4"));
  // Told's arguments are "$2", "$1", true, so Chat(7, 'hi') comes back as ('hi', 7, true); the
  // bare Chat reply after it keeps the original order.
  EXPECT_TRUE(truthy("got[2].id == 4 and got[2][1] == 'hi' and got[2][2] == 7 and got[2][3] == true"));
  EXPECT_TRUE(truthy("got[3].id == 3 and got[3][1] == 7 and got[3][2] == 'hi'"));
  // The values press on width and sign: 200 does not fit a signed byte, nor 4000000000 a signed
  // 32-bit integer. 1.5 and -0.25 are exact in binary, so == holds even through a float, and
  // 'y\0z' shows that texts go by length and not up to a zero byte.
  EXPECT_TRUE(truthy(R"(got[4].id == 5 and got[4][1] == true and got[4][2] == 200 and got[4][3] == -1
    and got[4][4] == -2 and got[4][5] == 65535 and got[4][6] == -3 and got[4][7] == 4000000000
    and got[4][8] == 1.5 and got[4][9] == -0.25 and got[4][10] == 'x' and got[4][11] == 'y\0z'
    and got[4][12] == 'u' and got[4][13] == 'long')"));
  EXPECT_TRUE(heard_line(R"(Hello("bob") -> Seed(77, "bob") [cipher 77])"));
  EXPECT_TRUE(heard_line("Quiet() -> nothing"));
  EXPECT_EQ(lua("return count('disconnected')")[0].as_int(), 0);
}

TEST_F(GameServerPlay, AClientThatIgnoresTheSeedIsCutOff) {
  lua("play(" + std::to_string(game.port()) + ")");
  ASSERT_TRUE(pump_until("#got == 1"));
  lua("send(3, 'i S', 7, 'hi')");  // plain, where the server now deciphers
  ASSERT_TRUE(pump_until("count('disconnected') == 1"));
  // The one message is the Seed from before; the unciphered Chat got no reply.
  EXPECT_EQ(lua("return #got")[0].as_int(), 1);
  EXPECT_TRUE(heard_line("is not in the reply file; closing"));
}

TEST_F(GameServerPlay, EveryClientHasItsOwnStream) {
  lua("play(" + std::to_string(game.port()) + ") first = conn");
  ASSERT_TRUE(pump_until("#got == 1"));
  // Clearing `got` lets the same count of one wait for the second connection's Seed.
  lua("got = {} play(" + std::to_string(game.port()) + ")");
  ASSERT_TRUE(pump_until("#got == 1"));  // the second hello was read plain: a fresh cipher state
  // Quiet goes out on the second connection only, which moves that cipher stream on while the
  // first stays at its start. The Chat sent next on `first` is readable only if the server keeps a
  // separate state for each connection.
  lua("first:SetNetworkEncryptCipher(77) conn:SetNetworkEncryptCipher(77) send(6, '')");
  lua("conn = first send(3, 'i S', 1, 'one')");
  // The second Seed, then Told and Chat for the first connection: Told has the text first, Chat
  // has it second.
  ASSERT_TRUE(pump_until("#got == 3"));
  EXPECT_TRUE(truthy("got[2][1] == 'one' and got[3][2] == 'one'"));
}

// Seeded noise from a client ends in replies or a closed connection, and the server goes on
// serving others.
TEST(GameServerNoise, RandomBytesNeverStopTheServer) {
  devserver::GameServer game{devserver::GameScript(kReplies), 0};
  const auto dial = [&] {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(game.port()));
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return test_support::LoopbackPeer(fd);
  };
  // Fixed seeds make a failing run repeatable.
  for (const uint32_t seed : {1u, 2u, 3u, 42u, 1234u}) {
    std::mt19937 random(seed);
    base::Bytes noise(4096);
    for (auto& byte : noise) byte = static_cast<uint8_t>(random());
    // With the high byte zeroed below, the seeds give ids 1, 2, 3, 0 and 2: four start with a call
    // from the reply file, and 0 is none of its ids.
    noise[0] = static_cast<uint8_t>(seed % 7);  // sometimes a named id first
    noise[1] = 0;
    test_support::LoopbackPeer client = dial();
    client.send(noise);
    // Noise may end in the middle of a message. Closing the sending side tells the server that the
    // rest will not come, so the read below can end.
    client.shutdown_send();
    client.read(1 << 20);  // whatever comes back, until the server closes
  }
  test_support::LoopbackPeer client = dial();
  // Two messages in one send: Quiet with its six bytes, then Chat(5, "hi") with fourteen. The 29
  // bytes back are Told("hi", 5, true) in 15 and the Chat echo in 14.
  client.send(test_support::hex("06 00 00 00 00 00 03 00 00 00 00 00 05 00 00 00 02 00 68 69"));
  EXPECT_EQ(test_support::to_hex(client.read(29)),
            "04 00 00 00 00 00 02 00 68 69 05 00 00 00 01 03 00 00 00 00 00 05 00 00 00 02 00 68 69");
}

TEST(GameScriptFile, FaultsAreNamed) {
  // Each text has a single fault, and `said` is the part of the message that must name it, so
  // someone editing a reply file learns which call or value to look at.
  const struct {
    const char* json;
    const char* said;
  } cases[] = {
      {"[]", "an object with \"calls\""},
      {R"({"calls": {"A": {"format": "i"}}})", "A: an integer \"id\""},
      {R"({"calls": {"A": {"id": 70000}}})", "0 to 65535"},
      {R"({"calls": {"A": {"id": 1, "format": "i2"}}})", "'2' is no format letter"},
      {R"({"calls": {"A": {"id": 1, "format": 5}}})", "A: \"format\" must be a text"},
      {R"({"calls": {"A": {"id": 1}, "B": {"id": 1}}})", "the id 1 names two calls"},
      {R"({"calls": {"A": {"id": 1}}, "replies": {"B": []}})", "no call is named B"},
      {R"({"calls": {"A": {"id": 1, "format": "i"}, "B": {"id": 2, "format": "i i"}},
           "replies": {"A": [{"call": "B", "args": [1]}]}})",
       "1 values for a format of 2"},
      {R"({"calls": {"A": {"id": 1, "format": "i"}, "B": {"id": 2, "format": "i i"}},
           "replies": {"A": [{"call": "B"}]}})",
       "as many values"},
      {R"({"calls": {"A": {"id": 1, "format": "i"}}, "replies": {"A": [{"call": "A", "args": ["$2"]}]}})",
       "$2 names no value of A"},
      {R"({"calls": {"A": {"id": 1}}, "replies": {"A": [{"call": "A", "cipher": 256}]}})", "0 to 255"},
      {"{", "reply file"},
  };
  for (const auto& c : cases) {
    try {
      devserver::GameScript script(c.json);
      // Reached only when the constructor did not throw.
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const std::runtime_error& fault) {
      EXPECT_NE(std::string(fault.what()).find(c.said), std::string::npos) << fault.what();
    }
  }
}

TEST(GameScriptFile, RepliesThatDoNotFitTheirFormatAreRefusedAtAnswerTime) {
  // Loading succeeds here, since the number of values is right; whether a value suits its format
  // letter depends on the call that comes in.
  devserver::GameScript script(R"({"calls": {"A": {"id": 1, "format": "s"}, "B": {"id": 2, "format": "i"},
      "C": {"id": 3, "format": "s"}},
    "replies": {"A": [{"call": "B", "args": ["$1"]}], "B": [{"call": "C", "args": [")" +
                               std::string(300, 'x') + R"("]}]}})");
  // Format "s" puts one length byte before the text, here 02. "no" cannot be turned into the
  // integer that B wants, while "42" below can and arrives as 2a.
  const base::Bytes text_for_a_number = test_support::hex("01 00 00 00 00 00 02 6e 6f");  // A("no")
  EXPECT_THROW(script.answer(1, text_for_a_number), std::runtime_error);
  const base::Bytes numeric = test_support::hex("01 00 00 00 00 00 02 34 32");  // A("42")
  const auto answer = script.answer(1, numeric);
  ASSERT_EQ(answer.replies.size(), 1u);
  EXPECT_EQ(test_support::to_hex(answer.replies[0].message), "02 00 00 00 00 00 2a 00 00 00");
  // B's reply carries 300 characters in an "s", whose single length byte reaches no further than
  // 255.
  EXPECT_THROW(script.answer(2, test_support::hex("02 00 00 00 00 00 01 00 00 00")), std::runtime_error);
}

}  // namespace
