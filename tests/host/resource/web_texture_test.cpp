// Web pictures over a loopback server: images that share, switch and fail, the LRU of recent
// addresses, the disk cache and its clean-up, and the analytics events of the outcomes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>
#include "../../engine_core/support.h"
#include "../../support/http_server.h"
#include "base/file.h"

#include "base/json.h"
#include "engine/canvas/image.h"
#include "engine/render/shader.h"
#include "engine/scene/world.h"
#include "engine/storage/folders.h"
#include "platform/sdk/hub_sdk_manager.h"
#include "resource/resource_manager_asset.h"
#include "resource/web_texture_disk_cache_loader.h"
#include "resource/web_texture_image.h"
#include "resource/web_texture_loader.h"
#include "resource/web_texture_lru.h"
#include "resource/web_texture_manager.h"
#include "resource/web_texture_other_loaders.h"
#include "support/held_resources.h"
#include "support/picture.h"
#include "support/sdk_plugins.h"

namespace {

using reflect::Ref;
using Loader = AssetWebRequestDiskCacheTextureLoader;

// One 2x2 picture serves all the numbered addresses, so tests tell pictures apart by address and
// texture object, not by their pixels.
const std::string kPng = test_support::png(2, 2);

// Members are destroyed in reverse order, so the world and the leftovers go while the frames, the
// server and the log still exist. The loaders, the LRU and the event list are process-wide, which
// is why the constructor and destructor clear state that would otherwise reach the next test.
struct WebTextures : ::testing::Test {
  test_support::SdkPlugins sdk;
  core_test::LogCapture log;
  test_support::HttpServer server;
  core_test::Frames frames;
  engine::Current<engine::Time>::Scope installed{frames.time};
  engine::World world;
  test_support::HeldResources leftovers;  // given back before the world goes

  WebTextures() {
    // Events collect in a static list, so records of an earlier test would spoil the exact counts
    // made here.
    HubSdkManager::CacheQMTRList.clear();
    // The disk caches live below the run's one temporary folder: each test starts with them empty.
    for (const char* cache : {"/cache_other_texture", "/cache_web_texture"})
      std::filesystem::remove_all(engine::Folders::current().temporary_cache() + cache);
    // Any number matches, which gives a test as many distinct addresses as it needs without
    // further routes.
    server.routes().Get(R"(/pic/(\d+)\.png)", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(kPng, "image/png");
    });
    server.routes().Get("/missing.png",
                        [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
    // A PNG starts with an 8-byte signature and a 25-byte header chunk, 33 bytes together. Cutting
    // at 45 therefore leaves a readable size but breaks off the picture data, so the failure comes
    // from decoding and not from the HTTP status.
    server.routes().Get("/garbled.png", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(kPng.substr(0, 45), "image/png");
    });
    // The request itself succeeds here and just the body is empty, unlike the 404 route.
    server.routes().Get("/empty.png", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("", "image/png");
    });
  }

  std::string pic(int n) { return server.url("/pic/" + std::to_string(n) + ".png"); }
  ~WebTextures() override { WebTextureLRU::Instance().ClearCache(); }  // its textures go back first

  void frame() { frames.run({&engine::StepRunner::global(), &engine::StepRunner::simple()}, 0); }
  /// Frames until the test holds; the loopback answers arrive meanwhile.
  template <class F>
  bool until(F test) {
    // Answers come from a real server thread, so the number of frames needed is not fixed.
    // Yielding gives that thread a chance to run, and the frame limit makes a lost answer fail the
    // test instead of hanging it.
    for (int i = 0; i < 1'000'000 && !test(); ++i) {
      frame();
      std::this_thread::yield();
    }
    return test();
  }
  /// An image that records what its callback heard.
  struct Shown {
    Ref<WebTextureImage> image;
    // One entry is added per callback, in order, so the size tells how many loads have reported
    // and the tests wait on it.
    std::vector<bool> heard;
    /// What the UI image draws.
    Ref<engine::Texture> picture() const {
      // Reads the material the UI image uses at this moment, not the copy kept by the
      // WebTextureImage. After a clean-up it therefore looks at the shared material and finds no
      // picture. The object must have a UI image.
      return image->_image->material()->GetTexture(WebTextureImage::MainTex);
    }
  };
  /// All images start on one shared material, as images of one window do.
  Ref<engine::Material> shared = reflect::make<engine::Material>(engine::Shader::Find("UI/Default"));
  // The UI image gets the shared material before the WebTextureImage is added, so there is an
  // original to copy from and to put back. The result is held by pointer because callbacks keep
  // the address of the Shown.
  std::unique_ptr<Shown> image(const std::string& name) {
    auto shown = std::make_unique<Shown>();
    auto object = world.create_object(name);
    object->transform().upgrade();
    object->AddComponent<engine::Image>()->set_material(shared);
    shown->image = object->AddComponent<WebTextureImage>();
    return shown;
  }
  void show(Shown& shown, const std::string& url, bool lru = true, bool disk = false,
            std::optional<std::string> key = std::nullopt) {
    // The callback stores a plain pointer, so the Shown must stay alive and in place until its
    // load has reported or been released.
    Shown* at = &shown;
    shown.image->LoadWebTexture(url, lru, disk, key,
                                WebTextureImage::Callback::from([at](bool ok) { at->heard.push_back(ok); }));
  }
  // Keeps the order in which the events were recorded, so index 0 is the earliest one with that
  // name.
  std::vector<base::Json> events(const std::string& name) {
    std::vector<base::Json> found;
    for (const auto& record : HubSdkManager::CacheQMTRList) {
      auto json = base::parse_json(record);
      if (json["eventName"] == name) found.push_back(json);
    }
    return found;
  }
};

