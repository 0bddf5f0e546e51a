// The first-run copy out of a packaged folder: what it copies, the marker that spares the next start
// of the same client, the space checks and the failures of either pass, and the asset-pack
// extraction this edition never needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "base/file.h"
#include "device/desktop/desktop.h"
#include "device/desktop/tools_utility.h"
#include "device/gateway.h"
#include "engine/app/application.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/storage/folders.h"
#include "host/timing/client_version.h"
#include "launch/patch/patch_format.h"
#include "launch/patch_mgr.h"
#include "script/state.h"

namespace {

using VUSK::Engine::CClientVersion;
using VUSK::Engine::CheckSumData;
using VUSK::Engine::EnumCopySyncLoadFileResult;
using VUSK::Engine::EnumCopySyncLoadFileStatus;
using VUSK::Engine::EnumExtractABBFileResult;
using VUSK::Engine::EnumExtractABBFileStatus;
using VUSK::Engine::PatchMgr;
namespace fs = std::filesystem;

// The desktop's utility class with a free-space answer of the test's choosing.
class SpaceOf final : public device::Plugin {
 public:
  explicit SpaceOf(std::shared_ptr<device::Plugin> inner) : inner_(std::move(inner)) {}
  reflect::Value call(std::string_view method, const device::Arguments& args, bool on_instance) override {
    if (method == "GetFreeDiskSpace" && free) return reflect::Value(*free);
    if (method == "GetFreeDiskSpace_Internal" && internal) return reflect::Value(*internal);
    return inner_->call(method, args, on_instance);
  }
  std::optional<int64_t> free, internal;

 private:
  std::shared_ptr<device::Plugin> inner_;
};

// A package with sync-load bundles and media, an empty data folder, and the device's free space.
struct Packaged {
  engine::World world;
  reflect::Ref<engine::Component> host = world.create_object("Launch")->AddComponent<engine::Component>();
  PatchMgr& patches = PatchMgr::Inst();
  fs::path package = fs::path(engine::Folders::current().packaged());
  fs::path data = fs::path(patches.get_LOCALDATA_PATH());
  std::string previous_version = engine::Application::current().version;
  std::shared_ptr<SpaceOf> space =
      std::make_shared<SpaceOf>(device::Gateway::current().install(device::kToolsUtilityClass, nullptr));

  // Two sync-load bundles, one in a sub-folder; a key of other case and another folder's bundle,
  // which stay where they are.
  const std::vector<std::string> bundles = {
      "assets/res/syncload/vusklua.assetbundle", "assets/res/syncload/fonts/main.assetbundle",
      "assets/res/SyncLoad/other.assetbundle", "assets/res/ui/prefab.assetbundle"};

  Packaged() {
    space->free = 100000;
    device::Gateway::current().install(device::kToolsUtilityClass, space);
    engine::Application::current().version = "1.2.3";
    fs::remove_all(data);
    std::vector<CheckSumData> records;
    for (const std::string& name : bundles) {
      put("assetbundles/" + name, "bundle " + name);
      CheckSumData record;
      record.filename = name;
      record.filesize = static_cast<int32_t>(("bundle " + name).size());
      records.push_back(record);
    }
    base::write_file_atomic(package / VUSK::Engine::CHECKSUM_BUNDLE_NAME,
                            base::ByteView(VUSK::Engine::patch_format::checksum_bundle(records, {})));
    put("Image_list.txt", "media/intro.mp4\r\nmedia/cards/ace.png\n");
    put("media/intro.mp4", "video");
    put("media/cards/ace.png", "picture");
  }
  ~Packaged() {
    device::install_desktop_plugins();
    engine::Application::current().version = previous_version;
    fs::remove_all(package / "assetbundles");
    fs::remove_all(package / "media");
    fs::remove(package / "Image_list.txt");
    fs::remove(package / VUSK::Engine::CHECKSUM_BUNDLE_NAME);
    fs::remove_all(data);
  }

  void put(const std::string& relative, const std::string& text) const {
    base::create_folders((package / relative).parent_path());
    base::write_file_atomic(package / relative, std::string_view(text));
  }
  // The copy as the launch window runs it: started on its component and polled once a frame.
  EnumCopySyncLoadFileResult copy() {
    patches.CopySyncLoadFileStatus = EnumCopySyncLoadFileStatus::CopyFile;
    auto step = host->StartCoroutine(patches.CopySyncLoadResource_New(host));
    for (int i = 0; i < 1'000'000 && !step->done(); ++i) {
      world.frame(0.02);
      std::this_thread::yield();  // the copy runs on the device's thread
    }
    EXPECT_TRUE(step->done());
    EXPECT_EQ(patches.CopySyncLoadFileStatus, EnumCopySyncLoadFileStatus::Done);
    return patches.CopySyncLoadFileResult;
  }
  std::vector<std::string> copied() const {
    std::vector<std::string> files;
    if (!fs::exists(data)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(data))
      if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), data).generic_string());
    std::sort(files.begin(), files.end());
    return files;
  }
  std::optional<std::string> marker() const {
    if (!fs::exists(data / "Version.txt")) return std::nullopt;
    return base::read_file_text(data / "Version.txt");
  }
};

