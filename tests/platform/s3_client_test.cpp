// The object-storage client against a loopback S3-compatible store that checks every signature:
// form uploads, downloads, deletes, paged listings, failures, and a client without settings.
#include <gtest/gtest.h>

#include <thread>

#include "../engine_core/support.h"
#include "platform/s3/client.h"
#include "platform/s3/xml.h"
#include "s3_fake.h"

namespace {

using s3_test::kRegion;

const s3::Credentials kKeys{s3_test::kAccessKeyId, s3_test::kSecretAccessKey};

// The order of the members matters: the client takes its endpoint from the store and a pointer to
// the runner, so both come before it and are destroyed after it.
struct S3Client : ::testing::Test {
  s3_test::FakeStore store;
  core_test::Frames frames;
  engine::Current<engine::Time>::Scope installed{frames.time};
  engine::StepRunner runner{{}, &frames.time};
  s3::Client client{s3::Config{store.endpoint(), kRegion, kKeys}, &runner};

  // Runs the step runner until the condition holds, yielding each time so that the server can
  // work. The limit counts rounds and not seconds, and the last call to done reports whether the
  // wait succeeded or ran out.
  template <class F>
  bool until(F done) {
    for (int i = 0; i < 1'000'000 && !done(); ++i) {
      frames.run({&runner}, 0);
      std::this_thread::yield();
    }
    return done();
  }
  // Copies by iterators, so zero bytes inside the text are kept.
  std::shared_ptr<const base::Bytes> bytes(const std::string& text) {
    return std::make_shared<const base::Bytes>(text.begin(), text.end());
  }
};

TEST_F(S3Client, AnUploadedObjectCanBeFetchedListedAndDeleted) {
  std::optional<s3::Outcome> posted;
  // The length 12 is given explicitly because a plain literal would end at the zero byte after
  // "map". The line break and dashes resemble a form boundary, and the space and plus in the key
  // are characters that encoding can easily confuse.
  client.post_object({"kj1-ar", "worldmap/a b+c.bin", bytes(std::string("map\0data\r\n--", 12)), "image/png",
                      "public-read", false},
                     [&](const s3::Outcome& outcome) { posted = outcome; });
  EXPECT_FALSE(posted);  // never inside the call
  ASSERT_TRUE(until([&] { return posted.has_value(); }));
  ASSERT_TRUE(posted->ok) << posted->error;
  // Looked up by bucket, slash and key. The call to at throws if the upload was stored under any
  // other name.
  const auto stored = store.objects().at("kj1-ar/worldmap/a b+c.bin");
  EXPECT_EQ(stored.body, std::string("map\0data\r\n--", 12));
  EXPECT_EQ(stored.acl, "public-read");
  EXPECT_EQ(stored.content_type, "image/png");

  std::optional<s3::ObjectAnswer> fetched;
  client.get_object("kj1-ar", "worldmap/a b+c.bin",
                    [&](const s3::ObjectAnswer& answer) { fetched = answer; });
  ASSERT_TRUE(until([&] { return fetched.has_value(); }));
  ASSERT_TRUE(fetched->ok) << fetched->error;
  EXPECT_EQ(std::string(fetched->body->begin(), fetched->body->end()), stored.body);

  // With the upload these make four objects in the bucket, and the store lists two to a page, so
  // the client must ask twice. The object in the other bucket must stay out of the list.
  store.put("kj1-ar", "b", "2");
  store.put("kj1-ar", "c", "33");
  store.put("kj1-ar", "d&e", "4");
  store.put("other", "x", "");
  std::optional<s3::ObjectList> listed;
  client.list_objects("kj1-ar", [&](const s3::ObjectList& list) { listed = list; });
  ASSERT_TRUE(until([&] { return listed.has_value(); }));
  ASSERT_TRUE(listed->ok) << listed->error;
  std::vector<std::string> keys;
  for (const auto& object : listed->objects) keys.push_back(object.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"b", "c", "d&e", "worldmap/a b+c.bin"}));  // over two pages
  // The second key is "c", whose body "33" is two bytes long.
  EXPECT_EQ(listed->objects[1].size, 2);

  std::optional<s3::DeleteAnswer> deleted;
  // The ampersand must be escaped in the XML sent and unescaped in the answer, or the store would
  // look for another key.
  client.delete_object("kj1-ar", "d&e", [&](const s3::DeleteAnswer& answer) { deleted = answer; });
  ASSERT_TRUE(until([&] { return deleted.has_value(); }));
  ASSERT_TRUE(deleted->ok) << deleted->error;
  EXPECT_EQ(deleted->deleted, std::vector<std::string>{"d&e"});
  EXPECT_FALSE(store.objects().contains("kj1-ar/d&e"));

  std::optional<s3::BucketList> buckets;
  client.list_buckets([&](const s3::BucketList& list) { buckets = list; });
  ASSERT_TRUE(until([&] { return buckets.has_value(); }));
  ASSERT_TRUE(buckets->ok) << buckets->error;
  // The store answers with two fixed buckets whatever has been put into it, so the bucket named
  // other does not show up.
  ASSERT_EQ(buckets->buckets.size(), 2u);
  EXPECT_EQ(buckets->buckets[1].name, "ze1-vizavu");
  EXPECT_EQ(buckets->buckets[1].creation_date, "2026-02-03T04:05:06.000Z");
  // Every request of this test has passed the store's signature check.
  EXPECT_EQ(store.refused(), 0);
}