TEST_F(WebTextures, ImagesShareOneDownloadAndKeepTheirPictures) {
  auto a = image("A"), b = image("B");
  // The LRU is off, so the two images are the only holders of the texture. With it on, the LRU's
  // own reference would keep the texture alive at the end and hide whether the last release
  // destroys it.
  show(*a, pic(1), false);
  show(*b, pic(1), false);
  ASSERT_TRUE(until([&] { return a->heard.size() == 1 && b->heard.size() == 1; }));
  EXPECT_EQ(a->heard[0], true);
  EXPECT_EQ(b->heard[0], true);
  const auto texture = a->picture().as<engine::Texture2D>();
  ASSERT_TRUE(texture);
  EXPECT_EQ(b->picture(), texture);
  EXPECT_EQ(texture->width(), 2);
  EXPECT_EQ(texture->wrapMode, engine::TextureWrapMode::Clamp);
  // Each image shows it through a copy of its own; the shared material stays as it was.
  const auto copy = a->image->_image->material();
  EXPECT_NE(copy, shared);
  EXPECT_NE(b->image->_image->material(), copy);
  EXPECT_EQ(copy->shader(), shared->shader());
  EXPECT_FALSE(shared->GetTexture(WebTextureImage::MainTex));
  // The second image asked while the first download was still running and joined it, so the server
  // saw one request.
  EXPECT_EQ(server.hits("/pic/1.png"), 1);

  // Switching A to another address gives back its hold on the first picture, while B keeps that
  // texture alive and on display.
  show(*a, pic(2), false);
  ASSERT_TRUE(until([&] { return a->heard.size() == 2; }));
  EXPECT_NE(a->picture(), texture);
  EXPECT_EQ(a->image->_image->material(), copy);  // made once, reused
  EXPECT_EQ(b->picture(), texture);
  EXPECT_TRUE(texture.alive());
  // The copy is remembered before the clean-up, since afterwards the image no longer leads to it
  // and its destruction could not be checked.
  const auto b_copy = b->image->_spawnMaterial;
  b->image->CleanMaterialAndImage();
  EXPECT_EQ(b->image->_image->material(), shared);
  EXPECT_FALSE(b->picture());
  EXPECT_FALSE(b_copy.alive());
  EXPECT_FALSE(texture.alive());  // the last holder let go: the loader destroyed it
  EXPECT_FALSE(ResourceManagerAsset::Instance().Find(pic(1)));

  // An empty address only releases, and calls nothing; the copy stays.
  show(*a, "");
  EXPECT_FALSE(ResourceManagerAsset::Instance().Find(pic(2)));
  EXPECT_EQ(a->heard.size(), 2u);
  EXPECT_EQ(a->image->_image->material(), copy);

  // A destroyed image gives its reference back.
  show(*b, pic(5), false);
  ASSERT_TRUE(until([&] { return b->heard.size() == 2; }));
  // Nothing calls the clean-up here: destroying the object alone must release the picture.
  engine::DestroyImmediate(b->image->gameObject());
  EXPECT_FALSE(ResourceManagerAsset::Instance().Find(pic(5)));

  // Without a UI image there is nothing to show the picture on.
  Shown bare{world.create_object("Bare")->AddComponent<WebTextureImage>()};
  show(bare, pic(6), false);
  // The download itself works, but the callback hears false because the picture could not be
  // shown.
  ASSERT_TRUE(until([&] { return !bare.heard.empty(); }));
  EXPECT_EQ(bare.heard, std::vector<bool>{false});
}

