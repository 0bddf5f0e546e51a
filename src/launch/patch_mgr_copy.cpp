// The first-run copy of packaged files into the persistent folder, which the sync-load bundles and
// the media need before the content patch runs, and the install-time asset-pack extraction.
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/file.h"
#include "base/zip.h"
#include "engine/storage/folders.h"
#include "host/build/app_global_define.h"
#include "host/logging/d.h"
#include "host/timing/client_version.h"
#include "host/timing/time_watcher.h"
#include "host/utilities/utilities.h"
#include "launch/launch_events.h"
#include "launch/patch/patch_format.h"
#include "launch/patch_mgr.h"
#include "platform/native/android_utility.h"
#include "platform/native/native_utility.h"
#include "reflect/builder.h"
#include "resource/asset_bundle_cache.h"
#include "resource/asset_bundle_route.h"

namespace VUSK::Engine {

namespace fs = std::filesystem;

namespace {

// Copies packaged bundles and media into the persistent data folder through the native copier, and
// unpacks an install-time asset pack on a worker thread. Both runs are coroutines that publish a
// status, a result and a progress value for others to poll. The copy goes in two passes, since the
// image list must be on disk before the files it names can be queued, and it ends by writing a
// version marker that NeedCopySyncLoadResource compares at a later start. The extraction shares
// atomic counters with its worker and turns them into progress once per frame.
constexpr const char* kImageList = "Image_list.txt";
constexpr const char* kSyncLoadPrefix = "assets/res/syncload/";
// The limit is 300 in the unit of GetFreeDiskSpace: 299 stops the copy and 300 lets it run.
constexpr int32_t kCopySpaceNeededMb = 100 + 200;
constexpr int64_t kExtractSpaceNeededMb = 400;

using launch_events::trace;

// The marker holds the version whose files were copied, so it must be written only after the copy
// has succeeded.
std::string marker_path() { return PatchMgr::get_LOCALDATA_PATH() + "Version.txt"; }

// A negative answer means the device cannot tell, and then the copy goes ahead.
bool short_of_space() {
  const int32_t free = NativeUtility::GetFreeDiskSpace();
  return free >= 0 && free < kCopySpaceNeededMb;
}

void create_parent(const std::string& file) {
  PatchMgr::CreateDirIfNotExist(fs::path(file).parent_path().string());
}

// The pack's entries into `target`, counting finished entries and bytes as it goes. Gives false for
// a damaged pack or an entry that would land outside the target.
bool unpack_counted(const std::string& pack, const std::string& target, std::atomic<int32_t>& files,
                    std::atomic<int64_t>& bytes) {
  try {
    base::ZipReader zip = base::ZipReader::open_file(pack);
    const fs::path root = fs::path(target).lexically_normal();
    for (std::size_t i = 0; i < zip.entries().size(); ++i) {
      const std::string& name = zip.entries()[i].name;
      // Normalising first exposes hidden climbs: "a/../../b" becomes "../b" and is refused, while
      // "a/../b" becomes "b" and is accepted.
      const fs::path relative = fs::path(name).lexically_normal();
      // The empty name is rejected first, which also keeps the later name.back() valid.
      if (name.empty() || name.find('\0') != std::string::npos || relative.is_absolute() ||
          (!relative.empty() && *relative.begin() == ".."))
        base::fail(base::FailureKind::IO, "zip entry '{}' lies outside {}", name, target);
      const fs::path full = root / relative;
      if (name.back() == '/') {
        base::create_folders(full);
      } else {
        // A pack need not list its folders as entries, so the parent is made for each file.
        base::create_folders(full.parent_path());
        // The entry is held in memory as a whole, so the largest file in the pack sets the peak
        // memory use.
        const base::Bytes data = zip.read(i);
        std::ofstream out(full, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        if (!out) base::fail(base::FailureKind::IO, "cannot write {}", full.string());
        bytes += static_cast<int64_t>(data.size());
      }
      // Folder entries count too, because the total from count_entries includes them; skipping
      // them would keep the ratio below 1.
      ++files;
    }
    return true;
  } catch (const std::exception& failure) {
    D::LogException(failure);
    return false;
  }
}

// Gives 0 for an unreadable pack as well as an empty one, and the extraction treats both as a
// failure.
int32_t count_entries(const std::string& pack) {
  try {
    return static_cast<int32_t>(base::ZipReader::open_file(pack).entries().size());
  } catch (const std::exception& failure) {
    D::LogException(failure);
    return 0;
  }
}

}  // namespace

std::string PatchMgr::get_LOCALDATA_PATH() {
  return ::engine::Folders::current().persistent() + "/GameData/";
}

std::string PatchMgr::get_SyncLoadPath() const { return get_LOCALDATA_PATH() + "SyncLoad/"; }

std::string PatchMgr::get_MediaPath() const { return get_LOCALDATA_PATH() + "Media/"; }

bool PatchMgr::NeedCopySyncLoadResource() const {
  const std::string version = CClientVersion::VersionInfo();
  // Development builds share one version text, so the marker could not tell two of them apart and
  // they copy on each start.
  if (version == "Development Build") return true;
  const std::string marker = marker_path();
  if (!base::file_exists(marker)) return true;
  try {
    // The comparison is for exact equality, so an older version triggers a new copy just as a
    // newer one does.
    return base::read_file_text(marker) != version;
  } catch (const std::exception& failure) {
    D::LogException(failure);  // an unreadable marker counts as another version's
    return true;
  }
}

reflect::Ref<::engine::StepHandle> PatchMgr::CopySyncLoadResource_New(
    reflect::Ref<::engine::Component> host) {
  return copy_sync_load_resource(std::move(host)).unstarted();
}

::engine::Step PatchMgr::copy_sync_load_resource(reflect::Ref<::engine::Component> host) {
  // Each early return below calls this first; a path that left without it would keep pollers
  // waiting on the CopyFile status.
  const auto finish = [this](EnumCopySyncLoadFileResult result) {
    CopySyncLoadFileStatus = EnumCopySyncLoadFileStatus::Done;
    CopySyncLoadFileResult = result;
  };
  trace("CopySyncLoadResource_New begin");
  CopySyncLoadFileStatus = EnumCopySyncLoadFileStatus::CopyFile;
  CopySyncLoadFileProgress = 0;
  CreateDirIfNotExist(get_LOCALDATA_PATH());
  CreateDirIfNotExist(get_MediaPath());
  CreateDirIfNotExist(get_SyncLoadPath());
  std::vector<std::string> sources, destinations;

  // Without the package's list only the media are copied.
  auto appBase = std::make_shared<ChecksumMap>();
  // The map is shared with the callback, which fills it while this coroutine waits; it must not be
  // read before the nested load has ended.
  auto load = host->StartCoroutine(LoadChecksumAssetFromPath(
      ::engine::Folders::current().packaged() + "/" + CHECKSUM_BUNDLE_NAME,
      [appBase](const ChecksumMap& list, const PackageMetaInfo&) { *appBase = list; }, {}));
  co_await load;

  // Space is checked before each pass, since the first one and other programs may have used some
  // in between.
  if (short_of_space()) {
    finish(EnumCopySyncLoadFileResult::NoMoreDiskSpace);
    co_return;
  }

  // The image list alone first: it names the media of the second pass.
  sources.emplace_back(kImageList);
  destinations.push_back(get_MediaPath() + kImageList);
  NativeUtility::StartCopyFileProcess(sources, destinations);
  float progress = 0;
  // The copier's progress doubles as its state: below 0 is a failure, from 0 up to 1 is still
  // running, and 1 or more is finished.
  while (progress >= 0 && progress < 1) {
    progress = NativeUtility::GetCopyFilesProgress();
    co_await ::engine::NextFrame{};
  }
  if (progress < 0) {
    D::Log("CopySyncLoadResource write file failed: Image_list.txt, Error Info: " +
           NativeUtility::GetCopyFilesErrorInfo());
    finish(EnumCopySyncLoadFileResult::Failed);
    co_return;
  }
  D::Log("CopySyncLoadResource copy file success: Image_list.txt");
  // The copied file is read back from the media folder; an unreadable list ends the run, while an
  // empty one merely names no media.
  const std::optional<std::vector<std::string>> images = ReadFileLines(get_MediaPath() + kImageList);
  if (!images) {
    finish(EnumCopySyncLoadFileResult::Failed);
    co_return;
  }

  // A line that would leave the media folder is refused before any folder is made.
  if (AppGlobalDefine::APP_CHINESE_VER()) {
    for (const std::string& line : *images) {
      // Blank lines pass the check because the queueing loop skips them as well; the two loops
      // must agree on which lines count.
      if (line.empty() || patch_format::is_safe_relative_path(line)) continue;
      D::LogError("CopySyncLoadResource refused the image list line '" + line + "': it leaves " +
                  get_MediaPath());
      finish(EnumCopySyncLoadFileResult::Failed);
      co_return;
    }
  }

  // Both lists are reused for the second pass, so without clearing them the image list would be
  // copied again.
  sources.clear();
  destinations.clear();
  std::vector<std::string> syncLoad;
  for (const auto& [name, record] : *appBase)
    if (name.starts_with(kSyncLoadPrefix)) syncLoad.push_back(name);
  D::Log("CopySyncLoadResource write syncload file count:" + std::to_string(syncLoad.size()));
  // Sources and destinations are matched by position, so each push to one needs a push to the
  // other. The bundle keeps its full name: "assets/res/syncload/x" is read from
  // "assetbundles/assets/res/syncload/x" and lands under SyncLoad with that same relative path.
  for (const std::string& name : syncLoad) {
    sources.push_back("assetbundles/" + name);
    destinations.push_back(get_SyncLoadPath() + name);
    // The target folders are prepared here, before the native copy starts.
    create_parent(destinations.back());
  }
  if (AppGlobalDefine::APP_CHINESE_VER()) {
    D::Log("CopySyncLoadResource write img file count:" + std::to_string(images->size()));
    for (const std::string& line : *images) {
      if (line.empty()) continue;  // a blank line names no file; copying it would fail the whole pass
      sources.push_back(line);
      destinations.push_back(get_MediaPath() + line);
      create_parent(destinations.back());
    }
  }

  if (short_of_space()) {
    finish(EnumCopySyncLoadFileResult::NoMoreDiskSpace);
    co_return;
  }

  NativeUtility::StartCopyFileProcess(sources, destinations);
  progress = 0;
  while (progress >= 0 && progress < 1) {
    progress = NativeUtility::GetCopyFilesProgress();
    // A failure code of -1 is shown as 0, so a progress bar polling this field never sees a
    // negative value.
    CopySyncLoadFileProgress = std::max(progress, 0.f);
    co_await ::engine::NextFrame{};
  }
  if (progress < 0) {
    D::Log("CopySyncLoadResource write file Failed, Error Info: " + NativeUtility::GetCopyFilesErrorInfo());
    finish(EnumCopySyncLoadFileResult::Failed);
    co_return;
  }
  D::Log("CopySyncLoadResource copy media files done!");
  D::Log("WriteAllText version file to gamedata fold...");
  try {
    // The marker comes last and is written atomically, so a copy interrupted earlier does not
    // record the new version as complete.
    base::write_file_atomic(marker_path(), std::string_view(CClientVersion::VersionInfo()));
  } catch (const std::exception& failure) {
    // Without the marker the next start copies again; reporting success would hide a full disk.
    D::LogException(failure);
    finish(EnumCopySyncLoadFileResult::Failed);
    co_return;
  }
  SetFileNoBackup(marker_path());
  finish(EnumCopySyncLoadFileResult::Succeeded);
  trace("CopySyncLoadResource_New end");
}

reflect::Ref<::engine::StepHandle> PatchMgr::ExtractABBResources() {
  return extract_abb_resources().unstarted();
}

::engine::Step PatchMgr::extract_abb_resources() {
  const auto finish = [this](EnumExtractABBFileResult result) {
    // The result is set before the status because the polling loop reads the result as soon as the
    // status leaves CopyFile; the worker keeps the same order.
    set_ExtractABBFileResult(result);
    set_ExtractABBFileStatus(EnumExtractABBFileStatus::Done);
  };
  co_await ::engine::NextFrame{};
  // The status must be CopyFile before the worker starts, since the progress loop runs only while
  // it holds that value.
  set_ExtractABBFileStatus(EnumExtractABBFileStatus::CopyFile);
  ExtractaABBFileProgress = 0;

  const int64_t free = AndroidUtility::GetFreeDiskSpace_Internal();
  D::LogFormat("!!! internal free size: {0}", {reflect::Value(free)});
  // A negative size means unknown and does not stop the extraction; 399 is refused and 400 is
  // enough.
  if (free >= 0 && free < kExtractSpaceNeededMb) {
    finish(EnumExtractABBFileResult::NoMoreDiskSpace);
    co_return;
  }

  std::string pack;
  // The path stays empty when there is no route, when the route is of another type, or when it
  // knows no pack; all three end as a failed extraction.
  if (auto* route = ResourceManagerAssetBundle::Instance().RouteData()) {
    if (auto* own = dynamic_cast<RoviraDezeri::Engine::AssetBundleRoute*>(route))
      pack = own->GetAABInstallTimeAssetBundleApkPath().value_or(std::string());
  }
  D::Log("!!! ExtractABBResources abbPath: " + pack);
  _totalABBFileCount = pack.empty() ? 0 : count_entries(pack);
  // This also guards the progress division below against a zero total.
  if (_totalABBFileCount <= 0) {
    finish(EnumExtractABBFileResult::Failed);
    co_return;
  }

  const std::string target = Utilities::GetABBExtractPath().value_or(std::string());
  std::error_code error;
  // Clearing the old folder keeps files that the new pack lacks from lingering, and takes the old
  // Version.txt with it. A failed removal is logged and the extraction goes on over what remains.
  fs::remove_all(target + "/assets", error);
  if (error) D::LogError("ExtractABBResources: cannot clear " + target + "/assets: " + error.message());
  D::Log("!!! ExtractABBResources decompresss file: " + pack + " --> " + target);

  *_ABBFilesProgress = 0;
  *_ABBBytesProgress = 0;
  // The manager lives for the process; the counters are shared so that the worker owns what it writes.
  std::thread([this, pack, target, files = _ABBFilesProgress, bytes = _ABBBytesProgress] {
    // The strings and counter pointers are captured by value, so they stay valid on the detached
    // thread whatever happens to the coroutine's frame.
    const bool unpacked = unpack_counted(pack, target, *files, *bytes);
    // Storing the status first would let the waiting coroutine read a result from before this
    // extraction.
    set_ExtractABBFileResult(unpacked ? EnumExtractABBFileResult::Succeeded
                                      : EnumExtractABBFileResult::Failed);
    set_ExtractABBFileStatus(EnumExtractABBFileStatus::Done);
  }).detach();

  while (get_ExtractABBFileStatus() == EnumExtractABBFileStatus::CopyFile) {
    // Both operands are converted so the division is not an integer one: 50 of 200 entries give
    // 0.25 rather than 0.
    ExtractaABBFileProgress =
        static_cast<float>(_ABBFilesProgress->load()) / static_cast<float>(_totalABBFileCount);
    co_await ::engine::NextFrame{};
  }
  // On failure the progress stays at its last sampled value and no version file is written.
  if (get_ExtractABBFileResult() != EnumExtractABBFileResult::Succeeded) co_return;
  try {
    base::create_folders(target + "/assets");
    base::write_file_atomic(target + "/assets/Version.txt", std::string_view(CClientVersion::VersionInfo()));
  } catch (const std::exception& failure) {
    // A failed version write is logged but leaves the result as Succeeded, because the unpacked
    // files are already in place.
    D::LogException(failure);
  }
  // The worker may finish between two samples, so the final value is set explicitly.
  ExtractaABBFileProgress = 1;
}

}  // namespace VUSK::Engine

// The enumerators of these four types are listed by hand, so a new one needs its own line here to
// be registered.
VUSK_ENUM(VUSK::Engine::EnumCopySyncLoadFileStatus) {
  type.value("CopyFile", VUSK::Engine::EnumCopySyncLoadFileStatus::CopyFile);
  type.value("Done", VUSK::Engine::EnumCopySyncLoadFileStatus::Done);
}

VUSK_ENUM(VUSK::Engine::EnumCopySyncLoadFileResult) {
  type.value("Succeeded", VUSK::Engine::EnumCopySyncLoadFileResult::Succeeded);
  type.value("NoMoreDiskSpace", VUSK::Engine::EnumCopySyncLoadFileResult::NoMoreDiskSpace);
  type.value("Failed", VUSK::Engine::EnumCopySyncLoadFileResult::Failed);
}

VUSK_ENUM(VUSK::Engine::EnumExtractABBFileStatus) {
  type.value("CopyFile", VUSK::Engine::EnumExtractABBFileStatus::CopyFile);
  type.value("Done", VUSK::Engine::EnumExtractABBFileStatus::Done);
}

VUSK_ENUM(VUSK::Engine::EnumExtractABBFileResult) {
  type.value("Succeeded", VUSK::Engine::EnumExtractABBFileResult::Succeeded);
  type.value("NoMoreDiskSpace", VUSK::Engine::EnumExtractABBFileResult::NoMoreDiskSpace);
  type.value("Failed", VUSK::Engine::EnumExtractABBFileResult::Failed);
}
