// The development server's object store on a free loopback port, driven by the client's own
// storage client: form uploads land as files under the folder, come back, list and delete; a
// wrong secret is refused; keys and buckets that would reach outside the folder are refused, also
// when signed by hand past the client's own checks; the program takes its keys from a settings file.
#include <gtest/gtest.h>
#include <httplib.h>

#include <sys/wait.h>

#include <optional>
#include <thread>

#include "../engine_core/support.h"
#include "base/date_time.h"
#include "base/file.h"
#include "object_store.h"
#include "platform/s3/client.h"

namespace {

namespace fs = std::filesystem;

const s3_verifier::Credentials kAccepted{"AKIAVUSKDEVSTORE0001", "devStoreSecret/0123456789+abcdefghijABCDE",
                                         "cn-northwest-1"};
// Built from kAccepted, which must stay above it: globals in one source file are initialised in
// the order they are written.
const s3::Credentials kKeys{kAccepted.access_key_id, kAccepted.secret_access_key};

// The store answers over a real socket, while the client under test moves on through `runner`,
// which tests step by hand in wait(). `runner` and `installed` both use frames.time, so `frames`
// is declared before them.
struct ObjectStore : ::testing::Test {
  core_test::TempFolder folder;
  fs::path root = folder.path() / "store";
  std::unique_ptr<devserver::ObjectStore> store;
  core_test::Frames frames;
  engine::Current<engine::Time>::Scope installed{frames.time};
  engine::StepRunner runner{{}, &frames.time};

  ObjectStore() {
    base::create_folders(root);
    // A file beside the store's root, not in it, for the tests that try to reach outside.
    base::write_file_atomic(folder.path() / "secret.txt", std::string_view("outside"));
    store = std::make_unique<devserver::ObjectStore>(root, kAccepted, 0);
  }
  std::string endpoint() const { return "http://127.0.0.1:" + std::to_string(store->port()); }
  s3::Client client(s3::Credentials keys = kKeys) {
    return s3::Client(s3::Config{endpoint(), kAccepted.region, std::move(keys)}, &runner);
  }
  template <class T>
  T wait(std::optional<T>& answer) {
    // The turns are counted so that an answer that never comes fails the test and does not hang
    // it. Yielding lets other threads get on with the request between frames.
    for (int i = 0; i < 1'000'000 && !answer; ++i) {
      frames.run({&runner}, 0);
      std::this_thread::yield();
    }
    EXPECT_TRUE(answer);
    // After a timeout the caller gets an empty T, since a function that returns a value cannot use
    // ASSERT_TRUE to leave.
    return answer.value_or(T{});
  }
  s3::Outcome post(s3::Client& with, const std::string& key, const std::string& body) {
    // The callback writes to this local by reference, which is why the wait takes place here,
    // before it goes out of scope.
    std::optional<s3::Outcome> posted;
    with.post_object({"ze1-vizavu", key, std::make_shared<const base::Bytes>(body.begin(), body.end()),
                      "audio/ogg", "public-read", false},
                     [&](const s3::Outcome& outcome) { posted = outcome; });
    return wait(posted);
  }
  s3::ObjectAnswer get(s3::Client& with, const std::string& key) {
    std::optional<s3::ObjectAnswer> fetched;
    with.get_object("ze1-vizavu", key, [&](const s3::ObjectAnswer& answer) { fetched = answer; });
    return wait(fetched);
  }
  /// A GET of a raw path, signed with the client's signing as it would sign it.
  httplib::Result signed_get(const std::string& raw_path) {
    // The date is read once and used both in the signature and in the header sent; two readings
    // could differ by a second and the signature would not match.
    const std::string date = s3::amz_date(base::DateTime::utc_now());
    // The signed host has to be what the HTTP client sends in its Host header, and that includes a
    // port other than 80.
    const std::string host = "127.0.0.1:" + std::to_string(store->port());
    s3::SignedRequest request{
        "GET",
        raw_path,
        {},
        {{"host", host}, {"x-amz-content-sha256", std::string(s3::kEmptyPayloadHash)}, {"x-amz-date", date}},
        std::string(s3::kEmptyPayloadHash)};
    httplib::Client http("127.0.0.1", store->port());
    return http.Get(raw_path, {{"x-amz-date", date},
                               {"x-amz-content-sha256", std::string(s3::kEmptyPayloadHash)},
                               {"Authorization", s3::authorization(kKeys, date, kAccepted.region, request)}});
  }
};

TEST_F(ObjectStore, AnUploadIsAFileThatComesBackListsAndDeletes) {
  auto storage = client();
  // The length is given because the text has a zero byte, where a plain literal would end. The
  // closing "\r\n--" looks like the start of a multipart boundary, so a form reader that stops
  // there would cut the file short.
  const std::string body("OggS\0voice\r\n--", 14);
  const auto posted = post(storage, "voices/u1_8.opus", body);
  ASSERT_TRUE(posted.ok) << posted.error;
  EXPECT_EQ(base::read_file_text(root / "ze1-vizavu/voices/u1_8.opus"), body);
  // A space and a plus are easily confused in URL encoding, so this key shows that both survive
  // the upload, the listing and the delete.
  ASSERT_TRUE(post(storage, "voices/a b+c.opus", "2").ok);
  ASSERT_TRUE(post(storage, "top.bin", "33").ok);

  const auto fetched = get(storage, "voices/u1_8.opus");
  ASSERT_TRUE(fetched.ok) << fetched.error;
  EXPECT_EQ(std::string(fetched.body->begin(), fetched.body->end()), body);
  const auto missing = get(storage, "voices/none.opus");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.status, 404);