TEST(FirstRunCopy, TheFirstStartCopiesAndOnlyAnotherClientVersionCopiesAgain) {
  Packaged t;
  auto& patches = t.patches;
  EXPECT_TRUE(patches.NeedCopySyncLoadResource());
  EXPECT_EQ(t.copy(), EnumCopySyncLoadFileResult::Succeeded);
  EXPECT_EQ(t.copied(), (std::vector<std::string>{
                            "Media/Image_list.txt", "Media/media/cards/ace.png", "Media/media/intro.mp4",
                            "SyncLoad/assets/res/syncload/fonts/main.assetbundle",
                            "SyncLoad/assets/res/syncload/vusklua.assetbundle", "Version.txt"}));
  EXPECT_EQ(base::read_file_text(patches.get_SyncLoadPath() + t.bundles[0]), "bundle " + t.bundles[0]);
  EXPECT_EQ(base::read_file_text(patches.get_MediaPath() + "media/cards/ace.png"), "picture");
  EXPECT_EQ(t.marker(), "20003");  // the client version, no line end
  EXPECT_FLOAT_EQ(patches.CopySyncLoadFileProgress, 1.f);

  // The second start of the same client finds its marker; scripts see the same.
  script::ScriptState state;
  const auto read = state.run(
      "local p = Host.PatchMgr.Inst return p:NeedCopySyncLoadResource(), p.SyncLoadPath, p.MediaPath");
  EXPECT_FALSE(read[0].as_bool());
  EXPECT_EQ(read[1].as_text(), (t.data / "SyncLoad/").string());
  EXPECT_EQ(read[2].as_text(), (t.data / "Media/").string());

  // An updated client copies again and marks its own version; a development run always copies.
  engine::Application::current().version = "1.2.4";
  EXPECT_TRUE(patches.NeedCopySyncLoadResource());
  t.put("assetbundles/" + t.bundles[0], "newer");
  EXPECT_EQ(t.copy(), EnumCopySyncLoadFileResult::Succeeded);
  EXPECT_EQ(base::read_file_text(patches.get_SyncLoadPath() + t.bundles[0]), "newer");
  EXPECT_EQ(t.marker(), "20004");
  EXPECT_FALSE(patches.NeedCopySyncLoadResource());
  CClientVersion::set_development(true);
  EXPECT_TRUE(patches.NeedCopySyncLoadResource());
  CClientVersion::set_development(false);
}

TEST(FirstRunCopy, ShortSpaceAndFailedPassesEndDoneWithoutAMarker) {
  const struct {
    const char* name;
    std::optional<int64_t> free;
    std::function<void(Packaged&)> damage;
    EnumCopySyncLoadFileResult result;
  } cases[] = {
      {"exactly enough", 300, nullptr, EnumCopySyncLoadFileResult::Succeeded},
      {"space unknown", -1, nullptr, EnumCopySyncLoadFileResult::Succeeded},
      {"one MB short", 299, nullptr, EnumCopySyncLoadFileResult::NoMoreDiskSpace},
      {"no space at all", 0, nullptr, EnumCopySyncLoadFileResult::NoMoreDiskSpace},
      {"no image list",
       {},
       [](Packaged& t) { fs::remove(t.package / "Image_list.txt"); },
       EnumCopySyncLoadFileResult::Failed},
      {"a listed picture is missing",
       {},
       [](Packaged& t) { fs::remove(t.package / "media/intro.mp4"); },
       EnumCopySyncLoadFileResult::Failed},
      {"a listed bundle is missing",
       {},
       [](Packaged& t) { fs::remove(t.package / "assetbundles" / t.bundles[1]); },
       EnumCopySyncLoadFileResult::Failed},
      // Without the package's list the bundles are left out; the media still come.
      {"no checksum list",
       {},
       [](Packaged& t) { fs::remove(t.package / VUSK::Engine::CHECKSUM_BUNDLE_NAME); },
       EnumCopySyncLoadFileResult::Succeeded},
  };
  for (const auto& c : cases) {
    Packaged fresh;  // a new package and data folder for each case
    if (c.free) fresh.space->free = c.free;
    if (c.damage) c.damage(fresh);
    EXPECT_EQ(fresh.copy(), c.result) << c.name;
    const bool succeeded = c.result == EnumCopySyncLoadFileResult::Succeeded;
    EXPECT_EQ(fresh.marker().has_value(), succeeded) << c.name;
    EXPECT_EQ(fresh.patches.NeedCopySyncLoadResource(), !succeeded) << c.name;
  }
  // An empty image list and no list of bundles: only the list itself is copied.
  Packaged plain;
  plain.put("Image_list.txt", "");
  fs::remove(plain.package / VUSK::Engine::CHECKSUM_BUNDLE_NAME);
  EXPECT_EQ(plain.copy(), EnumCopySyncLoadFileResult::Succeeded);
  EXPECT_EQ(plain.copied(), (std::vector<std::string>{"Media/Image_list.txt", "Version.txt"}));
}

TEST(FirstRunCopy, TheAssetPackExtractionIsNeverNeededAndEndsWithoutAPack) {
  Packaged t;
  EXPECT_FALSE(t.patches.NeedExtractABBResources());
  const std::pair<int64_t, EnumExtractABBFileResult> cases[] = {
      {399, EnumExtractABBFileResult::NoMoreDiskSpace},
      {400, EnumExtractABBFileResult::Failed},  // enough room, but the route names no pack
      {-1, EnumExtractABBFileResult::Failed},
  };
  for (const auto& [internal, result] : cases) {
    t.space->internal = internal;
    t.patches.set_ExtractABBFileStatus(EnumExtractABBFileStatus::CopyFile);
    auto step = t.host->StartCoroutine(t.patches.ExtractABBResources());
    EXPECT_FALSE(step->done());  // it begins a frame later
    for (int i = 0; i < 100 && !step->done(); ++i) t.world.frame(0.02);
    ASSERT_TRUE(step->done());
    EXPECT_EQ(t.patches.get_ExtractABBFileStatus(), EnumExtractABBFileStatus::Done) << internal;
    EXPECT_EQ(t.patches.get_ExtractABBFileResult(), result) << internal;
  }
}

}  // namespace
