// Where the client logs in: the IP configuration over loopback (primary, backup, the newer-copy
// rule, the persistent and packaged copies), the login server list, its parsing and shuffle, and
// host-name resolution.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>

#include "base/file.h"
#include "base/json.h"
#include "engine/random/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/storage/folders.h"
#include "host/settings/settings.h"
#include "host/utilities/utilities.h"
#include "host/utilities/utilities_templates.h"
#include "launch/patch_wnd/launch_patch_wnd.h"
#include "platform/sdk/hub_sdk_manager.h"
#include "script/state.h"
#include "support/frame_driver.h"
#include "support/http_server.h"

namespace {

using VUSK::Engine::CLaunchPatchWnd;
namespace fs = std::filesystem;

std::vector<std::pair<std::string, int>> pairs(const std::vector<reflect::Ref<IPPort>>& list) {
  std::vector<std::pair<std::string, int>> out;
  // A missing address turns into "?" so that it shows up in a failed comparison instead of
  // throwing.
  for (const auto& p : list) out.emplace_back(p->ip.value_or("?"), p->port);
  return out;
}

// The "client_app_" events posted since the list was cleared, in order.
std::vector<std::string> events() {
  std::vector<std::string> names;
  for (const std::string& report : HubSdkManager::CacheQMTRList) {
    const size_t at = report.find("client_app_");
    // The name runs from "client_app_" up to the next quote, so a report holding
    // "client_app_svrgroupid_ok" in quotes gives exactly that text. Reports without the prefix are
    // skipped, and only the first match in a report is taken.
    if (at != std::string::npos) names.push_back(report.substr(at, report.find('"', at) - at));
  }
  return names;
}

// One loopback server plays the primary host, the backup host and the login list host, told apart
// by path. Tests steer it by assigning to the body and status members and then drive the window's
// coroutines with run(). Results are read from the static Utilities fields and the cached reports,
// which is why the constructor clears both.
struct LaunchServers : ::testing::Test {
  test_support::HttpServer server;
  engine::World world;
  reflect::Ref<CLaunchPatchWnd> window =
      world.create_object("LaunchPatchWnd")->AddComponent<CLaunchPatchWnd>();
  fs::path persistent = fs::path(engine::Folders::current().persistent()) / "IPConfig.txt";
  fs::path packaged = fs::path(engine::Folders::current().packaged()) / "IPConfig.txt";
  std::string primary = R"({"version": "3", "server_port": "9000"})", backup = primary;
  int primary_status = 200, backup_status = 200;

  LaunchServers() {
    Settings::current().load_text(R"({"launch": {"ipconfig_host": ")" + server.url("") +
                                  R"(", "ipconfig_backup_host": ")" + server.url("/") +
                                  R"(", "login_list_host_cn": ")" + server.url("") + R"("}})");
    // The handler reads the members through this at each request, so a test can change the reply
    // after the route is registered, even between two runs.
    server.routes().Get("/aws_publish/IPConfig.txt", [this](const httplib::Request&, httplib::Response& res) {
      res.status = primary_status;
      res.set_content(primary, "text/plain");
    });
    server.routes().Get("/vyk-patch/aws_publish/IPConfig.txt",
                        [this](const httplib::Request&, httplib::Response& res) {
                          res.status = backup_status;
                          res.set_content(backup, "text/plain");
                        });
    // Tests start without a persistent copy, and one that needs it writes its own. The packaged
    // copy is always there, with version 2 written as a number, and it is the fallback expected
    // whenever the remote copy is refused.
    fs::remove(persistent);
    base::create_folders(packaged.parent_path());
    base::write_file_atomic(packaged, std::string_view(R"({"version": 2, "server_port": "7000",
      "server_group_id": "g1", "server_ip_test": "10.1.1.1", "server_ip_official": "unused"})"));
    Utilities::ServerIP.reset();
    Utilities::ServerPort = 0;
    Utilities::ServerGroupID.reset();
    Utilities::ServerList.clear();
    HubSdkManager::CacheQMTRList.clear();
  }
  ~LaunchServers() override {
    fs::remove(persistent);
    fs::remove(packaged);
    Settings::current().load_text("{}");
    Utilities::ServerList.clear();
  }

  // Takes a step that has not been started, starts it on the window and draws frames until it is
  // done or the helper gives up. The ASSERT only leaves this function, so the calling test goes on
  // to its own checks even after a failure here.
  void run(const reflect::Ref<engine::StepHandle>& unstarted) {
    auto step = window->StartCoroutine(unstarted);
    test_support::frames_until_settled([&] { world.frame(0.02); }, [&] { return step->done(); });
    ASSERT_TRUE(step->done());
  }
};

