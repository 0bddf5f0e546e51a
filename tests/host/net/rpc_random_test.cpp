// Seeded random bytes from the peer end in calls or in onDisconnected: never a crash, a stall or
// a stream left behind.
#include <gtest/gtest.h>

#include <random>

#include "host/net/rpc_fixture.h"

namespace {

using test_support::RpcNet;
using VUSK::Engine::Network::NetworkMgr_NetworkThread;

// A few whole calls, then mostly well-formed headers of registered ids with random values after them, some
// whole calls, and some noise.
base::Bytes random_stream(std::mt19937& random) {
  std::uniform_int_distribution<int> byte(0, 255), kind(0, 9), tail(0, 24), id(1, 4);
  base::Bytes out;
  for (int whole = 0; whole < 5; ++whole)
    out.insert(out.end(), {1, 0, 0, 0, 0, 0, static_cast<uint8_t>(byte(random)), 0, 0, 0});
  while (out.size() < 400) {
    const int k = kind(random);
    if (k < 6) {
      out.insert(out.end(), {static_cast<uint8_t>(id(random)), 0, 0, 0, 0, 0});
      for (int n = tail(random); n > 0; --n) out.push_back(static_cast<uint8_t>(byte(random)));
    } else if (k < 9) {
      out.insert(out.end(), {1, 0, 0, 0, 0, 0, static_cast<uint8_t>(byte(random)), 0, 0, 0});
    } else {
      for (int n = tail(random); n > 0; --n) out.push_back(static_cast<uint8_t>(byte(random)));
    }
  }
  return out;
}

TEST_F(RpcNet, RandomBytesEndInCallsOrDisconnected) {
  constexpr int kSeeds = 40;
  int64_t calls = 0;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    lua("log, got = {}, {}");
    open();
    lua("receive(1, 'i') receive(2, 's,A') receive(3, 'bCchHiIfdsSUA') receive(4, '')");
    if (seed % 2 == 0) encipher(static_cast<uint8_t>(seed * 37));
    std::mt19937 random(static_cast<uint32_t>(seed));
    const base::Bytes stream = random_stream(random);
    std::uniform_int_distribution<size_t> chunk(1, 64);
    for (size_t at = 0; at < stream.size();) {
      const size_t n = std::min(chunk(random), stream.size() - at);
      send_to_client(base::Bytes(stream.begin() + long(at), stream.begin() + long(at + n)));
      at += n;
    }
    peer.close();
    ASSERT_TRUE(pump_until("count('disconnected') == 1")) << "seed " << seed;
    EXPECT_EQ(lua("return count('failed')")[0].as_int(), 0);
    calls += lua("return #got")[0].as_int();
    lua("conn:Shutdown()");
    ciphered = false;
  }
  EXPECT_GT(calls, kSeeds);  // the streams carried calls before they went wrong
  // Every network-side stream has gone with its socket once both of its sides closed.
  for (int id = 1; id <= kSeeds; ++id) {
    bool gone = false;
    for (int turn = 0; turn < 100000 && !gone; ++turn) {
      gone = NetworkMgr_NetworkThread::Inst().GetNetworkStreamByStreamId(id) == nullptr;
      std::this_thread::yield();
    }
    EXPECT_TRUE(gone) << "stream " << id;
  }
}

}  // namespace
