// The client's HTTP operations against a loopback server, called from Lua through the bridge where
// scripts are the callers: server lists, simple requests, file and picture downloads, notices and
// the signed form upload.
#include "net/http_helper.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <thread>

#include "../host/app/app_fixture.h"
#include "../support/http_server.h"
#include "../support/picture.h"
#include "base/base64.h"
#include "base/digest.h"
#include "base/file.h"
#include "base/json.h"
#include "engine/storage/folders.h"
#include "host/app/game_main.h"
#include "host/lua/lumo_manager.h"
#include "host/settings/settings.h"
#include "launch/patch_mgr.h"
#include "net/network/network_mgr.h"
#include "platform/sdk/hub_sdk_manager.h"
#include "support/sdk_plugins.h"

namespace {

using VUSK::Engine::Common::LumoManager;
using VUSK::Engine::Network::HTTPHelper;

// Ties a client, a loopback server and a scripted GameMain together. Requests start from Lua or
// C++, are answered on the server's side, and reach their callbacks while the test draws frames,
// so each test has to keep calling frame() until its answer is in.
struct HttpHelpers : apptest::Client {
  test_support::SdkPlugins sdk;
  test_support::HttpServer server;
  reflect::Ref<engine::SceneObject> main_object;

  HttpHelpers() {
    // With no exempt prefixes, requests to the loopback server carry the timestamp parameter that
    // "/echo" reports. The form upload is pointed at the same server, with a key and secret the
    // signature check can repeat.
    Settings::current().load_text(R"({"web": {"timestamp_exempt_prefixes": []},
                                      "s3_form": {"endpoint": ")" +
                                  server.url("") + R"(",
                                                  "access_key_id": "AKID", "secret": "shh"}})");
    fresh_record();
    // The list is static, so events left by an earlier test could satisfy a search in this one.
    HubSdkManager::CacheQMTRList.clear();
    // Tests start coroutines through GameMain::Inst, so the component has to exist before any of
    // them runs.
    main_object = world.create_object("GameMain");
    main_object->AddComponent<VUSK::Game::GameMain>();
    // Answers "echo 1" when the request has a timestamp parameter and "echo 0" when it has none.
    server.routes().Get("/echo", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content("echo " + std::to_string(request.has_param("timestamp")), "text/plain");
    });
    server.routes().Get("/empty", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("", "text/plain");
    });
    // The body differs from the status line, so a test can tell which of the two a callback was
    // given.
    server.routes().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content("gone", "text/plain");
    });
    // Sends back the body, the content type and the authorization, parted by single spaces. A
    // missing header reads as empty, so an answer without authorization ends in a space.
    server.routes().Post("/form", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(request.body + " " + request.get_header_value("Content-Type") + " " +
                               request.get_header_value("Authorization"),
                           "text/plain");
    });
    server.routes().Post("/nothing",
                         [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
    server.stall("/stalled");
  }
  // The network thread is joined before the Lua environment is disposed, because the callbacks of
  // requests can be script functions. The two list callbacks and the settings are global and would
  // otherwise carry over into the next test.
  ~HttpHelpers() override {
    if (main_object.alive()) engine::DestroyImmediate(reflect::Ref<reflect::Object>(main_object));
    VUSK::Engine::Network::NetworkMgr_NetworkThread::Inst().Join();
    LumoManager::DisposeLuaEnv();
    HTTPHelper::m_ServerListDownloadOk = nullptr;
    HTTPHelper::m_ServerListDownloadFailed = nullptr;
    Settings::current().load_text("{}");
  }

  reflect::ValueList lua(const std::string& code) { return LumoManager::DoLuaScript(code); }
  /// Frames until the script global `name` is set (the loopback answer arrives meanwhile). They
  /// take no time by default, so that a slow answer never meets a time-out.
  reflect::Value until(const std::string& name, double seconds = 0) {
    for (int i = 0; i < 1'000'000; ++i) {
      // The name is pasted into a return statement, so "calls[1]" works as well as a plain global.
      // Only nil counts as unset: a stored false ends the wait too.
      reflect::Value value = lua("return " + name)[0];
      if (!value.is_nil()) return value;
      frame(seconds);
      // Gives the server and network threads a turn, since frames of no length would otherwise
      // just spin.
      std::this_thread::yield();
    }
    // Does not stop the test: the caller goes on with an empty value.
    ADD_FAILURE() << name << " never set";
    return {};
  }
  std::string url(const std::string& path) { return server.url(path); }
};