TEST_F(S3Client, FailuresCarryTheStoresOwnMessage) {
  // The key id is right and only the secret differs, so the failure comes from the signature
  // itself.
  s3::Client wrong_key{s3::Config{store.endpoint(), kRegion, {kKeys.access_key_id, "not-the-secret"}},
                       &runner};
  std::vector<s3::Outcome> heard;
  // One callback serves the get, post and delete calls, since each kind of answer can be taken as
  // an Outcome.
  auto keep = [&](const s3::Outcome& outcome) { heard.push_back(outcome); };
  client.get_object("kj1-ar", "absent", keep);
  wrong_key.get_object("kj1-ar", "absent", keep);
  wrong_key.post_object({"kj1-ar", "k", bytes("x"), "text/plain", "", false}, keep);
  // The store reports this key as an error inside an otherwise successful answer, so the client
  // has to read the body and not just the status.
  client.delete_object("kj1-ar", "locked", keep);
  ASSERT_TRUE(until([&] { return heard.size() == 4; }));
  // Answers may come in any order; each names its cause.
  std::vector<std::string> errors;
  for (const auto& outcome : heard) {
    EXPECT_FALSE(outcome.ok);
    errors.push_back(outcome.error);
  }
  // Sorting gives the answers fixed places. The two AccessDenied texts differ first at "A" and
  // "t", and capitals sort before small letters.
  std::sort(errors.begin(), errors.end());
  EXPECT_EQ(errors[0], "AccessDenied: Access Denied");
  EXPECT_EQ(errors[1], "AccessDenied: the policy's signature does not match");
  EXPECT_EQ(errors[2], "NoSuchKey: The specified key does not exist.");
  EXPECT_EQ(errors[3],
            "SignatureDoesNotMatch: The request signature we calculated does not match the signature you "
            "provided.");
}

TEST_F(S3Client, WithoutSettingsOrTlsEveryCallFailsAtOnce) {
  // Each entry spoils one setting and leaves the others valid: no endpoint, a scheme that is not
  // supported, no region, and empty keys.
  const s3::Config incomplete[] = {{"", kRegion, kKeys},
                                   {"ftp://host", kRegion, kKeys},
                                   {store.endpoint(), "", kKeys},
                                   {store.endpoint(), kRegion, {"", ""}}};
  for (const auto& config : incomplete) {
    s3::Client idle(config, &runner);
    int failures = 0;
    // Counts a failure only when it also carries a message.
    auto failed = [&](const s3::Outcome& outcome) { failures += !outcome.ok && !outcome.error.empty(); };
    idle.post_object({"b", "k", bytes("x"), "text/plain", "", false}, failed);
    idle.get_object("b", "k", failed);
    idle.delete_object("b", "k", failed);
    idle.list_objects("b", failed);
    idle.list_buckets(failed);
    // Nothing has run the runner since the calls, so all five callbacks must have been called
    // inside them.
    EXPECT_EQ(failures, 5) << config.endpoint;
  }
  std::optional<s3::Outcome> refused;
  // The last field is true here and false in the other uploads. With it set, the upload is refused
  // because this store's endpoint has no TLS.
  client.post_object(
      {"kj1-appclient", "logininfo/x.bin", bytes("secret"), "application/octet-stream", "private", true},
      [&](const s3::Outcome& outcome) { refused = outcome; });
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->ok);
  EXPECT_NE(refused->error.find("unencrypted"), std::string::npos);
  // Asks the server itself and not the store's record, so even a request that never reached the
  // handler would show.
  EXPECT_TRUE(store.server.seen().empty());
}