  std::optional<s3::ObjectList> listed;
  storage.list_objects("ze1-vizavu", [&](const s3::ObjectList& list) { listed = list; });
  const auto list = wait(listed);
  ASSERT_TRUE(list.ok) << list.error;
  ASSERT_EQ(list.objects.size(), 3u);
  // The list is in key order, not the order of the uploads, in which top.bin came last.
  EXPECT_EQ(list.objects[0].key, "top.bin");
  EXPECT_EQ(list.objects[1].key, "voices/a b+c.opus");
  EXPECT_EQ(list.objects[2].key, "voices/u1_8.opus");
  EXPECT_EQ(list.objects[2].size, 14);

  std::optional<s3::BucketList> buckets;
  storage.list_buckets([&](const s3::BucketList& answer) { buckets = answer; });
  const auto all = wait(buckets);
  // Nothing made this bucket beforehand: the fixture creates the root alone, and the first upload
  // brought the bucket's folder with it.
  ASSERT_EQ(all.buckets.size(), 1u);
  EXPECT_EQ(all.buckets[0].name, "ze1-vizavu");

  for (const char* key : {"voices/u1_8.opus", "voices/a b+c.opus"}) {
    std::optional<s3::DeleteAnswer> deleted;
    storage.delete_object("ze1-vizavu", key, [&](const s3::DeleteAnswer& answer) { deleted = answer; });
    const auto answer = wait(deleted);
    ASSERT_TRUE(answer.ok) << answer.error;
    EXPECT_EQ(answer.deleted, std::vector<std::string>{key});
  }
  EXPECT_FALSE(fs::exists(root / "ze1-vizavu/voices"));  // its emptied folder went too
  // The bucket still holds an object, so clearing emptied folders stops below it.
  EXPECT_TRUE(fs::exists(root / "ze1-vizavu/top.bin"));
}

TEST_F(ObjectStore, AWrongSecretIsRefused) {
  // The right id with a secret that differs in its last letter, so only the signature can give it
  // away.
  auto impostor = client({kKeys.access_key_id, "devStoreSecret/0123456789+abcdefghijABCDF"});
  const auto posted = post(impostor, "voices/x.opus", "x");
  EXPECT_FALSE(posted.ok);
  EXPECT_EQ(posted.status, 403);
  // Not even the bucket's folder is there: the refusal came before anything was written.
  EXPECT_FALSE(fs::exists(root / "ze1-vizavu"));
  auto storage = client();
  // The object is stored properly first, so the 403 that follows cannot come from a missing key.
  ASSERT_TRUE(post(storage, "voices/x.opus", "x").ok);
  const auto fetched = get(impostor, "voices/x.opus");
  EXPECT_FALSE(fetched.ok);
  EXPECT_EQ(fetched.status, 403);
  // The reverse case: the right secret under an id the store does not know.
  auto unknown = client({"AKIAVUSKDEVSTORE0002", kKeys.secret_access_key});
  EXPECT_EQ(get(unknown, "voices/x.opus").status, 403);
}