TEST_F(HttpHelpers, ServerListsReportToTheTwoScriptFunctions) {
  // Both functions append to one table, so the entries show which function was called, in what
  // order and how often.
  lua(R"(
    calls = {}
    Host.HTTPHelper.m_ServerListDownloadOk = function(text) calls[#calls + 1] = "ok:" .. text end
    Host.HTTPHelper.m_ServerListDownloadFailed = function(text) calls[#calls + 1] = "failed:" .. text end
  )");
  // An empty address is only logged. Neither function is called, or the next check would not find
  // its own answer in calls[1].
  lua("Host.HTTPHelper.GetServerlist('')");
  EXPECT_TRUE(logged_text("DownloadServerlist Error: serverListUrl is null"));

  // The second download replaces the first, which never reports.
  lua("Host.HTTPHelper.GetServerlist('" + url("/missing") + "') Host.HTTPHelper.GetServerlist('" +
      url("/echo") + "')");
  EXPECT_EQ(until("calls[1]").as_text(), "ok:echo 1");  // time-stamped
  // Twenty frames, 0.32 s of frame time, in which a late report from the replaced download would
  // show up as calls[2].
  for (int i = 0; i < 20; ++i) frame(0.016);
  EXPECT_TRUE(lua("return calls[2]")[0].is_nil());

  // An empty body with a good status goes to the success function, although an error is logged as
  // well.
  lua("calls = {} Host.HTTPHelper.GetServerlist('" + url("/empty") + "')");
  EXPECT_EQ(until("calls[1]").as_text(), "ok:");
  EXPECT_TRUE(logged_text("DownloadServerlist Error: Server List Download Failed!! =========="));

  // The failure function gets the body of the answer; the code and the address go to the log.
  lua("calls = {} Host.HTTPHelper.GetServerlist('" + url("/missing") + "')");
  EXPECT_EQ(until("calls[1]").as_text(), "failed:gone");
  EXPECT_TRUE(logged_text("Error: Server List Request Failed!! ==========\r\nURL: " + url("/missing") +
                          "; Code: 404; Error: "));
}

TEST_F(HttpHelpers, SimpleRequestsCallTheScriptBack) {
  // The callback stores both arguments in one table, so a single global tells until() that the
  // call is over.
  lua("Host.HTTPHelper.SimpleHttpGet('" + url("/echo") + "', function(ok, text) got = {ok, text} end, 5)");
  until("got");
  EXPECT_TRUE(lua("return got[1]")[0].as_bool());
  EXPECT_EQ(lua("return got[2]")[0].as_text(), "echo 1");

  // On failure the callback gets the body, "gone", and not the status line.
  lua("Host.HTTPHelper.QASimpleHttpGet('" + url("/missing") +
      "', function(ok, text) qa = {ok, text} end, 5)");
  until("qa");
  EXPECT_FALSE(lua("return qa[1]")[0].as_bool());
  EXPECT_EQ(lua("return qa[2]")[0].as_text(), "gone");
  EXPECT_TRUE(logged_text("SimpleHttpGet error, code: 404, url: " + url("/missing") + ", error: "));

  // No function: the request still goes out.
  lua("Host.HTTPHelper.SimpleHttpGet('" + url("/empty") + "', nil, 5)");
  // With no callback there is no script global to wait for, so the server's own count of hits is
  // polled.
  for (int i = 0; i < 100'000 && server.hits("/empty") == 0; ++i) frame(0);
  EXPECT_EQ(server.hits("/empty"), 1);

  // The value is percent-encoded: 'a b&c' arrives as a%20b%26c, so its "&" does not start a second
  // field. The space that ends the expected text stands before an empty authorization.
  lua("Host.HTTPHelper.SimpleHttpPost('" + url("/form") +
      "', {who = 'a b&c'}, function(ok, text) posted = {ok, text} end)");
  until("posted");
  EXPECT_TRUE(lua("return posted[1]")[0].as_bool());
  EXPECT_EQ(lua("return posted[2]")[0].as_text(), "who=a%20b%26c application/x-www-form-urlencoded ");

  // The body goes out as given, and the content type from the table is the one that arrives.
  lua("Host.HTTPHelper.SimpleHttpPostHeaderRawBody('" + url("/form") +
      "', 5, '{\"a\":1}', {['Content-Type'] = 'application/json', Authorization = 'Bearer t'},"
      " function(ok, text) raw = {ok, text} end)");
  until("raw");
  EXPECT_EQ(lua("return raw[2]")[0].as_text(), "{\"a\":1} application/json Bearer t");
  // A 204 has no body and still counts as success, with an empty text.
  lua("Host.HTTPHelper.SimpleHttpPostHeaderRawBody('" + url("/nothing") +
      "', 5, 'x', nil, function(ok, text) none = {ok, text} end)");
  until("none");
  EXPECT_TRUE(lua("return none[1]")[0].as_bool());
  EXPECT_EQ(lua("return none[2]")[0].as_text(), "");
  // Unlike SimpleHttpGet, this call hands over the status line on failure and not the body.
  lua("Host.HTTPHelper.SimpleHttpPostHeaderRawBody('" + url("/missing") +
      "', 5, 'x', nil, function(ok, text) lost = {ok, text} end)");
  until("lost");
  EXPECT_FALSE(lua("return lost[1]")[0].as_bool());
  EXPECT_EQ(lua("return lost[2]")[0].as_text(), "HTTP/1.1 404 Not Found");
  // The doubled backslashes reach Lua as escapes and become a real line break inside the header
  // value. The request is refused and the callback runs within the call itself, so the result is
  // read without until().
  lua("Host.HTTPHelper.SimpleHttpPostHeaderRawBody('" + url("/form") +
      "', 5, 'x', {X = 'a\\r\\nInjected: 1'}, function(ok, text) refused = {ok, text} end)");
  EXPECT_FALSE(lua("return refused[1]")[0].as_bool());
}

TEST_F(HttpHelpers, FileDownloadsGiveBytesOrNilAndReportFailures) {
  // The bytes arrive as a table of numbers, joined into a string here for comparison. The "bytes
  // and" guard covers a nil.
  lua("Host.HTTPHelper.DownloadFileFromURL('" + url("/echo") +
      "', function(ok, bytes) file = {ok, bytes and string.char(table.unpack(bytes))} end)");
  until("file");
  EXPECT_EQ(lua("return file[2]")[0].as_text(), "echo 1");

  // Stores the comparison and not the bytes, because a nil in a table can't be told from an entry
  // that was never set.
  lua("Host.HTTPHelper.DownloadFileFromURL('" + url("/missing") +
      "', function(ok, bytes) failed = {ok, bytes == nil} end)");
  until("failed");
  EXPECT_FALSE(lua("return failed[1]")[0].as_bool());
  EXPECT_TRUE(lua("return failed[2]")[0].as_bool());
  EXPECT_TRUE(logged_text("DownloadFileFromURL error, code: 404, url: " + url("/missing") + ",error: "));
  // An assertion that ends the test, since back() on an empty list is undefined.
  ASSERT_FALSE(HubSdkManager::CacheQMTRList.empty());
  const std::string& event = HubSdkManager::CacheQMTRList.back();
  EXPECT_NE(event.find("client_app_download_url_failed"), std::string::npos) << event;
  EXPECT_NE(event.find(url("/missing")), std::string::npos) << event;

  // The 10 s time-out runs on frame time.
  lua("Host.HTTPHelper.DownloadFileFromURL('" + url("/stalled") + "', function(ok) slow = {ok} end)");
  // Frames of one second bring the time-out about in a dozen or so frames, without a real wait.
  until("slow", 1.0);
  EXPECT_FALSE(lua("return slow[1]")[0].as_bool());
}

TEST_F(HttpHelpers, PlayerIdsSplitIntoHostAndNumber) {
  // The last four digits are the host and the rest is the number: 9007199254740123 gives 0123, so
  // 123, and 900719925474. The id lies just below 2^53 (9007199254740992), near the limit up to
  // which a double holds every whole number.
  auto r =
      lua("return Host.HTTPHelper.GetHostByPlayerId(9007199254740123), "
          "Host.HTTPHelper.GetUserNumByPlayerId(9007199254740123), Host.HTTPHelper.GetPlatformStr()");
  EXPECT_EQ(r[0].as_int(), 123);
  EXPECT_EQ(r[1].as_int(), 900719925474);
  EXPECT_EQ(r[2].as_text(), "android");
  EXPECT_EQ(HTTPHelper::VOICE_CACHE_DIR(), HTTPHelper::CACHE_DIR() + "voices/");
}

// Adds a packaged build configuration with the notice addresses, and a handler that turns each
// outcome into one line of `told`: the text with " changed" or " same", or "fail " and the reason.
struct Notices : HttpHelpers {
  std::vector<std::string> told;
  LoadCompletedHandler handler;

  Notices() {
    handler.OnLoadCompleted = reflect::Delegate<void(std::string, bool)>::from(
        [this](std::string text, bool changed) { told.push_back(text + (changed ? " changed" : " same")); });
    handler.OnLoadFail = reflect::Delegate<void(std::string)>::from(
        [this](std::string why) { told.push_back("fail " + why); });
    server.routes().Get("/notice.txt", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("hello players", "text/plain");
    });
    server.routes().Get("/android/stop", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("at noon", "text/plain");
    });
    // Worded differently from the plain address, so the text shows which of the two was loaded.
    server.routes().Get("/android/stop_EN.txt", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("at noon (EN)", "text/plain");
    });
    Settings::current().load_text(R"({"web": {"timestamp_exempt_prefixes": []}})");
    // One address ends in ".txt", one has a placeholder that becomes "android", one is the plain
    // stop address and one is empty. The tests choose among them by type number.
    use_build_config(R"({"publicnotice_url": ")" + url("/notice.txt") + R"(",
        "server_stop_notice_url": ")" +
                     url("/%BUILDTYPEFLAG%/stop") + R"(",
        "server_stop_time_url": ")" +
                     url("/android/stop") + R"(",
        "server_close_notice_url": ""})");
    VUSK::Engine::CAppClient::Inst->m_LocalData->m_Language = "EN";
  }
  // The file and the PatchMgr singleton both outlive the fixture, so the configuration is cleared
  // from each.
  ~Notices() override {
    std::filesystem::remove(build_config);
    VUSK::Engine::PatchMgr::Inst().m_BuildConfig.reset();
  }
  // The packaged build configuration, read as the launch reads it.
  void use_build_config(const std::string& text) {
    std::filesystem::create_directories(build_config.parent_path());
    base::write_file_atomic(build_config, std::string_view(text));
    run(VUSK::Engine::PatchMgr::Inst().LoadBuildConfig({}));
  }
  // Starts the coroutine on GameMain and draws frames until it is done. The assertion leaves only
  // this helper, so the calling test goes on even after a failure.
  void run(const reflect::Ref<engine::StepHandle>& step) {
    VUSK::Game::GameMain::Inst->StartCoroutine(step);
    for (int i = 0; i < 1'000'000 && !step->done(); ++i) {
      frame(0);
      std::this_thread::yield();
    }
    ASSERT_TRUE(step->done());
  }
  void load(int32_t type, const std::string& name = "") {
    run(HTTPHelper::LoadBulletinInfo(type, handler, name));
  }

  // Declared last but set before the constructor's body runs, so use_build_config() can already
  // rely on it there.
  std::filesystem::path build_config =
      std::filesystem::path(engine::Folders::current().packaged()) / VUSK::Engine::PatchMgr::BuildConfigPath;
};

