// The client process ends as a player expects: on a signal, on a script's quit and after the game
// server went away, the scripts' quit handler runs, the day's log and the preferences reach the disk,
// the status tells how the run ended, the sanitizers stay quiet and nothing the client started
// outlives it.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "app/client_package.h"
#include "app/x_display.h"
#include "base/file.h"
#include "support/loopback_peer.h"

namespace {

using apptest::ClientProcess;
using apptest::Outcome;
using apptest::Package;
using test_support::hex;
using test_support::LoopbackPeer;
using test_support::LoopbackServer;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The quit handler stores a value that only a flushed preferences file carries to the next start.
const std::string kQuitHandler = R"(
Host.LumoManager.notifyCallback.GameMain_m_lfOnApplicationQuit = function()
  Host.Engine.Preferences.SetString("left", "at quit")
  print("quit handler ran")
end
)";

void expect_clean(const Outcome& outcome, const ClientProcess& client) {
  EXPECT_EQ(outcome.output.find("Sanitizer"), std::string::npos) << outcome.output;
  EXPECT_EQ(outcome.output.find("runtime error:"), std::string::npos) << outcome.output;
  EXPECT_NE(outcome.output.find("LUA: quit handler ran"), std::string::npos) << outcome.output;
  EXPECT_TRUE(client.group_gone());
}

std::string day_log(const Package& package) {
  std::string text;
  std::error_code none;  // no folder before the first start
  for (const auto& entry : fs::directory_iterator(package.persistent() / "Log", none))
    text += base::read_file_text(entry.path());
  return text;
}

/// The request line and headers a client sent, up to the blank line.
std::string read_request(const LoopbackPeer& peer) {
  std::string request;
  while (request.find("\r\n\r\n") == std::string::npos) {
    const base::Bytes byte = peer.read(1);
    if (byte.empty()) break;
    request += static_cast<char>(byte[0]);
  }
  return request;
}

TEST(CleanExit, ASignalEndsTheRunThroughTheQuitHandlerWithTheLogAndPreferencesOnDisk) {
  for (const int number : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(number);
    Package package;
    package.scripts("function StartUp()\n" + kQuitHandler +
                    "print('ready, left ' .. Host.Engine.Preferences.GetString('left', 'never'))\nend\n");
    for (const char* left : {"never", "at quit"}) {
      const size_t logged = day_log(package).size();
      ClientProcess client(package.offline());
      ASSERT_TRUE(client.wait_for(std::string("LUA: ready, left ") + left)) << client.output();
      client.signal(number);
      const Outcome outcome = client.finish();
      EXPECT_EQ(outcome.status, 128 + number) << outcome.output;
      expect_clean(outcome, client);
      // The last lines of this run are in the day's file too.
      const std::string log = day_log(package).substr(logged);
      EXPECT_NE(log.find("LUA: quit handler ran"), std::string::npos) << log;
      EXPECT_NE(log.find("GameMain was destroyed"), std::string::npos) << log;
    }
  }
}

// The player closes the window: the run ends as a script's Quit(0) ends it.
TEST(CleanExit, ClosingTheWindowQuitsWithStatusZero) {
  const apptest::XServer x;
  ASSERT_FALSE(x.display().empty()) << "no virtual X server";
  Package package;
  package.scripts("function StartUp()\n" + kQuitHandler + "print('ready')\nend\n");
  // A desktop session names its bus. Without one, the bus library would try to start a bus for the
  // X display: a process that outlives the client, and a buffer of the failed try that it never frees.
  const std::string session = "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (package.data / "no-bus").string();
  ClientProcess client(package.in_window(), "DISPLAY=" + x.display() + " " + session);
  ASSERT_TRUE(client.wait_for("LUA: ready")) << client.output();
  ASSERT_NE(client.output().find("drawing in window"), std::string::npos) << client.output();
  ASSERT_TRUE(x.close_window("vusk"));
  const Outcome outcome = client.finish();
  EXPECT_EQ(outcome.status, 0) << outcome.output;
  expect_clean(outcome, client);
}