TEST_F(ObjectStore, KeysThatLeaveTheFolderAreRefused) {
  std::filesystem::create_directories(root / "ze1-vizavu");
  // The link leads to the folder that holds secret.txt, so link/secret.txt has no dots in it and
  // still leaves the store.
  fs::create_symlink(folder.path(), root / "ze1-vizavu/link");
  // In turn: an encoded and a plain climb, an encoded absolute path, a zero byte, a link, a climb
  // in the bucket's place, and an empty path segment. Each is signed correctly, so the 400 is
  // about the path and not the signature.
  for (const char* path :
       {"/ze1-vizavu/..%2F..%2Fsecret.txt", "/ze1-vizavu/../../secret.txt", "/ze1-vizavu/%2Fetc%2Fpasswd",
        "/ze1-vizavu/a%00b", "/ze1-vizavu/link/secret.txt", "/..%2F/secret.txt", "/ze1-vizavu/a//b"}) {
    const auto answer = signed_get(path);
    ASSERT_TRUE(answer) << path;
    EXPECT_EQ(answer->status, 400) << path << " " << answer->body;
    EXPECT_EQ(answer->body.find("outside\n"), std::string::npos) << path;
  }
  EXPECT_EQ(signed_get("/ze1-vizavu/none")->status, 404);  // a sound request, for contrast

  // A form past the client's own refusal, its policy signed for the escaping key.
  const auto storage = client();
  for (const char* key : {"../../planted.txt", "/tmp/planted.txt", "link/planted.txt"}) {
    // The body is null because form_fields is wanted only for the signed text fields; the file
    // part is added by hand below.
    s3::Upload upload{"ze1-vizavu", key, nullptr, "text/plain", "", false};
    httplib::MultipartFormDataItems items;
    for (const auto& [name, value] : storage.form_fields(upload)) items.push_back({name, value, "", ""});
    // The file part comes last, as an S3 form needs: fields after it are ignored.
    items.push_back({"file", "planted", "planted.txt", "text/plain"});
    httplib::Client http("127.0.0.1", store->port());
    const auto answer = http.Post("/ze1-vizavu", items);
    ASSERT_TRUE(answer) << key;
    EXPECT_EQ(answer->status, 400) << key << " " << answer->body;
  }
  // Two keys would land here: "../../" climbs from the bucket past the root, and "link/" leads to
  // this same folder.
  EXPECT_FALSE(fs::exists(folder.path() / "planted.txt"));
  EXPECT_FALSE(fs::exists(root / "planted.txt"));
}

TEST_F(ObjectStore, TheProgramTakesItsKeysFromASettingsFile) {
  const auto settings = folder.path() / "settings.json";
  base::write_file_atomic(settings,
                          std::string_view(R"({"object_storage": {"access_key_id": "AKIAVUSKDEVSTORE0001",
    "secret_access_key": "devStoreSecret/0123456789+abcdefghijABCDE"}})"));
  const auto keys = devserver::ObjectStore::keys_from_settings(settings);
  EXPECT_EQ(keys.access_key_id, kAccepted.access_key_id);
  EXPECT_EQ(keys.secret_access_key, kAccepted.secret_access_key);
  // The settings name no region, so this one is filled in by keys_from_settings.
  EXPECT_EQ(keys.region, "cn-northwest-1");

  const std::string program = std::string(VUSK_TEST_BINARY_DIR) + "/bin/vusk-devserver";
  const auto status_of = [&](const std::string& args) {
    // std::system waits for the program to end, so these checks rely on it exiting by itself; a
    // store that did start would keep the test waiting.
    return WEXITSTATUS(std::system((program + " " + args + " >/dev/null 2>&1").c_str()));
  };
  // Without a key pair there is no store; none is built in.
  EXPECT_NE(status_of("--object-store " + root.string()), 0);
  // The section is still there but has no keys in it, which must be refused just like having no
  // settings file at all.
  base::write_file_atomic(settings, std::string_view(R"({"object_storage": {}})"));
  EXPECT_NE(status_of("--object-store " + root.string() + " --settings " + settings.string()), 0);
  EXPECT_THROW(devserver::ObjectStore(root, {"id", "", "cn-northwest-1"}, 0), std::runtime_error);
}

}  // namespace