TEST_F(LaunchServers, ANewerOrEqualRemoteCopyIsAppliedAndStoredOverThePersistentOne) {
  // The persistent version is the text "3" and the remote one the number 3. They have to compare
  // as equal, and equal is enough for the remote copy to win.
  base::write_file_atomic(persistent, std::string_view(R"({"version": "3", "server_port": "7100",
    "server_group_id": "local", "server_ip_test": "10.2.2.2"})"));
  primary = R"({"version": 3, "server_port": "7200", "server_group_id": "g9",
    "server_ip_official": "10.9.9.9", "extra": "kept"})";
  run(window->CheckIPConfigVersion());
  EXPECT_EQ(Utilities::ServerIP, "10.9.9.9");
  EXPECT_EQ(Utilities::ServerPort, 7200);
  EXPECT_EQ(Utilities::ServerGroupID, "g9");
  script::ScriptState state;  // where the scripts read them
  const auto read = state.run("return Host.Utilities.ServerIP, Host.Utilities.ServerPort");
  EXPECT_EQ(read[0].as_text(), "10.9.9.9");
  EXPECT_EQ(read[1].as_int(), 7200);
  const base::Json stored = base::parse_json(base::read_file_text(persistent));
  // The unknown field survives, so the document is stored as a whole and not rebuilt from the
  // known settings. The version arrived as a number and is stored as text.
  EXPECT_EQ(stored["extra"], "kept");
  EXPECT_EQ(stored["version"], "3");
  EXPECT_EQ(server.hits("/aws_publish/IPConfig.txt"), 1);
  // The first request to the primary succeeded, so there was no retry and the backup was not
  // asked.
  EXPECT_EQ(server.hits("/vyk-patch/aws_publish/IPConfig.txt"), 0);
  EXPECT_EQ(events(), (std::vector<std::string>{"client_app_checkipconfig_start",
                                                "client_app_checkipconfig_finalsuccess",
                                                "client_app_checkipconfig_end"}));
}

TEST_F(LaunchServers, ThePackagedCopyStandsWhenTheRemoteOneIsOlderBrokenOrUnreachable) {
  struct Case {
    const char* name;
    int primary_status, backup_status;
    const char* backup;
    int primary_hits, backup_hits;
    const char* ip;
    int port;
    const char* group;
  };
  // A failing address is tried three times, the primary before the backup. A 200 reply ends the
  // attempts even if its content is then refused: "not json" costs one backup request, while
  // "unreachable" costs three. In the last row version "2" equals the packaged 2 and is accepted,
  // and since that reply names no group, the group becomes empty instead of staying "g1".
  const Case cases[] = {
      {"older", 500, 200, R"({"version": "1", "server_ip_official": "10.8.8.8"})", 3, 1, "10.1.1.1", 7000,
       "g1"},
      {"no version", 404, 200, R"({"server_port": "1"})", 3, 1, "10.1.1.1", 7000, "g1"},
      {"not json", 500, 200, "<html>", 3, 1, "10.1.1.1", 7000, "g1"},
      {"unreachable", 500, 503, "", 3, 3, "10.1.1.1", 7000, "g1"},
      // Taken without an official address: the group and port change, the address stays.
      {"no address", 500, 200, R"({"version": "2", "server_port": "7300"})", 3, 1, "10.1.1.1", 7300, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    primary_status = c.primary_status, backup_status = c.backup_status, backup = c.backup;
    // The server's hit counts add up over all the cases, so each case compares the difference with
    // its own start.
    const int primary_before = server.hits("/aws_publish/IPConfig.txt");
    const int backup_before = server.hits("/vyk-patch/aws_publish/IPConfig.txt");
    run(window->CheckIPConfigVersion());
    EXPECT_EQ(server.hits("/aws_publish/IPConfig.txt") - primary_before, c.primary_hits);
    EXPECT_EQ(server.hits("/vyk-patch/aws_publish/IPConfig.txt") - backup_before, c.backup_hits);
    EXPECT_EQ(Utilities::ServerIP, c.ip);
    EXPECT_EQ(Utilities::ServerPort, c.port);
    EXPECT_EQ(Utilities::ServerGroupID, c.group);
    EXPECT_FALSE(fs::exists(persistent));  // a device without a persistent copy never gets one
  }
}

TEST_F(LaunchServers, AnEmptyAddressIsReportedAsAFinalFailure) {
  // This packaged copy has a version but no address, and with both hosts failing nothing else can
  // supply one.
  base::write_file_atomic(packaged, std::string_view(R"({"version": "2"})"));
  primary_status = backup_status = 500;
  run(window->CheckIPConfigVersion());
  EXPECT_EQ(events(),
            (std::vector<std::string>{"client_app_checkipconfig_start", "client_app_checkipconfig_finalfail",
                                      "client_app_checkipconfig_end"}));
  // The fixture had reset the address; afterwards it holds an empty text, not an unset value.
  EXPECT_EQ(Utilities::ServerIP, "");
}

TEST_F(LaunchServers, TheAddressesAreTheServicesPathsOnTheConfiguredHosts) {
  // Slashes at the end of a host are dropped before the path is added, whether one or two, while a
  // path such as /mirror and a port such as 8443 are kept. The {0} stays in the result as the
  // place where the group id goes.
  Settings::current().load_text(R"({"launch": {
    "ipconfig_host": "https://cdn.test/", "ipconfig_backup_host": "https://update.test/mirror",
    "login_list_host_cn": "https://login.test//", "login_list_host_oversea": "https://login.test:8443"}})");
  EXPECT_EQ(CLaunchPatchWnd::GetIPConfigURL(false), "https://cdn.test/aws_publish/IPConfig.txt");
  EXPECT_EQ(CLaunchPatchWnd::GetIPConfigURL(true),
            "https://update.test/mirror/vyk-patch/aws_publish/IPConfig.txt");
  EXPECT_EQ(CLaunchPatchWnd::GetServerListURLFormat(), "https://login.test/login_list/loginlist_{0}.txt");
  EXPECT_EQ(CLaunchPatchWnd::GetServerListURLFormatOverSea(),
            "https://login.test:8443/login_list/loginlist_{0}.txt");

  // A whole address wins over its host; without either the address is empty.
  Settings::current().load_text(R"({"launch": {"ipconfig_host": "https://cdn.test",
    "ipconfig_url": "https://other.test/ip.json", "login_list_host_cn": ""}})");
  EXPECT_EQ(CLaunchPatchWnd::IPCONFIG_URL(), "https://other.test/ip.json");
  // The new settings replace the earlier ones, so the backup host is gone. The address is then
  // empty as a whole, not a bare path without a host; the login list host, present but empty,
  // gives the same result.
  EXPECT_EQ(CLaunchPatchWnd::BACKUP_IPCONFIG_URL(), "");
  EXPECT_EQ(CLaunchPatchWnd::SERVER_LIST_GROUP_S3_URL_CN(), "");
}

