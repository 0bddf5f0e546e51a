// The match-entry capture as scripts drive it: calls packed through the real packer are kept only
// for the match-entry id while capture is on, the record's layout, and its upload as a private
// object over TLS to a loopback store, also with script replacements.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "../engine_core/support.h"
#include "../platform/s3_fake.h"
#include "../support/loopback_peer.h"
#include "base/json.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "host/lua/lumo_manager.h"
#include "host/settings/settings.h"
#include "net/web_settings.h"
#include "platform/amazon_s3_manager.h"
#include "qa/socket_match_mgr.h"

namespace {

using test_support::to_hex;
using Lumo = VUSK::Engine::Common::LumoManager;

struct MatchCapture : ::testing::Test {
  core_test::TempFolder folder;
  test_support::SelfSigned tls = test_support::make_self_signed(folder.path());
  s3_test::FakeStore store{tls};
  core_test::LogCapture log;
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope time_scope{time};
  engine::World world;
  reflect::Ref<SocketMatchMgr> capture = SocketMatchMgr::Instance();

  MatchCapture() {
    base::Json settings = {{"web", {{"trust_store", tls.certificate_file}}},
                           {"object_storage",
                            {{"endpoint", store.endpoint()},
                             {"region", s3_test::kRegion},
                             {"access_key_id", s3_test::kAccessKeyId},
                             {"secret_access_key", s3_test::kSecretAccessKey},
                             {"buckets", {{"app_client", "kj1-appclient"}}}}}};
    Settings::current().load_text(base::dump_json(settings));
    ApplyWebSettings();
    Lumo::CreateLuaEnv();
    Lumo::RegisterCFunction();
    capture->SetLogEnable(false);
    capture->CleanupBuffer();
    lua(R"(
      mgr = Host.SocketMatchMgr.Instance
      conn = Host.RPCConnection()
      function pack(id, format, ...) rpc_create_pack_cclosure(id, format, conn, 0)(nil, conn, ...) end
    )");
  }
  ~MatchCapture() override {
    Lumo::DisposeLuaEnv();
    Settings::current().load_text("{}");
    ApplyWebSettings();
  }