TEST_F(WebTextures, SwitchingBeforeArrivalShowsOnlyTheNewestAndReportsNoFailure) {
  auto a = image("A");
  // The event name passed as the key makes the loader report its downloads, which shows that the
  // first one still finishes after its image has turned away.
  show(*a, pic(3), false, false, "loader_event");
  show(*a, pic(4), false, false, "loader_event");
  ASSERT_TRUE(until([&] { return !a->heard.empty(); }));
  // One more frame gives a late callback of the first load the chance to appear before the count
  // is checked.
  frame();
  EXPECT_EQ(a->heard, std::vector<bool>{true});  // the first load was cancelled silently
  // The one entry left is the newer address; the hold on the older one went back with the switch.
  EXPECT_EQ(ResourceManagerAsset::Instance().GetReferenceDict().size(), 1u);
  EXPECT_TRUE(events("client_app_web_texture_load_failed").empty());
  // The loader's own event tells of each download it finished.
  ASSERT_TRUE(until([&] { return events("loader_event").size() == 2; }));
  EXPECT_EQ(events("loader_event")[0]["success"], true);
  EXPECT_FALSE(events("loader_event")[0].contains("reason"));
}

TEST_F(WebTextures, FailedAndGarbledPicturesRejectAndAreAskedForAgain) {
  for (const std::string path : {"/missing.png", "/garbled.png"}) {
    auto a = image("A");
    // The LRU is on so that the check below can show that a failed address does not take a place
    // in it.
    show(*a, server.url(path), true, false, "loader_event");
    ASSERT_TRUE(until([&] { return !a->heard.empty(); })) << path;
    EXPECT_EQ(a->heard, std::vector<bool>{false}) << path;
    EXPECT_FALSE(a->picture()) << path;
    EXPECT_FALSE(a->image->_imageURL) << path;  // released, so the next request downloads again
    EXPECT_FALSE(WebTextureLRU::Instance().holds(server.url(path)));
    show(*a, server.url(path));
    ASSERT_TRUE(until([&] { return a->heard.size() == 2; })) << path;
    // The second hit shows that the failure was not remembered: the repeat went to the server
    // again.
    EXPECT_EQ(server.hits(path), 2) << path;
  }
  const auto failed = events("client_app_web_texture_load_failed");
  // Two addresses were asked for twice, 2 x 2 = 4 failures. Repeats are reported as well, so index
  // 0 is the first try of the missing picture.
  ASSERT_EQ(failed.size(), 4u);
  EXPECT_EQ(failed[0]["reason"], "RoviraDezeri.Engine.WWWAssetException");
  EXPECT_EQ(failed[0]["url"], server.url("/missing.png"));
  EXPECT_NE(failed[0]["message"].get<std::string>().find("404"), std::string::npos);
  EXPECT_EQ(failed[0]["roleId"], "");
  const auto loader = events("loader_event");
  ASSERT_EQ(loader.size(), 2u);  // the repeats had no event name
  EXPECT_EQ(loader[0]["success"], false);
  EXPECT_TRUE(loader[0].contains("reason"));
}

TEST_F(WebTextures, TheLruKeepsTheTwentyAddressesShownLast) {
  auto a = image("A");
  // Waiting for each picture before asking for the next fixes the order of use. The 21 addresses
  // run from 100 to 120, one more than the LRU holds, so 100 falls out and the image ends up
  // showing 120.
  for (int n = 0; n < 21; ++n) {
    show(*a, pic(100 + n));
    ASSERT_TRUE(until([&] { return a->heard.size() == static_cast<size_t>(n + 1); }));
  }
  auto& lru = WebTextureLRU::Instance();
  EXPECT_FALSE(lru.holds(pic(100)));
  EXPECT_FALSE(ResourceManagerAsset::Instance().Find(pic(100)));  // nobody holds it any more
  EXPECT_TRUE(lru.holds(pic(101)));
  show(*a, pic(101));  // again: from memory, moved to the most recent place
  ASSERT_TRUE(until([&] { return a->heard.size() == 22; }));
  EXPECT_EQ(server.hits("/pic/101.png"), 1);
  // After 101 was shown again the oldest address is 102. An LRU that ignored repeated use would
  // drop 101 here instead.
  show(*a, pic(200));  // evicts 102, the least recent now
  ASSERT_TRUE(until([&] { return a->heard.size() == 23; }));
  EXPECT_TRUE(lru.holds(pic(101)));
  EXPECT_FALSE(lru.holds(pic(102)));
  // The image shows 200 by now, so its own hold on 101 is gone and the one reference left keeps
  // the texture in memory.
  EXPECT_EQ(ResourceManagerAsset::Instance().GetReferenceDict()[pic(101)].size(), 1u);  // the LRU's own
  lru.ClearCache();
  EXPECT_FALSE(lru.holds(pic(101)));
  // Clearing the LRU does not take the picture from the image: 200 stays, held by the image alone.
  EXPECT_EQ(ResourceManagerAsset::Instance().GetReferenceDict().size(), 1u);  // the image's picture
}