TEST_F(Notices, TheLanguageVariantComesFirstAndChangesAreTold) {
  load(0);  // notice_EN.txt is missing, notice.txt is there
  // The same text a second time is still reported, but as unchanged.
  load(0);
  EXPECT_EQ(told, (std::vector<std::string>{"hello players changed", "hello players same"}));
  // The missing variant is asked for on both loads; its failure is not remembered.
  EXPECT_EQ(server.hits("/notice_EN.txt"), 2);
  // The failed variant is visible in analytics.
  bool posted = false;
  for (const auto& record : HubSdkManager::CacheQMTRList)
    posted |= record.find("notice_EN.txt") != std::string::npos;
  EXPECT_TRUE(posted);
}

TEST_F(Notices, TypesPickTheirAddressesAndFailuresAreTold) {
  load(2);  // no ".txt": the variant is the address + "_EN.txt"
  load(3);  // the stop time never tries a variant
  load(1);  // an empty configured address
  load(7);  // another type without a name
  // Ends the test if a report is missing, since the entries are read by index below.
  ASSERT_EQ(told.size(), 4u);
  // Reports come in the order of the loads: type 2 gets the variant, type 3 the plain text. A
  // single hit on the variant shows that type 3 did not ask for it.
  EXPECT_EQ(told[0], "at noon (EN) changed");
  EXPECT_EQ(told[1], "at noon changed");
  EXPECT_EQ(told[2], "fail 1---------url is empty");
  EXPECT_EQ(told[3], "fail 7---------url is empty");
  EXPECT_EQ(server.hits("/android/stop_EN.txt"), 1);
  // What is kept for a type is the MD5 of its text, here for type 3.
  EXPECT_EQ(VUSK::Engine::PatchMgr::Inst().GetLocalData()->GetBulletinMD5(3),
            base::digest_hex(base::DigestKind::Md5, base::as_bytes(std::string("at noon"))));

  // Drops the earlier reports so that the comparison holds just the one from the new
  // configuration.
  told.clear();
  // Neither this address nor its variant has a route. The one failure told carries the language,
  // the plain address, the code and the status line.
  use_build_config(R"({"publicnotice_url": ")" + url("/absent.txt") + R"("})");
  load(0);
  EXPECT_EQ(told, std::vector<std::string>{"fail EN-----" + url("/absent.txt") +
                                           "-----404:HTTP/1.1 404 Not Found"});
}