  reflect::ValueList lua(const std::string& code) { return Lumo::DoLuaScript(code); }
  std::string captured() const {
    const auto& buffer = capture->Captured();
    return to_hex(base::ByteView(buffer.Data()).subspan(buffer.Offset(), buffer.DataLength()));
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
};

TEST_F(MatchCapture, OnlyTheMatchEntryCallIsKeptWhileCaptureIsOn) {
  lua("pack(104, 'i', 1)");
  EXPECT_EQ(captured(), "");
  lua("mgr:SetLogEnable(true) pack(105, 'i', 2) pack(104, 'b c s', true, -1, 'ab')");
  EXPECT_EQ(captured(), "68 00 00 00 00 00 01 ff ff 02 61 62");
  lua("pack(104, '')");  // requests accumulate
  EXPECT_EQ(captured(), "68 00 00 00 00 00 01 ff ff 02 61 62 68 00 00 00 00 00");
  lua("mgr:SetLogEnable(false) pack(104, 'i', 3)");
  EXPECT_EQ(captured(), "68 00 00 00 00 00 01 ff ff 02 61 62 68 00 00 00 00 00");
  EXPECT_FALSE(capture->CanWriteBuffer(104));
  lua("mgr:CleanupBuffer()");
  EXPECT_EQ(captured(), "");

  // Replacements divert the packer's reports too, the byte runs among them.
  lua(R"(
    bridge.hotfix(Host.SocketMatchMgr, 'CanWriteBuffer', function(self, id) return id == 105 end)
    pack(104, 'i', 4) pack(105, 'C', 9)
    seen = {}
    bridge.hotfix(Host.SocketMatchMgr, 'WriteBuffer', function(self, id, value, len)
      seen[#seen + 1] = type(value) == 'table' and ('bytes ' .. #value .. ' ' .. len) or tostring(value)
    end)
    pack(105, 's', 'ab')
    bridge.hotfix(Host.SocketMatchMgr, 'WriteBuffer', nil)
    bridge.hotfix(Host.SocketMatchMgr, 'CanWriteBuffer', nil)
  )");
  EXPECT_EQ(captured(), "69 00 00 00 00 00 09");
  EXPECT_EQ(lua("return table.concat(seen, ',')")[0].as_text(), "105,0,2,bytes 2 2");
}

TEST_F(MatchCapture, TheRecordCarriesEachFactAfterItsLength) {
  lua("mgr:SetLogEnable(true) pack(104, 'I', 0) mgr:SetLogEnable(false)");  // 10 bytes
  EXPECT_FALSE(capture->IsContentValid());
  EXPECT_TRUE(capture->AssemblyUploadBytes().empty());
  lua("mgr:SetTicketInfo('7', 't', 'a', 'c')");
  ASSERT_TRUE(capture->IsContentValid());
  const base::Bytes record = capture->AssemblyUploadBytes();
  EXPECT_EQ(record.size(), 34u);
  EXPECT_EQ(to_hex(record),
            "01 00 00 00 37 01 00 00 00 74 01 00 00 00 61 01 00 00 00 63 0a 00 00 00 68 00 00 00 00 00 00 00 "
            "00 00");
  EXPECT_EQ(lua("return #mgr:AssemblyUploadBytes()")[0].as_int(), 34);
}

TEST_F(MatchCapture, UploadsGoPrivateOverTlsUnderFreshNamesAndIncompleteRecordsStayHome) {
  ASSERT_TRUE(AmazonS3Manager::Instance());
  lua(R"(
    heard = {}
    mgr:SetLogEnable(true) pack(104, 'S', 'enter') mgr:SetLogEnable(false)
    mgr:SetTicketInfo('9', '', 'acct', 'client')
    mgr:UploadByteToS3('9', function(ok, name) heard[#heard + 1] = 'empty ticket' end)
    mgr:SetTicketInfo('9', 'tk', 'acct', 'client')
    for _ = 1, 2 do
      mgr:UploadByteToS3('9', function(ok, name) heard[#heard + 1] = tostring(ok) .. ' ' .. name end)
    end
  )");
  ASSERT_TRUE(until([&] { return lua("return #heard")[0].as_int() >= 2; }));
  for (int i = 0; i < 20; ++i) world.frame(0.016);
  ASSERT_EQ(lua("return #heard")[0].as_int(), 2);
  const auto objects = store.objects();
  ASSERT_EQ(objects.size(), 2u);
  std::set<std::string> names;
  for (const auto& [key, object] : objects) {
    EXPECT_TRUE(key.starts_with("kj1-appclient/logininfo/9_")) << key;
    EXPECT_TRUE(key.ends_with(".bin")) << key;
    EXPECT_EQ(key.size(), std::string("kj1-appclient/logininfo/9_").size() + 36 + 4) << key;
    EXPECT_EQ(object.acl, "private");
    EXPECT_EQ(to_hex(base::as_bytes(object.body)),
              "01 00 00 00 39 02 00 00 00 74 6b 04 00 00 00 61 63 63 74 06 00 00 00 63 6c 69 65 6e 74 "
              "0d 00 00 00 68 00 00 00 00 00 05 00 65 6e 74 65 72");
    names.insert(key.substr(key.rfind('/') + 1));
    EXPECT_TRUE(lua("return heard[1] == 'true " + key.substr(key.rfind('/') + 1) + "' or heard[2] == 'true " +
                    key.substr(key.rfind('/') + 1) + "'")[0]
                    .as_bool());
  }
  EXPECT_EQ(names.size(), 2u);
  size_t logged = 0;
  for (const auto& e : log.entries())
    logged += e.text.find("!!! UploadLoginInfo bytes length: 46") != std::string::npos;
  EXPECT_EQ(logged, 2u);

  // A script may take the upload over.
  lua(R"(
    bridge.hotfix(Host.SocketMatchMgr, 'UploadByteToS3', function(self, id, done) done(false, 'held ' .. id) end)
    mgr:UploadByteToS3('3', function(ok, name) heard[#heard + 1] = name end)
    bridge.hotfix(Host.SocketMatchMgr, 'UploadByteToS3', nil)
  )");
  EXPECT_EQ(lua("return heard[3]")[0].as_text(), "held 3");
}

}  // namespace