TEST_F(WebTextures, TheDiskCacheDownloadsOncePerDevice) {
  const std::string url = pic(7);
  const std::string file = Loader::GetLocalFilePath(url);
  EXPECT_EQ(file,
            engine::Folders::current().temporary_cache() + "/cache_other_texture/" + Loader::FileName(url));
  // The name follows from the text of the address, not from the string object, so a later run
  // finds the same file.
  EXPECT_EQ(Loader::FileName(url), Loader::FileName(std::string(url)));
  EXPECT_NE(Loader::FileName(url), Loader::FileName(pic(8)));
  auto a = image("A");
  show(*a, url, false, true);
  ASSERT_TRUE(until([&] { return !a->heard.empty(); }));
  EXPECT_EQ(a->heard[0], true);
  // The file holds the downloaded bytes as they came, not a re-encoded picture.
  EXPECT_EQ(base::read_file_bytes(file), base::Bytes(kPng.begin(), kPng.end()));
  // Without this release the second request could be answered by the texture in memory and would
  // prove nothing about the file.
  a->image->CleanMaterialAndImage();  // out of memory; the file stays
  show(*a, url, false, true);
  ASSERT_TRUE(until([&] { return a->heard.size() == 2; }));
  EXPECT_EQ(a->heard[1], true);
  EXPECT_EQ(server.hits("/pic/7.png"), 1);

  // A kept file that does not decode fails once and is deleted: the next load downloads.
  a->image->CleanMaterialAndImage();
  // The broken content is written under the very name the loader looks up, so the next request
  // takes it for a cached picture and does not ask the server.
  base::write_file_atomic(file, std::string_view("not a picture"));
  show(*a, url, false, true);
  ASSERT_TRUE(until([&] { return a->heard.size() == 3; }));
  EXPECT_EQ(a->heard[2], false);
  EXPECT_FALSE(base::file_exists(file));
  show(*a, url, false, true);
  ASSERT_TRUE(until([&] { return a->heard.size() == 4; }));
  EXPECT_EQ(a->heard[3], true);
  // Four loads made two downloads: the first one and the one after the broken file was deleted.
  // The second and third loads used the file.
  EXPECT_EQ(server.hits("/pic/7.png"), 2);
}

TEST_F(WebTextures, TheDiskCacheKeepsNoFileOfAFailedOrEmptyDownload) {
  for (const std::string path : {"/missing.png", "/empty.png"}) {
    auto a = image("A");
    show(*a, server.url(path), false, true);
    ASSERT_TRUE(until([&] { return !a->heard.empty(); })) << path;
    EXPECT_EQ(a->heard[0], false);
    // An empty file left behind would be taken for a cached picture by the next load, so neither
    // failure may leave anything at this path.
    EXPECT_FALSE(base::path_exists(Loader::GetLocalFilePath(server.url(path)))) << path;
  }
  const auto failed = events("client_app_web_texture_load_failed");
  ASSERT_EQ(failed.size(), 2u);
  // rfind with position 0 tests for a prefix, so the text that follows the status code is left
  // open.
  EXPECT_EQ(failed[0]["message"].get<std::string>().rfind(
                "fail to locate disk cache: " + server.url("/missing.png") + " error: HTTP/1.1 404", 0),
            0u)
      << failed[0]["message"];
  // The request had no HTTP error, so the message ends after "error: " with nothing behind it.
  EXPECT_EQ(failed[1]["message"], "fail to locate disk cache: " + server.url("/empty.png") + " error: ");
}