TEST_F(HttpHelpers, FormUploadsAreSignedAndAcceptTheStorageSuccesses) {
  std::vector<std::string> fields;
  // Read by the route through a reference, so the loop below can change the answer from one upload
  // to the next.
  int status = 201;
  // A multipart body is read part by part: the first callback opens an entry as "name=filename=",
  // the second appends the content, which may come in several pieces. A plain field has no file
  // name, hence the "==" in the checks.
  server.routes().Post("/bucket", [&](const httplib::Request&, httplib::Response& response,
                                      const httplib::ContentReader& read) {
    read(
        [&](const httplib::MultipartFormData& part) {
          fields.push_back(part.name + "=" + part.filename + "=");
          return true;
        },
        [&](const char* data, size_t length) {
          fields.back().append(data, length);
          return true;
        });
    response.status = status;
  });
  // The upload takes a folder and a key, and the file lies at the folder joined with the key.
  const std::string folder = engine::Folders::current().temporary_cache() + "/upload";
  base::create_folders(folder + "/shots");
  base::write_file_atomic(folder + "/shots/a.png", std::string_view("picture"));

  std::vector<std::string> results;
  const auto report = reflect::Delegate<void(bool, std::string)>::from(
      [&](bool ok, std::string key) { results.push_back((ok ? "ok " : "failed ") + key); });
  // 201 and 204 count as stored. 202 does not, although it is also in the 2xx range.
  for (int code : {201, 204, 202}) {
    status = code;
    // Cleared each round, so the checks after the loop see the parts of the last upload alone.
    fields.clear();
    auto step = HTTPHelper::PostFile_S3("bucket", "shots/a.png", folder, report);
    VUSK::Game::GameMain::Inst->StartCoroutine(step);
    for (int i = 0; i < 1'000'000 && !step->done(); ++i) {
      frame(0);
      std::this_thread::yield();
    }
  }
  // The key is handed to the callback on failure as well.
  EXPECT_EQ(results, (std::vector<std::string>{"ok shots/a.png", "ok shots/a.png", "failed shots/a.png"}));
  ASSERT_EQ(fields.size(), 7u);
  EXPECT_EQ(fields[0], "key==shots/a.png");
  EXPECT_EQ(fields[1], "acl==public-read");
  EXPECT_EQ(fields[2], "Content-Type==application/octet-stream");
  EXPECT_EQ(fields[3], "AWSAccessKeyId==AKID");
  // Cuts off the leading "policy==" and leaves the base64 text.
  const std::string policy = fields[4].substr(std::string("policy==").size());
  // The signature is an HMAC-SHA1 over the base64 text of the policy, not over the JSON inside it,
  // keyed with the secret from the settings.
  EXPECT_EQ(fields[5], "signature==" + base::base64_encode(base::hmac(base::DigestKind::Sha1,
                                                                      base::as_bytes(std::string("shh")),
                                                                      base::as_bytes(policy))));
  // The file is the last part and carries its bare name; the folder appears only in the key.
  EXPECT_EQ(fields[6], "file=a.png=picture");
  const base::Bytes document = base::base64_decode(policy);
  // 2026-03-04 05:06:07 UTC and a day.
  EXPECT_EQ(std::string(base::as_text(document)),
            R"({"expiration":"2026-03-05T05:06:07Z","conditions":[{"bucket":"bucket"},{"acl":"public-read"},)"
            R"(["eq","$key","shots/a.png"],["starts-with","$Content-Type","application/octet-stream"]]})");
  EXPECT_TRUE(logged_text("[DoPostFile]: Error  code =202 "));
}

