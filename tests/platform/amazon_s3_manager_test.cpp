// Object storage by role against a loopback store: voice uploads and downloads into the cache,
// key folders, refusals made before any request, the policy document, and the scripts' road.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "../engine_core/support.h"
#include "base/file.h"
#include "base/json.h"
#include "engine/scene/world.h"
#include "engine/storage/folders.h"
#include "engine/time/clock.h"
#include "host/settings/settings.h"
#include "net/http_helper.h"
#include "platform/amazon_s3_manager.h"
#include "s3_fake.h"
#include "script/state.h"
#include "ui/facade/ui_manager.h"

namespace {

using Manager = AmazonS3Manager;

struct Storage : ::testing::Test {
  s3_test::FakeStore store;
  core_test::LogCapture log;
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope time_scope{time};
  engine::World world;
  core_test::TempFolder folder;

  Storage() { configure(store.endpoint()); }

  static base::Json all_buckets() {
    return {{"voice", "ze1-vizavu"},
            {"app_client", "kj1-appclient"},
            {"world_map", "kj1-ar"},
            {"patch", "vyk-patch"},
            {"h5share", "kj1-h5share"}};
  }
  /// The store's settings; the buckets section only when `buckets` is an object, and the region only
  /// when asked for.
  static void configure(const std::string& endpoint, const base::Json& buckets = all_buckets(),
                        bool region = true) {
    base::Json settings = {{"object_storage",
                            {{"endpoint", endpoint},
                             {"access_key_id", s3_test::kAccessKeyId},
                             {"secret_access_key", s3_test::kSecretAccessKey}}}};
    if (region) settings["object_storage"]["region"] = s3_test::kRegion;
    if (buckets.is_object()) settings["object_storage"]["buckets"] = buckets;
    Settings::current().load_text(base::dump_json(settings));
  }

