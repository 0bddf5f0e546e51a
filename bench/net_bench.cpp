// Enciphered calls from a loopback socket into a Lua handler, beside a bare read of the same
// bytes; and packing, which in steady use takes every buffer from the pool.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "allocation_counter.h"
#include "base/bytes.h"
#include "host/app/app_client.h"
#include "host/core/performance_mgr.h"
#include "host/lua/lumo_manager.h"
#include "net/network/network_mgr.h"

namespace {

using Clock = std::chrono::steady_clock;
using Lumo = VUSK::Engine::Common::LumoManager;
using VUSK::Engine::Network::NetworkMgr_MainThread;

constexpr int kCalls = 300000;
constexpr int kCallBytes = 10;  // id, zero word, one int32
// Both ends must start the cipher from this same value: the script hands it to the connection, and
// the peer's side starts its own state from it.
constexpr uint8_t kSeed = 0x5A;

// The port is left at zero in the address, so the system picks a free one; getsockname then reads
// it back for the caller.
int listen_loopback(uint16_t& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("listen");
  port = ntohs(address.sin_port);
  return fd;
}

int accept_within(int listener, int ms) {
  pollfd p{listener, POLLIN, 0};
  // Waiting in poll first turns a client that never comes into an exception after ms milliseconds,
  // where accept alone would block for good.
  if (::poll(&p, 1, ms) <= 0) throw std::runtime_error("no client");
  return ::accept(listener, nullptr, nullptr);
}

// One send may take only part of the bytes, so the loop goes on from where it stopped. An error
// ends it quietly, and the reader then sees a short stream. MSG_NOSIGNAL makes a closed connection
// an error return, not a signal that ends the process.
void send_all(int fd, const base::Bytes& bytes) {
  for (size_t at = 0; at < bytes.size();) {
    const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n <= 0) return;
    at += static_cast<size_t>(n);
  }
}

// kCalls calls of id 1 ("i"), enciphered as the peer does; the cipher state runs on.
base::Bytes enciphered_calls(uint8_t& seed) {
  base::Bytes out;
  out.reserve(size_t{kCalls} * kCallBytes);
  for (int i = 0; i < kCalls; ++i) {
    // The last four bytes are i, lowest byte first: 299999 is 0x0493DF and goes out as DF 93 04
    // 00. The top byte can be a constant 0 because kCalls is below 2^24.
    const uint8_t call[kCallBytes] = {1, 0, 0, 0, 0, 0, uint8_t(i), uint8_t(i >> 8), uint8_t(i >> 16), 0};
    for (uint8_t plain : call) {
      // The seed moves on by the plain byte, not the enciphered one. From 0x5A, the plain byte 1
      // goes out as 0x5B and the seed becomes 0x5B; a plain 0 then goes out as 0x5B and leaves the
      // seed as it is.
      out.push_back(plain ^ seed);
      seed = static_cast<uint8_t>(seed + plain);
    }
  }
  return out;
}

// The condition is a Lua expression, tested after each Loop on the calling thread. False means the
// limit passed first.
bool pump_until(const std::string& condition, std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    NetworkMgr_MainThread::Inst().Loop();
    if (Lumo::DoLuaScript("return " + condition)[0].as_bool()) return true;
  }
  return false;
}

// One script environment, network thread and connected peer for the whole run.
struct Connected {
  // port must stay declared before listener: listen_loopback writes to it while listener is being
  // initialised, and a later initialiser would set it back to 0.
  uint16_t port = 0;
  int listener = listen_loopback(port);
  int peer = -1;
  // The peer's cipher state lives as long as the connection, since each batch has to go on from
  // the byte where the last one ended.
  uint8_t to_client = kSeed;
  Connected() {
    Lumo::CreateLuaEnv();
    Lumo::RegisterCFunction();
    VUSK::Engine::CAppClient::IsRunning = true;
    VUSK::Engine::Network::NetworkMgr_NetworkThread::Inst().Start();
    CPerformanceMgr::Inst().set_Enable(false);
    Lumo::DoLuaScript(R"(
      handled, connected = 0, false
      conn = Host.RPCConnection()
      conn.onConnected = function() connected = true end
      conn:AddUnPackFunc(1, 'Bench', 'Call', 'i', function(_, c, i) handled = handled + 1 end)
      conn:Connect('127.0.0.1', )" +
                      std::to_string(port) + ")");
    peer = accept_within(listener, 10000);
    // The flag is set by the script's onConnected, so the connection has to be pumped before it
    // can be seen.
    if (!pump_until("connected", std::chrono::seconds(10))) throw std::runtime_error("not connected");
    Lumo::DoLuaScript("conn:DropSend(false) conn:SetNetworkEncryptCipher(" + std::to_string(kSeed) + ")");
    // A first call out proves the cipher is on at the far end before the peer enciphers.
    Lumo::DoLuaScript("rpc_create_pack_cclosure(2, '', conn, 0)(nil, conn)");
    // A call without arguments is just the id and the zero word, 2 + 4 bytes. Its content is not
    // looked at; its arrival is what counts.
    uint8_t first[6];
    if (::recv(peer, first, sizeof first, MSG_WAITALL) != 6) throw std::runtime_error("no first call");
  }
  // Built at the first call and shared by the benchmarks that need a live connection, so the
  // script's globals, such as conn, outlast each of them.
  static Connected& get() {
    static Connected connected;
    return connected;
  }
};