TEST_F(S3Client, KeysWithDotSegmentsAreRefusedBeforeAnyRequest) {
  // Dot segments can be resolved along the way and lead out of the bucket:
  // /kj1-ar/voices/../../kj1-appclient/x comes down to /kj1-appclient/x.
  const char* refused[] = {
      ".", "..", "a/.", "a/..", "./a", "../a", "a/./b", "a/../b", "voices/../../kj1-appclient/x"};
  int failures = 0;
  for (const char* key : refused) {
    auto failed = [&](const s3::Outcome& outcome) {
      // The message must speak of a segment, so a failure for another reason does not count.
      failures += !outcome.ok && outcome.error.find("segment") != std::string::npos;
    };
    client.get_object("kj1-ar", key, [&](const s3::ObjectAnswer& answer) { failed(answer); });
    client.post_object({"kj1-ar", key, bytes("x"), "text/plain", "", false}, failed);
  }
  // Nine keys with one fetch and one upload each give 18 failures, all delivered before this line
  // without running the runner.
  EXPECT_EQ(failures, 2 * static_cast<int>(std::size(refused)));
  EXPECT_TRUE(store.requests().empty());

  // Dots within a name are no segment; odd characters travel encoded and signed.
  const std::string odd = "..a/b../.c./d e+f!*'()\xc3\xbc~";
  std::optional<s3::Outcome> posted;
  client.post_object({"kj1-ar", odd, bytes("odd"), "text/plain", "", false},
                     [&](const s3::Outcome& outcome) { posted = outcome; });
  ASSERT_TRUE(until([&] { return posted.has_value(); }));
  ASSERT_TRUE(posted->ok) << posted->error;
  std::optional<s3::ObjectAnswer> fetched;
  client.get_object("kj1-ar", odd, [&](const s3::ObjectAnswer& answer) { fetched = answer; });
  ASSERT_TRUE(until([&] { return fetched.has_value(); }));
  ASSERT_TRUE(fetched->ok) << fetched->error;
  EXPECT_EQ(std::string(fetched->body->begin(), fetched->body->end()), "odd");
  // The last request is the fetch, whose path holds the key; the upload sends its key as a form
  // field. Slashes, dots and the tilde stay as they are, a space becomes %20, a plus %2B, and the
  // two bytes of the accented letter are encoded one by one.
  EXPECT_EQ(store.requests().back().target, "/kj1-ar/..a/b../.c./d%20e%2Bf%21%2A%27%28%29%C3%BC~");
  EXPECT_EQ(store.refused(), 0);
}

TEST_F(S3Client, TheStoreRefusesAnotherRegionOrKey) {
  // Signs for a region other than the store's, with valid keys.
  s3::Client elsewhere{s3::Config{store.endpoint(), "us-east-1", kKeys}, &runner};
  // The reverse case: the region and the secret are right, but the key id is unknown to the store.
  s3::Client stranger{
      s3::Config{store.endpoint(), kRegion, {"AKIAVUSKTESTKEY00002", kKeys.secret_access_key}}, &runner};
  std::vector<s3::ObjectAnswer> heard;
  store.put("kj1-ar", "a", "a");
  for (s3::Client* sender : {&elsewhere, &stranger})
    sender->get_object("kj1-ar", "a", [&](const s3::ObjectAnswer& answer) { heard.push_back(answer); });
  ASSERT_TRUE(until([&] { return heard.size() == 2; }));
  EXPECT_FALSE(heard[0].ok || heard[1].ok);
  EXPECT_EQ(store.refused(), 2);
}

TEST(S3Xml, ElementsAndEntities) {
  // ContentsMore must not count as Contents, while a tag with a space before its bracket must. The
  // two numeric entities name the same character, as 0x4e2d is 20013, and an unknown entity stays
  // as written.
  const std::string document =
      "<R xmlns=\"x\"><Contents><Key>a&amp;b &#x4e2d;&#20013;&bogus;</Key></Contents><ContentsMore/>"
      "<Contents ><Key/></Contents></R>";
  const auto found = s3::xml::elements(document, "Contents");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(s3::xml::first(found[0], "Key"), "a&b \xe4\xb8\xad\xe4\xb8\xad&bogus;");
  // An empty element gives an empty string, whereas an absent one gives no value, so callers can
  // tell the two apart.
  EXPECT_EQ(s3::xml::first(found[1], "Key"), "");
  EXPECT_EQ(s3::xml::first(document, "Absent"), std::nullopt);
  EXPECT_EQ(s3::xml::unescape(s3::xml::escape("<a href='x'>&\"")), "<a href='x'>&\"");
}

}  // namespace