  template <class F>
  bool until(F done) {
    for (int i = 0; i < 1'000'000 && !done(); ++i) {
      clock.advance(0.016);
      world.frame(0.016);
      std::this_thread::yield();
    }
    return done();
  }
  /// A few more frames, for callbacks that must not come.
  void settle() {
    for (int i = 0; i < 20; ++i) {
      clock.advance(0.016);
      world.frame(0.016);
    }
  }
  size_t logged(const std::string& text) {
    size_t n = 0;
    for (const auto& e : log.entries()) n += e.text.find(text) != std::string::npos;
    return n;
  }
  /// A callback that records what it heard.
  struct Heard {
    std::vector<std::pair<bool, std::string>> calls;
    Manager::PostCallback callback() {
      return Manager::PostCallback::from([this](bool ok, std::string text) { calls.emplace_back(ok, text); });
    }
  };
};

TEST_F(Storage, AVoiceGoesUpPublicAndComesBackIntoTheVoiceCache) {
  Manager* storage = Manager::Instance();
  ASSERT_TRUE(storage);
  EXPECT_EQ(Manager::_Cache_dir, engine::Folders::current().temporary_cache() + "/");
  EXPECT_EQ(Manager::_Voice_Cache_dir, Manager::_Cache_dir + "voices/");
  EXPECT_EQ(storage->_BucketTokens.size(), 5u);

  const auto recording = folder.path() / "rec.ogg";
  base::write_file_atomic(recording, std::string_view("OggS voice"));
  Heard up;
  storage->PostVoice(recording.string(), "u1_8.ogg", up.callback());
  ASSERT_TRUE(until([&] { return !up.calls.empty(); }));
  EXPECT_EQ(up.calls, (std::vector<std::pair<bool, std::string>>{{true, "u1_8.ogg"}}));
  const auto stored = store.objects().at("ze1-vizavu/voices/u1_8.ogg");
  EXPECT_EQ(stored.body, "OggS voice");
  EXPECT_EQ(stored.acl, "public-read");

  Heard down;
  storage->GetVoice("u1_8.ogg", Manager::_Cache_dir, down.callback());
  ASSERT_TRUE(until([&] { return !down.calls.empty(); }));
  const std::string path = Manager::_Voice_Cache_dir + "u1_8.ogg";
  EXPECT_EQ(down.calls, (std::vector<std::pair<bool, std::string>>{{true, path}}));
  EXPECT_EQ(base::read_file_text(path), "OggS voice");
  EXPECT_EQ(logged("fetching voices/u1_8.ogg from bucket ze1-vizavu"), 1u);

  // The folder goes before the stem only when there is one; the private road keeps its access.
  Heard plain, map, login;
  storage->PostObjectFromBytes({'p'}, "whole.png", "kj1-h5share", "", plain.callback());
  storage->PostWorldMap({'m'}, "m.bin", map.callback());
  ASSERT_TRUE(until([&] { return !plain.calls.empty() && !map.calls.empty(); }));
  EXPECT_EQ(plain.calls[0], std::make_pair(true, std::string("whole.png")));
  EXPECT_TRUE(store.objects().contains("kj1-h5share/whole.png"));
  EXPECT_EQ(store.objects().at("kj1-ar/worldmap/m.bin").acl, "public-read");
  EXPECT_EQ(store.refused(), 0);
}

TEST_F(Storage, RefusalsComeAtOnceWithoutARequest) {
  Manager* storage = Manager::Instance();
  Heard empty, blank, leaving, login;
  storage->PostObjectFromBytes({}, "none.png", "kj1-h5share", "img", empty.callback());
  storage->PostObjectFromBase64(std::nullopt, "none.png", "kj1-h5share", "img", blank.callback());
  for (const char* key : {"../../outside.txt", "voices/../../outside.txt", "voices/.."})
    storage->GetObject(key, Manager::_Cache_dir, "kj1-h5share", leaving.callback());
  // Captured login data travels only encrypted; this store speaks plain http.
  storage->PostLoginInfo({1, 2, 3}, "7_id.bin", login.callback());
  EXPECT_EQ(empty.calls, (std::vector<std::pair<bool, std::string>>{{false, "none.png"}}));
  EXPECT_EQ(blank.calls, (std::vector<std::pair<bool, std::string>>{{false, "none.png"}}));
  EXPECT_EQ(leaving.calls, (std::vector<std::pair<bool, std::string>>(3, {false, ""})));
  EXPECT_EQ(login.calls, (std::vector<std::pair<bool, std::string>>{{false, "7_id.bin"}}));
  EXPECT_THROW(storage->PostObjectFromBase64("not base64!", "x", "kj1-h5share", "", blank.callback()),
               base::Failure);

  Heard unknown;
  storage->PostObjectFromBytes({1}, "x.png", "no-such-bucket", "", unknown.callback());
  EXPECT_EQ(logged("bucket name=no-such-bucket can't find in BucketTokens"), 1u);
  EXPECT_EQ(unknown.calls, (std::vector<std::pair<bool, std::string>>{{false, "x.png"}}));
  settle();
  EXPECT_EQ(unknown.calls.size(), 1u);
  EXPECT_TRUE(store.server.seen().empty());
}

TEST_F(Storage, DownloadsThatFailCallBackOnceAndTheSecondKeyStandsIn) {
  Manager* storage = Manager::Instance();
  store.put("vyk-patch", "version2.txt", "1.2.3");
  Heard missing;
  storage->GetObject("absent.txt", Manager::_Cache_dir, "vyk-patch", missing.callback());
  std::vector<std::pair<bool, std::optional<std::string>>> contents;
  auto keep = Manager::ContentCallback::from(
      [&](bool ok, std::optional<std::string> text) { contents.emplace_back(ok, text); });
  storage->GetContent("version1.txt", "version2.txt", "vyk-patch", keep);
  storage->GetContent("gone1.txt", "gone2.txt", "vyk-patch", keep);
  ASSERT_TRUE(until([&] { return !missing.calls.empty() && contents.size() == 2; }));
  settle();
  EXPECT_EQ(missing.calls, (std::vector<std::pair<bool, std::string>>{{false, ""}}));
  ASSERT_EQ(contents.size(), 2u);
  const std::pair<bool, std::optional<std::string>> found{true, "1.2.3"}, none{false, std::nullopt};
  EXPECT_TRUE((contents[0] == found && contents[1] == none) || (contents[0] == none && contents[1] == found));
  EXPECT_EQ(logged("Failed to download remote version file:gone2.txt"), 1u);
}

TEST_F(Storage, ListingsAndDeletesAreLogged) {
  Manager* storage = Manager::Instance();
  store.put("kj1-ar", "worldmap/a.bin", "a");
  store.put("kj1-ar", "worldmap/b.bin", "b");
  storage->DeleteObject("worldmap/b.bin", "kj1-ar");
  ASSERT_TRUE(until([&] { return logged("[DeleteObject] worldmap/b.bin") == 1; }));
  storage->GetObjects("kj1-ar");
  ASSERT_TRUE(until([&] { return logged("[GetObjects] successed") == 1; }));
  EXPECT_EQ(logged("worldmap/a.bin"), 1u);
  EXPECT_EQ(logged("worldmap/b.bin"), 1u);  // only the delete line
  storage->GetBucketList("kj1-ar");
  ASSERT_TRUE(
      until([&] { return logged("bucket = ze1-vizavu, created date = 2026-02-03T04:05:06.000Z") == 1; }));
}

TEST_F(Storage, WithoutAnEndpointCallsFailAtOnce) {
  configure("");
  Manager* storage = Manager::Instance();
  Heard heard;
  storage->PostObjectFromBytes({1}, "x.png", "kj1-h5share", "img", heard.callback());
  EXPECT_EQ(heard.calls, (std::vector<std::pair<bool, std::string>>{{false, "x.png"}}));
  EXPECT_EQ(logged("PostObjectAsync error: Object storage is not configured"), 1u);
}

TEST_F(Storage, ThePolicyDocument) {
  engine::Current<engine::UtcClock>::get().set(engine::UtcClock::TimePoint(
      std::chrono::sys_days(std::chrono::year(2026) / 12 / 29) + std::chrono::hours(1)));
  const base::Json policy = base::parse_json(Manager::GetPostPolicy(" kj1-ar ", "a/b/c.png", " image/png "));
  engine::Current<engine::UtcClock>::get().use_system();
  EXPECT_EQ(base::dump_json(policy),
            R"({"expiration":"2026-12-30T01:00:00Z","conditions":[{"bucket":"kj1-ar"},)"
            R"(["starts-with","$key","a/b/"],{"acl":"private"},["eq","$Content-Type","image/png"]]})");
  EXPECT_EQ(base::parse_json(Manager::GetPostPolicy("b", "c.png", "t"))["conditions"][1][2], "");
  const struct {
    const char* bucket;
    const char* key;
    const char* type;
    const char* error;
  } bad[] = {
      {"b", " /c.png", "t", "uploadFileName cannot start with / "},
      {"", "/c.png", "", "uploadFileName cannot start with / "},
      {" ", "c.png", "", "bucketName cannot be null or empty. It's required to build post policy"},
      {"b", "", "", "uploadFileName cannot be null or empty. It's required to build post policy"},
      {"b", "c.png", " ", "contentType cannot be null or empty. It's required to build post policy"},
  };
  for (const auto& c : bad) {
    try {
      Manager::GetPostPolicy(c.bucket, c.key, c.type);
      ADD_FAILURE() << c.key;
    } catch (const base::Failure& failure) {
      EXPECT_EQ(failure.kind(), base::FailureKind::Argument);
      EXPECT_NE(std::string(failure.what()).find(c.error), std::string::npos) << failure.what();
    }
  }
}

TEST_F(Storage, ScriptsUploadAndReadThroughTheBridge) {
  script::ScriptState lua;
  lua.run(R"(
    local storage = Host.AmazonS3Manager.Instance()
    heard = {}
    storage:PostObjectFromBytes({104, 105}, 'hi.txt', storage.s3Bucket_WorldMap, 'notes', function(ok, key)
      heard.posted = tostring(ok) .. ' ' .. key
      storage:GetContent('notes/hi.txt', storage.s3Bucket_WorldMap, function(ok2, text)
        heard.read = tostring(ok2) .. ' ' .. text
      end)
    end)
    policy_ok, policy_error = pcall(Host.AmazonS3Manager.GetPostPolicy, 'b', '/x', 't')
  )");
  ASSERT_TRUE(until([&] { return lua.global("heard.read").kind() != reflect::Value::Kind::Nil; }));
  EXPECT_EQ(lua.global("heard.posted").as_text(), "true hi.txt");
  EXPECT_EQ(lua.global("heard.read").as_text(), "true hi");
  EXPECT_FALSE(lua.global("policy_ok").as_bool());
  EXPECT_NE(lua.global("policy_error").as_text().find("uploadFileName cannot start with / "),
            std::string::npos);
  EXPECT_EQ(lua.run("return Host.AmazonS3Manager.s3Bucket_loginInfo_directory")[0].as_text(), "logininfo");
}

TEST_F(Storage, BucketsDefaultToTheRolesOwnAndCallsThatCannotBeMadeCallBack) {
  configure(store.endpoint(), {{"voice", "my-voices"}}, false);  // the others and the region unset
  const auto recording = folder.path() / "rec.ogg";
  base::write_file_atomic(recording, std::string_view("OggS"));
  script::ScriptState lua;
  lua.set_global("recording", reflect::Value(recording.string()));
  lua.run(R"(
    local storage = Host.AmazonS3Manager.Instance()
    heard = {}
    local function note(name)
      return function(ok, value) heard[name] = tostring(ok) .. ' ' .. tostring(value) end
    end
    buckets = storage.s3Bucket_Voice .. ' ' .. storage.s3Bucket_AppClient .. ' ' .. storage.s3Bucket_WorldMap
    storage:PostVoice(recording, 'v.ogg', note('voice'))
    storage:PostObjectFromBytes({109}, 'm.bin', storage.s3Bucket_WorldMap, 'worldmap', note('map'))
    storage:PostObjectFromBytes({112}, 'p.png', 'kj1-h5share', 'img', note('share'))
    storage:PostObjectFromBytes({1}, 'x.png', 'no-such-bucket', '', note('unknown_post'))
    storage:GetObject('x', Host.AmazonS3Manager.CACHE_DIR, 'no-such-bucket', note('unknown_get'))
    storage:GetObjectBytes('x', 'no-such-bucket', note('unknown_bytes'))
    storage:GetContent('x', 'no-such-bucket', note('unknown_content'))
    storage:GetContent('x', 'y', 'no-such-bucket', note('unknown_two'))
  )");
  EXPECT_EQ(lua.global("buckets").as_text(), "my-voices kj1-appclient kj1-ar");
  ASSERT_TRUE(until([&] {
    return lua.run("local n = 0 for _ in pairs(heard) do n = n + 1 end return n")[0].as_int() == 8;
  }));
  const std::pair<const char*, const char*> expected[] = {
      {"voice", "true v.ogg"},         {"map", "true m.bin"},        {"share", "true p.png"},
      {"unknown_post", "false x.png"}, {"unknown_get", "false "},    {"unknown_bytes", "false nil"},
      {"unknown_content", "false "},   {"unknown_two", "false nil"},
  };
  for (const auto& [name, heard] : expected)
    EXPECT_EQ(lua.global(std::string("heard.") + name).as_text(), heard) << name;
  const auto objects = store.objects();
  for (const char* key : {"my-voices/voices/v.ogg", "kj1-ar/worldmap/m.bin", "kj1-h5share/img/p.png"})
    EXPECT_TRUE(objects.contains(key)) << key;
  EXPECT_EQ(logged("bucket name=no-such-bucket can't find in BucketTokens"), 6u);  // two keys, two tries
  EXPECT_EQ(store.requests().size(), 3u);
  EXPECT_EQ(store.refused(), 0);
}

TEST_F(Storage, KeysWithDotSegmentsAreRefusedBeforeAnyRequest) {
  store.put("kj1-ar", "worldmap/..a/b..", "dots in names");
  script::ScriptState lua;
  lua.run(R"(
    local storage = Host.AmazonS3Manager.Instance()
    local cache = Host.AmazonS3Manager.CACHE_DIR
    local map = storage.s3Bucket_WorldMap
    heard = {}
    local function note(name)
      return function(ok, value) heard[#heard + 1] = name .. ' ' .. tostring(ok) .. ' ' .. tostring(value) end
    end
    storage:GetObject('voices/../kj1-appclient/logininfo/1_a.bin', cache, storage.s3Bucket_Voice, note('get'))
    storage:GetVoice('./u1_8.ogg', cache, note('voice'))
    storage:GetObjectBytes('worldmap/./m.bin', map, note('bytes'))
    storage:GetContent('..', map, note('content'))
    storage:GetContent('worldmap/..', 'worldmap/../../kj1-appclient/x', map, note('two'))
    storage:PostObjectFromBytes({1}, '..', map, 'worldmap', note('post'))
    storage:PostObjectFromBase64('aGk=', 'a.png', map, 'shots/.', note('post64'))
    storage:PostWorldMap({1}, '../m.bin', note('worldmap'))
  )");
  EXPECT_EQ(lua.run("return table.concat(heard, '|')")[0].as_text(),
            "get false |voice false |bytes false nil|content false |two false nil|post false ..|"
            "post64 false a.png|worldmap false ../m.bin");
  EXPECT_TRUE(store.requests().empty());
  EXPECT_EQ(logged("segment"), 9u);  // six downloads, three uploads

  lua.run(R"(
    Host.AmazonS3Manager.Instance():GetContent('worldmap/..a/b..', Host.AmazonS3Manager.Instance().s3Bucket_WorldMap,
      function(ok, text) dotted = tostring(ok) .. ' ' .. text end)
  )");
  ASSERT_TRUE(until([&] { return lua.global("dotted").kind() != reflect::Value::Kind::Nil; }));
  EXPECT_EQ(lua.global("dotted").as_text(), "true dots in names");
  EXPECT_EQ(store.requests().size(), 1u);
}

TEST_F(Storage, DownloadsGiveTheStoredBytesWhateverTheirEncoding) {
  const std::string gzipped(
      "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x2b\x2e\xc9\x2f\x4a\x4d\x51\x48\x2c\x56\x28\x4e\xcd\x2b\x01"
      "\x00"
      "\x45\x7e\x71\xf4\x0e\x00\x00\x00",
      34);  // "stored as sent"
  store.put("kj1-h5share", "pages/a.gz", gzipped, "gzip");
  script::ScriptState lua;
  lua.run(R"(
    local storage = Host.AmazonS3Manager.Instance()
    storage:GetObjectBytes('pages/a.gz', 'kj1-h5share', function(ok, bytes)
      local chars = {}
      for i, b in ipairs(bytes) do chars[i] = string.char(b) end
      fetched = table.concat(chars)
    end)
    storage:GetObject('pages/a.gz', Host.AmazonS3Manager.CACHE_DIR, 'kj1-h5share', function(ok, path) written = path end)
    storage:GetObjectBytes('pages/absent.gz', 'kj1-h5share', function(ok, bytes) absent = tostring(ok) .. ' ' .. tostring(bytes) end)
  )");
  ASSERT_TRUE(until([&] {
    return lua.global("fetched").kind() != reflect::Value::Kind::Nil &&
           lua.global("written").kind() != reflect::Value::Kind::Nil &&
           lua.global("absent").kind() != reflect::Value::Kind::Nil;
  }));
  EXPECT_EQ(lua.global("fetched").as_text(), gzipped);
  EXPECT_EQ(base::read_file_text(lua.global("written").as_text()), gzipped);
  EXPECT_EQ(lua.global("absent").as_text(), "false nil");
}

TEST_F(Storage, TheHttpHelpersUploadPicturesThroughTheStore) {
  script::ScriptState lua;
  lua.run(R"(
    local http = Host.VUSK.Engine.Network.HTTPHelper
    local bucket = Host.AmazonS3Manager.Instance().s3Bucket_WorldMap
    uploads = {}
    http.UploadFBImageByBase64('a.png', 'aGk=', bucket, 'shots', function(ok, key) uploads[#uploads + 1] = tostring(ok) .. ' ' .. key end)
    http.UploadFBImageByBytes('b.png', {104, 105}, bucket, '', function(ok, key) uploads[#uploads + 1] = tostring(ok) .. ' ' .. key end)
    http.UploadFBImage('c.png', '/nowhere/c.png', bucket, 'shots', function(ok, key) uploads[#uploads + 1] = tostring(ok) .. ' ' .. key end)
  )");
  ASSERT_TRUE(until([&] { return lua.run("return #uploads")[0].as_int() == 3; }));
  std::vector<std::string> heard;
  for (int i = 1; i <= 3; ++i)
    heard.push_back(lua.run("return uploads[" + std::to_string(i) + "]")[0].as_text());
  std::sort(heard.begin(), heard.end());
  EXPECT_EQ(heard, (std::vector<std::string>{"false c.png", "true a.png", "true b.png"}));
  const auto entries = log.entries();
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& e) {
    return e.text.find("[Upload] True a.png") != std::string::npos;
  }));
}

}  // namespace

namespace {

TEST_F(Storage, AVoiceRecordingGoesUpIntoTheCacheAndReachesTheScriptsAsAMessage) {
  auto facade = world.create_object("UI")->AddComponent<VUSK::UI::UIManager>();
  script::ScriptState lua;
  lua.run(
      "messages = {} function SendVoiceMessageFromHosk(channel, msg) messages[#messages + 1] = channel .. ' "
      "' .. msg end");
  facade->m_SendVoiceMsg = lua.global("SendVoiceMessageFromHosk").as_callable();
  const auto recording = folder.path() / "take.amr";
  const auto sneaky = folder.path() / "sneaky.amr";
  base::write_file_atomic(recording, std::string_view("voice"));
  base::write_file_atomic(sneaky, std::string_view("voice"));
  lua.set_global("recording", reflect::Value(recording.string()));
  lua.set_global("sneaky", reflect::Value(sneaky.string()));
  lua.run(R"(
    local http = Host.VUSK.Engine.Network.HTTPHelper
    local info = Host.VoiceRecordInfo()
    info.channel = 3
    info.Identify = "v42"
    http.UploadVoice(recording, info, 2.5)
    local bad = Host.VoiceRecordInfo()
    bad.Identify = "../v43"
    http.UploadVoice(sneaky, bad, 1)
  )");
  ASSERT_TRUE(until([&] { return lua.run("return #messages")[0].as_int() == 1; }));
  const auto message = lua.run("return messages[1]")[0].as_text();
  EXPECT_EQ(message.substr(0, 2), "3 ");
  const auto json = base::Json::parse(message.substr(2));
  EXPECT_EQ(json["voiceId"], "v42.amr");
  EXPECT_EQ(json["duration"], 2.5);
  EXPECT_EQ(base::read_file_text(VUSK::Engine::Network::HTTPHelper::VOICE_CACHE_DIR() + "v42.amr"), "voice");
  EXPECT_FALSE(std::filesystem::exists(recording));
  // A stem that climbs out of the cache is refused before any upload, and its recording deleted.
  EXPECT_FALSE(std::filesystem::exists(sneaky));
  EXPECT_EQ(logged("[Upload] False ../v43"), 1u);
  settle();
  EXPECT_EQ(lua.run("return #messages")[0].as_int(), 1);
}

}  // namespace