void BM_EncipheredCallsIntoLua(benchmark::State& state) {
  Connected& c = Connected::get();
  double calls_per_second = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Enciphering is done with the timer paused. The shared state has now moved on by this whole
    // batch, so the batch must be sent in full and in order or later ones will not decipher.
    const base::Bytes stream = enciphered_calls(c.to_client);
    Lumo::DoLuaScript("handled = 0");
    state.ResumeTiming();
    const auto start = Clock::now();
    // The batch is 300,000 * 10 = 3,000,000 bytes, more than the socket should be counted on to
    // buffer, so it is written from a second thread while this one pumps.
    std::thread writer([&] { send_all(c.peer, stream); });
    const bool all = pump_until("handled == " + std::to_string(kCalls), std::chrono::seconds(60));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    writer.join();
    if (!all) {
      static std::string missing;
      missing = "calls missing: " + Lumo::DoLuaScript("return tostring(handled)")[0].as_text() + " after " +
                std::to_string(seconds) + " s";
      state.SkipWithError(missing.c_str());
    }
    // Taken from its own clock, which stops before the join. Each iteration overwrites it, so the
    // counter shows the last one.
    calls_per_second = kCalls / seconds;
  }
  state.counters["calls_per_s"] = calls_per_second;
}

void BM_BareReadOfTheSameBytes(benchmark::State& state) {
  // A local seed gives the same bytes as the first batch of the enciphered run and leaves the live
  // connection's state alone.
  uint8_t seed = kSeed;
  const base::Bytes stream = enciphered_calls(seed);
  uint16_t port = 0;
  const int listener = listen_loopback(port);
  const int client = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
  const int peer = accept_within(listener, 10000);
  base::Bytes into(65536);
  double calls_per_second = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    std::thread writer([&] { send_all(peer, stream); });
    size_t got = 0;
    while (got < stream.size()) {
      const ssize_t n = ::recv(client, into.data(), into.size(), 0);
      // A closed or failed connection ends the read early; the rate is worked out from the bytes
      // that did arrive.
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    writer.join();
    calls_per_second =
        static_cast<double>(got / kCallBytes) / std::chrono::duration<double>(Clock::now() - start).count();
  }
  state.counters["calls_per_s"] = calls_per_second;
  ::close(client);
  ::close(peer);
  ::close(listener);
}

// Packing with sends dropped: each buffer goes back to the pool at once, as it does in steady
// traffic once the network thread has returned the first ones.
void BM_PackSteadyAllocations(benchmark::State& state) {
  // The script below uses the global conn, which exists only once this has run. Its 100 packs fill
  // the pool before counting starts.
  Connected::get();
  Lumo::DoLuaScript(R"(
    conn:DropSend(true)
    pack = rpc_create_pack_cclosure(3, 'i h s A', conn, 0)
    function pack_many(n) for i = 1, n do pack(nil, conn, i, 7, 'name', 'text') end end
    pack_many(100)
  )");
  constexpr int kPacks = 100000;
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = bench::heap_allocations();
    // One script call runs all the packs, so its own cost is spread thin: 10 allocations in
    // 100,000 packs would show as 0.0001.
    Lumo::DoLuaScript("pack_many(" + std::to_string(kPacks) + ")");
    allocations += bench::heap_allocations() - before;
  }
  // The script call itself allocates a few blocks; the packs add none.
  state.counters["allocations_per_pack"] =
      static_cast<double>(allocations) / (double(kPacks) * state.iterations());
  state.SetItemsProcessed(state.iterations() * kPacks);
  // The connection outlives this function, so sending is switched on again for whatever uses it
  // next.
  Lumo::DoLuaScript("conn:DropSend(false)");
}

}  // namespace

BENCHMARK(BM_EncipheredCallsIntoLua)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareReadOfTheSameBytes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PackSteadyAllocations)->Unit(benchmark::kMillisecond)->Iterations(3);