// Both ways of quitting leave while the game connection is up and a download is halfway: each
// socket is closed towards its server.
TEST(CleanExit, QuittingWithAGameConnectionAndADownloadOpenClosesBoth) {
  struct Case {
    const char* name;
    bool by_signal;
    int status;
  };
  for (const Case& c :
       {Case{"a call from the server quits", false, 4}, Case{"SIGTERM", true, 128 + SIGTERM}}) {
    SCOPED_TRACE(c.name);
    LoopbackServer game;
    LoopbackServer site;
    Package package;
    package.scripts("function StartUp()\n" + kQuitHandler + R"(
  connection = Host.RPCConnection()
  connection.onConnected = function(c)
    Host.HTTPHelper.DownloadFileFromURL("http://127.0.0.1:)" +
                    std::to_string(site.port()) + R"(/big.bin", function(ok) print("download ended") end)
    print("connected")
  end
  connection:AddUnPackFunc(12, "Game", "Quit", "i", function(_, c, code) Host.Engine.Application.Quit(code) end)
  print("connecting")
  connection:Connect("127.0.0.1", )" +
                    std::to_string(game.port()) + ")\nend\n");
    ClientProcess client(package.offline());
    // Reading the client's output while it starts keeps its pipe from filling up.
    ASSERT_TRUE(client.wait_for("LUA: connecting")) << client.output();
    const LoopbackPeer server = game.accept(60s);
    ASSERT_TRUE(server.open()) << client.output();
    ASSERT_TRUE(client.wait_for("LUA: connected")) << client.output();
    const LoopbackPeer download = site.accept(60s);
    ASSERT_TRUE(download.open()) << client.output();
    const std::string request = read_request(download);
    ASSERT_EQ(request.rfind("GET /big.bin", 0), 0u) << request;
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\nthe first bytes";
    download.send(base::as_bytes(head));
    ASSERT_TRUE(client.wait_for("LUA: connected")) << client.output();

    if (c.by_signal) {
      client.signal(SIGTERM);
    } else {
      server.send(hex("0c 00  00 00 00 00  04 00 00 00"));
    }
    const Outcome outcome = client.finish();
    EXPECT_EQ(outcome.status, c.status) << outcome.output;
    expect_clean(outcome, client);
    EXPECT_EQ(outcome.output.find("download ended"), std::string::npos) << outcome.output;
    EXPECT_TRUE(server.reads_end(std::chrono::milliseconds(0)));
    EXPECT_TRUE(download.reads_end(std::chrono::milliseconds(0)));
  }
}

// However the game server goes, the scripts hear it once, the client runs on, and it still
// quits cleanly afterwards.
TEST(CleanExit, TheGameServerGoneIsHeardAndTheClientRunsOnAndQuitsCleanly) {
  enum class End { Close, Reset };
  struct Case {
    const char* name;
    const char* sent;
    End end;
    const char* heard;
  };
  for (const Case& c :
       {Case{"closes after a whole call", "0d 00 00 00 00 00 05 00 00 00", End::Close, "LUA: note 5"},
        Case{"closes inside a call", "0d 00 00 00 00 00 05 00", End::Close, nullptr},
        Case{"dies inside a call", "0d 00 00 00", End::Reset, nullptr}}) {
    SCOPED_TRACE(c.name);
    LoopbackServer game;
    Package package;
    package.scripts("function StartUp()\n" + kQuitHandler + R"(
  connection = Host.RPCConnection()
  connection.onConnected = function() print("connected") end
  connection.onDisconnected = function()
    print("disconnected")
    Host.CTickMgr.RegisterTick_lua(function() print("still running") end, 200)
  end
  connection:AddUnPackFunc(13, "Game", "Note", "i", function(_, c, n) print("note " .. n) end)
  print("connecting")
  connection:Connect("127.0.0.1", )" +
                    std::to_string(game.port()) + ")\nend\n");
    ClientProcess client(package.offline());
    ASSERT_TRUE(client.wait_for("LUA: connecting")) << client.output();
    LoopbackPeer server = game.accept(60s);
    ASSERT_TRUE(server.open()) << client.output();
    ASSERT_TRUE(client.wait_for("LUA: connected")) << client.output();
    server.send(hex(c.sent));
    if (c.heard) {
      ASSERT_TRUE(client.wait_for(c.heard)) << client.output();
    }
    c.end == End::Reset ? server.reset() : server.close();
    ASSERT_TRUE(client.wait_for("LUA: still running")) << client.output();

    client.signal(SIGTERM);
    const Outcome outcome = client.finish();
    EXPECT_EQ(outcome.status, 128 + SIGTERM) << outcome.output;
    expect_clean(outcome, client);
    const auto first = outcome.output.find("LUA: disconnected");
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(outcome.output.find("LUA: disconnected", first + 1), std::string::npos) << outcome.output;
  }
}

}  // namespace