TEST_F(LaunchServers, TheGroupsLoginListIsInstalledShuffledAndAFailedOneLeavesThePrevious) {
  // Only group g7 has a route, so the request for the group "missing" further down is answered
  // with 404.
  server.routes().Get("/login_list/loginlist_g7.txt", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("10.0.0.1:7001,7002;10.0.0.2:7003", "text/plain");
  });
  Utilities::ServerGroupID = "g7";
  // The same seed is set before the run and again before the expected list is shuffled, so both
  // shuffles make the same draws. This holds only while CheckServerGroupIP takes no other random
  // number before it shuffles.
  engine::Random::current().seed(11);
  run(window->CheckServerGroupIP());
  auto expected = CLaunchPatchWnd::ParseServerGroups("10.0.0.1:7001,7002;10.0.0.2:7003");
  engine::Random::current().seed(11);
  Utilities::Shuffle(expected);
  EXPECT_EQ(pairs(Utilities::ServerList), pairs(expected));
  EXPECT_EQ(events(), (std::vector<std::string>{"client_app_svrgroupid_start", "client_app_svrgroupid_ok"}));

  HubSdkManager::CacheQMTRList.clear();
  Utilities::ServerGroupID = "missing";
  run(window->CheckServerGroupIP());
  // The list of g7 is still installed in its shuffled order: the failed download neither cleared
  // it nor shuffled it again.
  EXPECT_EQ(pairs(Utilities::ServerList), pairs(expected));
  EXPECT_EQ(events(),
            (std::vector<std::string>{"client_app_svrgroupid_start", "client_app_svrgroupid_fail"}));
  // The failure event is the last report, and it has to carry the HTTP status, the file asked for
  // and a clientVersion field.
  const std::string& failure = HubSdkManager::CacheQMTRList.back();
  EXPECT_NE(failure.find("404"), std::string::npos) << failure;
  EXPECT_NE(failure.find("loginlist_missing.txt"), std::string::npos) << failure;
  EXPECT_NE(failure.find("clientVersion"), std::string::npos) << failure;

  HubSdkManager::CacheQMTRList.clear();
  Utilities::ServerGroupID = "";
  const auto seen = server.seen().size();
  run(window->CheckServerGroupIP());
  // With an empty group id the step ends before any request is sent, and it posts neither a start
  // nor a failure event.
  EXPECT_EQ(server.seen().size(), seen);
  EXPECT_TRUE(events().empty());
}