TEST_F(WebTextures, BothLoadersRefuseOtherSchemesAndPicturesOverTheLimit) {
  // The height of 4097 is one pixel over the limit while the width is just 2, so a check of the
  // total number of pixels would let this picture pass.
  const std::string big = test_support::png(2, 4097);
  server.routes().Get("/big.png", [big](const httplib::Request&, httplib::Response& response) {
    response.set_content(big, "image/png");
  });
  // A picture of the client's own folders is refused too: the addresses come from other players.
  const std::string file = engine::Folders::current().temporary_cache() + "/own.png";
  // The file is a valid picture at an existing path, so it can be refused only for its scheme.
  base::write_file_atomic(file, kPng);
  const std::string local = "file://" + file, other = "ftp://127.0.0.1/pic.png";
  struct Case {
    std::string url, message;
  };
  const Case cases[] = {{local, "Only http and https pictures are downloaded, not " + local},
                        {other, "Only http and https pictures are downloaded, not " + other},
                        {server.url("/big.png"), "The picture from " + server.url("/big.png") +
                                                     " is 2x4097 pixels, over the limit of 4096x4096"}};
  // The first pass uses the plain loader and the second the disk cache. Both must refuse with the
  // same words and leave no file.
  for (const bool disk : {false, true}) {
    for (const Case& c : cases) {
      auto a = image("A");
      show(*a, c.url, false, disk);
      ASSERT_TRUE(until([&] { return !a->heard.empty(); })) << c.url;
      EXPECT_EQ(a->heard, std::vector<bool>{false}) << c.url;
      EXPECT_FALSE(base::path_exists(Loader::GetLocalFilePath(c.url))) << c.url;
    }
  }
  // The size is known only once the picture has arrived, so each loader downloads it once before
  // refusing it.
  EXPECT_EQ(server.hits("/big.png"), 2);
  const auto failed = events("client_app_web_texture_load_failed");
  ASSERT_EQ(failed.size(), 6u);
  // Failures come in the order of the loops, three per pass, so i % 3 leads back to the case:
  // failure 4 is case 1 of the disk pass.
  for (size_t i = 0; i < failed.size(); ++i) EXPECT_EQ(failed[i]["message"], cases[i % 3].message) << i;
}

TEST_F(WebTextures, CleanUpKeepsWhatFitsTheBudgetInListingOrder) {
  const std::filesystem::path folder = engine::Folders::current().temporary_cache() + "/cache_other_texture";
  base::create_folders(folder);
  for (const char* name : {"1", "2", "3"}) std::ofstream(folder / name).put('x');
  std::vector<std::filesystem::path> listed;
  // The order of a directory listing is unspecified, so it is read first and the sizes are then
  // given out by position. Fixed sizes per name would make the result depend on the file system.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) listed.push_back(entry.path());
  ASSERT_EQ(listed.size(), 3u);
  const int sizes[] = {60, 50, 10};
  for (size_t i = 0; i < listed.size(); ++i)
    std::ofstream(listed[i], std::ios::trunc) << std::string(sizes[i], 'x');
  // With a budget of 100 the first file fits at 60 and the second brings the sum to 110, so it
  // goes. The third goes too, although 60 + 10 would fit: the size of a deleted file still counts,
  // which makes the sum 120.
  Loader::TryCleanWebTexturesCache(100);
  EXPECT_TRUE(base::file_exists(listed[0]));
  EXPECT_FALSE(base::path_exists(listed[1]));
  EXPECT_FALSE(base::path_exists(listed[2]));
  // This path uses the same naming of files but the other cache folder, which the clean-up above
  // was not run on.
  EXPECT_EQ(Loader::GetBitmojiLocalFilePath("u"),
            engine::Folders::current().temporary_cache() + "/cache_web_texture/" + Loader::FileName("u"));
}

TEST_F(WebTextures, LoadersThatCannotLoadHere) {
  auto& editor = AssetEditorLoader::Instance();
  EXPECT_THROW(editor.BrandNewLoadAssetSync("x", {}), base::Failure);
  EXPECT_THROW(editor.BrandNewLoadAsset("x", {}, ResourceManagerAsset::Instance()), base::Failure);
  // Destroying through this loader only logs a warning, where loading through it throws.
  editor.DestroyAsset({});
  EXPECT_EQ(log.count(engine::LogType::Warning), 1u);
  EXPECT_THROW(WebTextureLoader::Instance().BrandNewLoadAssetSync("x", {}), base::Failure);
  NotSupportODR odr;
  bool called = false;
  // The refusal is an exception and not a call of the completion callback, so a caller cannot take
  // it for a finished download.
  EXPECT_THROW(odr.Download("pack", reflect::Delegate<void()>::from([&] { called = true; }), {}, {}),
               base::Failure);
  EXPECT_THROW(odr.IsDownloaded("pack", reflect::Delegate<void(bool)>::from([&](bool) { called = true; })),
               base::Failure);
  EXPECT_THROW(odr.GetDownloadSize("pack", {}), base::Failure);
  EXPECT_FALSE(called);
}

}  // namespace