TEST_F(HttpHelpers, PicturesLoadFreshOrFromTheRevalidatedCache) {
  const std::string png = test_support::png(3, 2);
  server.routes().Get("/pic.png", [&](const httplib::Request& request, httplib::Response& response) {
    // When the client sends the tag back, the answer is a 304 without a body, so the picture has
    // to come from what the client kept.
    if (request.get_header_value("If-None-Match") == "\"p1\"") {
      response.status = 304;
      return;
    }
    response.set_header("ETag", "\"p1\"");
    response.set_content(png, "image/png");
  });
  std::vector<reflect::Ref<engine::Texture2D>> got;
  const auto keep = reflect::Delegate<void(reflect::Ref<engine::Texture2D>)>::from(
      [&](reflect::Ref<engine::Texture2D> texture) { got.push_back(texture); });
  auto* host = VUSK::Game::GameMain::Inst;
  // Four loads: a fresh one, two through the cache, and a fresh one that fails. Each is finished
  // before the next begins, so the second cached load can use what the first one left.
  for (auto* make : {&HTTPHelper::LoadTextureFromURL, &HTTPHelper::LoadTextureFromURLCache,
                     &HTTPHelper::LoadTextureFromURLCache, &HTTPHelper::LoadTextureFromURL}) {
    // The first and last entries are the same function, so the count of pictures tells them apart:
    // it is 0 on the first round and 3 on the last, which alone goes to "/missing".
    const bool missing = make == &HTTPHelper::LoadTextureFromURL && got.size() == 3;
    auto step = host->StartCoroutine(make(missing ? url("/missing") : url("/pic.png"), keep));
    for (int i = 0; i < 1'000'000 && !step->done(); ++i) {
      frame(0);
      std::this_thread::yield();
    }
  }
  ASSERT_EQ(got.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(got[i]) << i;
    EXPECT_EQ(got[i]->width(), 3) << i;
    EXPECT_EQ(got[i]->height(), 2) << i;
  }
  // A failed load still calls back, with an empty reference, which is why four entries are
  // expected.
  EXPECT_FALSE(got[3]);
  const auto seen = server.seen();
  // One request for each load: the cached ones ask the server too and do not answer from the cache
  // alone.
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[2].headers.find("If-None-Match")->second, "\"p1\"");  // answered 304, drawn from the cache
}

}  // namespace