TEST(LaunchServerList, ParsesPairsInOrderAndStopsAtAMalformedEntry) {
  using List = std::vector<std::pair<std::string, int>>;
  // In "a:1;b;c:2" the entry b has no port part, so parsing stops there: a is kept and c is not
  // reached. A port that is no number becomes 0, a third part after a second colon is ignored, and
  // empty entries or ports are skipped without stopping.
  const std::pair<const char*, List> cases[] = {
      {"10.0.0.1:7001,7002;10.0.0.2:7003", {{"10.0.0.1", 7001}, {"10.0.0.1", 7002}, {"10.0.0.2", 7003}}},
      {"a:1;b;c:2", {{"a", 1}}},
      {"h:x", {{"h", 0}}},
      {"h:1:2", {{"h", 1}}},
      {";;a:1,,2;", {{"a", 1}, {"a", 2}}},
      {" a: 1", {{" a", 1}}},  // the address is not trimmed; the number reads as a number does
      {"", {}},
      {"b", {}},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(pairs(CLaunchPatchWnd::ParseServerGroups(text)), expected) << text;

  auto previous = CLaunchPatchWnd::ParseServerGroups("p:1");
  Utilities::ServerList = previous;
  // An empty list is not installed, so the addresses already in Utilities::ServerList stay usable.
  // That list is static, hence the clear at the end.
  CLaunchPatchWnd::SetupLoginIPAndPort({});
  EXPECT_EQ(pairs(Utilities::ServerList), List({{"p", 1}}));
  Utilities::ServerList.clear();
}

TEST(LaunchServerList, TheRandomAddressIsUniformOverTheList) {
  EXPECT_FALSE(CLaunchPatchWnd::GetRandomIP({}));
  const std::vector<std::string> list = {"a", "b", "c"};
  std::map<std::string, int> picked;
  engine::Random::current().seed(5);
  // 300 draws over three names average 100 each. The bound of 60 leaves room for chance, and the
  // fixed seed makes the counts repeatable. The result can be dereferenced because the list is not
  // empty.
  for (int i = 0; i < 300; ++i) ++picked[*CLaunchPatchWnd::GetRandomIP(list)];
  ASSERT_EQ(picked.size(), 3u);
  for (const auto& [name, n] : picked) EXPECT_GT(n, 60) << name;
}

TEST(LaunchResolve, NumericAddressesComeBackAtOnceAndANameThroughTheResolver) {
  engine::World world;
  auto window = world.create_object("LaunchPatchWnd")->AddComponent<CLaunchPatchWnd>();
  auto resolve = [&](const std::string& host, int* frames) {
    // The outer optional tells whether the callback ran, the inner one whether it brought an
    // address. A lookup that failed can thus be told from one that has not answered yet.
    std::optional<std::optional<std::string>> answer;
    auto step = window->StartCoroutine(window->ResolveServerIP(
        host, CLaunchPatchWnd::ResolveCallback::from([&](std::optional<std::string> a) { answer = a; })));
    // Counts the frames drawn until the callback has run. It stays 0 only if the answer came while
    // the coroutine was being started.
    int n = 0;
    test_support::frames_until_settled(
        [&] {
          world.frame(0.02);
          ++n;
        },
        [&] { return answer.has_value(); });
    if (frames) *frames = n;
    // If no answer arrives, a text that no test expects is returned, so a timeout cannot pass for
    // the empty result of a failed lookup.
    return answer.value_or(std::optional<std::string>("<no answer>"));
  };
  int frames = 0;
  EXPECT_EQ(resolve("192.168.3.4", &frames), "192.168.3.4");
  EXPECT_EQ(frames, 0);  // answered as the step starts, without a lookup
  EXPECT_EQ(resolve("fe80::1", &frames), "fe80::1");
  EXPECT_EQ(frames, 0);
  const auto local = resolve("localhost", nullptr);
  ASSERT_TRUE(local);
  // The name may resolve to the IPv4 or the IPv6 loopback address, depending on the machine, so
  // both are accepted.
  EXPECT_TRUE(*local == "127.0.0.1" || *local == "::1") << *local;
  EXPECT_EQ(resolve("", nullptr), std::nullopt);  // three failed lookups give nothing
}

}  // namespace
