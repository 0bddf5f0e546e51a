#pragma once
// The patch manager: here, its loading of the local preferences record at the start of the launch,
// the patched-file map and folder, the local version text and the facts of the patch run.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/date_time.h"
#include "base/json.h"
#include "engine/assets/asset_bundle.h"
#include "engine/scene/component.h"
#include "engine/step/step_handle.h"
#include "engine/web/web_request.h"
#include "host/preferences/local_data.h"
#include "launch/patch/package_layout.h"
#include "launch/texts/launch_texts.h"
#include "reflect/delegate.h"

namespace engine {
class Component;
}

namespace VUSK::Engine {

class VersionCheckManager;

enum class EnumFilePatchStatus : int32_t { NotPatched = 0, Patched = 1, Deleted = 2 };

// The states and outcomes that the launch window polls once a frame.
enum class EnumPatchStatus : int32_t {
  CheckVersion = 0,
  CheckPatchList = 1,
  ConfirmDownloadPatch = 2,
  DownloadPatch = 3,
  Done = 4
};
enum class EnumPatchResult : int32_t {
  Succeeded = 0,
  FailedDownloadRemoteVersion = 1,
  FailedNeedReinstall = 2,
  FailedDownloadPatchList = 3,
  FailedParsePatchList = 4,
  FailedDownloadPatch = 5,
  FailedUnknown = 6,
  FailedNewPatch = 7,
  FailedNeedTransfer = 8
};
enum class EnumDownloadRemoteVersionReason : int32_t { StartUp = 0, CheckMinEngineVersion = 1 };

enum class EnumEnginePatchStatus : int32_t {
  None = 0,
  CheckEngineVersion = 1,
  DownloadEngine = 2,
  UnzipEngine = 3,
  Done = 4
};
enum class EnumEnginePatchResult : int32_t {
  None = 0,
  Succeeded = 1,
  ConfirmDownload = 2,
  FailedDownloadEngineVersion = 3,
  FailedDownloadEngine = 4,
  FailedUnzipEngine = 5,
  SuccUnzipEngine = 6,
  NoMoreDiskSpace = 7
};

enum class EnumCopySyncLoadFileStatus : int32_t { CopyFile = 0, Done = 1 };
enum class EnumCopySyncLoadFileResult : int32_t { Succeeded = 0, NoMoreDiskSpace = 1, Failed = 2 };
enum class EnumExtractABBFileStatus : int32_t { CopyFile = 0, Done = 1 };
enum class EnumExtractABBFileResult : int32_t { Succeeded = 0, NoMoreDiskSpace = 1, Failed = 2 };

class PatchMgr : public reflect::Object {
 public:
  static PatchMgr& Inst();

  // The shared patch formats (launch/patch/), under the manager's names.
  using PackageBuilder = ::VUSK::Engine::PackageBuilder;
  using PackageHeader = ::VUSK::Engine::PackageHeader;
  using FilePackageInfo = ::VUSK::Engine::FilePackageInfo;
  using DownloadFileInfo = ::VUSK::Engine::DownloadFileInfo;
  static FileChecksum CalculateChecksum(base::ByteView bytes);
  /// Throws IndexOutOfRange for a range that is negative or leaves the bytes.
  static FileChecksum CalculateChecksum(base::ByteView bytes, int32_t start, int32_t count);
  /// "" for an absent map or key.
  static std::string GetVersionInfo(const std::map<std::string, std::string>* info, const std::string& key);
  static ChecksumMap ParseChecksumAsset(const CResourceCheckSumData* list);
  /// Throws base::Failure for a missing, torn or repeating file.
  static ChecksumMap ParseChecksumFile(const std::string& path);
  static ChecksumMap MergeChecksumInfo(const ChecksumMap& base, const ChecksumMap& patched);
  /// The installed build's own version: its build version as a number, -1 in a development run.
  static int32_t get_EngineVersion();
  /// The remote version file against this build's engine version; false when it is invalid.
  static bool ParseVersion(const std::string& text, int32_t& engine, int32_t& game, int32_t& patch);

  /// None until LoadLocalData has run; the same record for the rest of the process after it.
  reflect::Ref<LocalData> GetLocalData() const { return m_LocalData; }
  /// An unstarted step: reads the stored record (the defaults when there is none or it cannot be
  /// read), keeps it and calls `callback`. Without a stored record one frame passes before it ends.
  reflect::Ref<::engine::StepHandle> LoadLocalData(reflect::Delegate<void()> callback);
  /// An unstarted step: hands a fresh record to `callback`, then waits one frame.
  reflect::Ref<::engine::StepHandle> AsyncLocalConfig(
      reflect::Delegate<void(reflect::Ref<LocalData>)> callback);

  /// An unstarted step: reads "IPConfig.txt" from the persistent folder, or else the packaged copy
  /// (a later frame), into the local IP configuration. Unreadable or bad JSON leaves it empty.
  reflect::Ref<::engine::StepHandle> LoadLocalIPConfig();
  /// "" for a key that is absent or before anything was loaded.
  std::string GetLocalIPConfigData(const std::string& key) const;
  /// Replaces the persistent "IPConfig.txt" only when one exists: a device without it keeps reading
  /// the packaged copy. A failed write posts "client_app_checkipconfig_SaveIPConfig_fail".
  void SaveIPConfig(const base::TextMap& config);

  /// "Unknown" when the SDK cannot say.
  static std::string SafeGetClientChannelCN();
  static std::string GetClientChannel() { return SafeGetClientChannelCN(); }
  /// The analytics body the launch steps send: the shared cached body, cleared, with "deviceId",
  /// "utc0Time", "network", "clientChannel" and "clientVersion". Add keys and post it at once.
  std::map<std::string, reflect::Value>& GetEventPostData();

  /// The launch-text table of this run; none leaves every launch text empty.
  void SetLanguageDictionary(std::shared_ptr<const LaunchTextTable> table) {
    m_LanguageDictionary = std::move(table);
  }
  std::string GetLanguage_String(const std::string& language, const std::string& key) const {
    return LookUpLaunchText(m_LanguageDictionary.get(), language, key);
  }
  const std::string& get_Language() const { return m_Language; }
  void set_Language(const std::string& language) { m_Language = language; }

  /// NotPatched for a path that is not in the patched map.
  EnumFilePatchStatus GetFilePatchStatus(const std::string& path) const;
  /// The local patch folder, ending in "/": a patched file's full path is this text followed by
  /// its relative path.
  std::string get_PatchPath() const;
  /// Where the files of a patch being fetched wait, verified, until the whole patch lands: the
  /// persistent folder + "/patch_staging/". Files left there by a stopped run are not fetched again.
  std::string get_PatchStagingPath() const;
  /// "<game>p<patch>" of the local versions, or "Development Build" in a development run.
  std::string get_GameVersion() const;
  /// The downloaded media folder, ending in "/"; video paths are relative to it.

  /// Bundle mode, then the bundle cache on the package's manifest and route. Once, at start-up,
  /// before anything loads assets.
  void InitializeResourceManager();
  /// Logs a fatal error and leaves the cache without manifest and route when a file is missing.
  void InitializeAssetBundleManager();

  // What the launch window polls once a frame. The runs that move these values live beside their
  // own operations: the content patch, the engine patch and the first-run copy.
  EnumPatchStatus get_Status() const { return m_Status; }
  EnumPatchResult get_Result() const { return m_Result; }
  int32_t get_NeedDownloadSize() const { return m_NeedDownloadTotalSize; }
  /// The bytes written so far plus the running request's share of its package, never more than
  /// NeedDownloadSize.
  int32_t get_DownloadedSize() const;

  EnumEnginePatchStatus get_EngineStatus() const { return m_EngineStatus; }
  void set_EngineStatus(EnumEnginePatchStatus status) { m_EngineStatus = status; }
  EnumEnginePatchResult get_EngineResult() const { return m_EngineResult; }
  void set_EngineResult(EnumEnginePatchResult result) { m_EngineResult = result; }
  uint64_t get_EngineTotalSize() const { return m_EngineTotalSize; }
  uint64_t get_CurEngineDownloadSize() const { return std::min(m_CurEngineDownloadSize, m_EngineTotalSize); }
  /// 0 to 1; 0 while the total is 0.
  float get_EngineDownloadProgress() const;
  float get_EngineUnZipProcess() const;
  void set_EngineUnZipProcess(float progress);
  std::string get_EnginePatchErrorMsg() const;
  void set_EnginePatchErrorMsg(std::string message);

  // ---- The engine patch: a newer build of the client itself, staged for the next start. ----
  // The steps come unstarted; the caller runs them on `host`, on which they then wait.

  /// RUNTIME_PATCH_DIR: the persistent folder + "/patch_engine/", where builds are unpacked.
  std::string get_EnginePatchPath() const;
  /// The whole run; its results are EngineStatus and EngineResult.
  reflect::Ref<::engine::StepHandle> StartProccessEnginePatch(::engine::Component* host);
  void CheckEngineEnd();
  /// Fetches the published build number and, when it is newer, goes on with DownloadEnginePatch.
  reflect::Ref<::engine::StepHandle> DownloadRemoteEngineVersionCoroutine(::engine::Component* host);
  /// The archive's size, the free space and, off Wi-Fi without consent, ConfirmDownload.
  reflect::Ref<::engine::StepHandle> DownloadEnginePatch(::engine::Component* host);
  /// Downloads the archive, checks its signature and unpacks it on a worker.
  reflect::Ref<::engine::StepHandle> ConfirmEngineDownLoad();
  /// Starts the unpack worker on the verified archive; it reports through EngineUnZipProcess and
  /// EnginePatchErrorMsg.
  std::jthread UnZipPatch(base::Bytes bytes);
  /// Empties the engine-patch folder and returns the loader to the shipped build.
  void CleanEnginePatch();
  /// The engine archive's address: "engine_patch_url" with the ABI and the published number.
  std::string GetEnginePatchURL() const;

  /// The public key engine archives are checked against: a PEM file in the package.
  static constexpr const char* ENGINE_PATCH_KEY_FILE = "engine_patch_public_key.pem";
  std::optional<std::string> m_EnginPatchVersion;  ///< the published number as fetched
  reflect::Ref<::engine::WebRequest> m_EngineDownloadRequest;

  EnumCopySyncLoadFileStatus CopySyncLoadFileStatus = EnumCopySyncLoadFileStatus::CopyFile;
  EnumCopySyncLoadFileResult CopySyncLoadFileResult = EnumCopySyncLoadFileResult::Succeeded;
  float CopySyncLoadFileProgress = 0;
  EnumExtractABBFileStatus get_ExtractABBFileStatus() const;
  void set_ExtractABBFileStatus(EnumExtractABBFileStatus status);
  EnumExtractABBFileResult get_ExtractABBFileResult() const;
  void set_ExtractABBFileResult(EnumExtractABBFileResult result);
  float ExtractaABBFileProgress = 0;

  // ---- The content patch run, the bundle route and the file helpers ----

  /// An unstarted step: the content patch run. Its inner steps run on `host`, which the caller
  /// starts this step on too. Ends with Status Done and Result set, in the same frame.
  reflect::Ref<::engine::StepHandle> StartUp(::engine::Component* host);
  /// The run leaves ConfirmDownloadPatch on its next frame.
  void ConfirmDownloadPatch() { m_DownloadConfirmed = true; }
  /// The published content is newer than the device's.
  bool NeedDownLoadResource() const;
  /// With the error flag set: ends the run with `result` (Done, Reset) and gives true.
  bool CheckError(EnumPatchResult result);
  /// Forgets the request and the run's lists and download maps; keeps the patched-file map.
  void Reset();
  /// An unstarted step: fetches and parses the published version file (six tries at most).
  reflect::Ref<::engine::StepHandle> DownloadRemoteVersionCoroutine(EnumDownloadRemoteVersionReason reason);
  using ChecksumLoaded = std::function<void(const ChecksumMap&, const PackageMetaInfo&)>;
  using ChecksumFailed = std::function<void(const std::string&)>;
  /// An unstarted step: the list asset of a local checksum bundle. A list with an unsafe or repeated
  /// name is refused as unreadable.
  reflect::Ref<::engine::StepHandle> LoadChecksumAssetFromPath(std::string path, ChecksumLoaded success,
                                                               ChecksumFailed failure);

  // Addresses. Each comes from the build configuration (build_config.json), else from
  // the settings' "patch" section; nothing is built in.
  std::string GetRemoteVersionURL(bool backup) const;
  static std::string GetRemoteVersionURL(const std::string& urlTemplate);
  std::string GetRemoteGameBaseURL() const;
  std::string GetBackupRemoteGameBaseURL() const;
  std::string GetRemotePatchBaseURL() const;
  std::string GetBackupRemotePatchBaseURL() const;
  /// Scripts travel in the content, so content comes over https only; plain http only from this
  /// machine (loopback), for local sites.
  static bool IsContentAddressAllowed(const std::string& url);

  /// Restarts the bundle cache on these files, with the patch route of the patched-file map.
  void ReInitializeAssetBundleManager(const std::string& manifestPath, const std::string& routePath);
  /// The patched-file map from the patch folder's checksum file; empty when it is unreadable.
  void GenPatchedDict();
  /// Re-points the bundle cache at the patch folder when there are patched files.
  void GenerateNewRouteMap();
  /// The persistent folder followed by "/GameCache/".
  std::string get_GameCachePath() const;
  /// Empties the game cache folder when the content version differs from its marker.
  void RemoveGameCacheIfNeeded();

  // File helpers. Every file is written beside its target and renamed over it, so a reader or a
  // restart sees the old file or the new one.
  static std::optional<std::vector<std::string>> ReadFileLines(const std::string& path);
  bool WriteAllBytes(const std::string& path, base::ByteView bytes);
  /// False when the file cannot be created; throws base::Failure (IO) when writing fails, or Argument
  /// for a range outside `bytes`.
  bool WriteAllBytes(const std::string& path, base::ByteView bytes, int32_t start, int32_t count);
  using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
  /// Null, logged and posted, when it cannot be created.
  FileHandle CreateOrOpenFile(const std::string& path, const char* mode);
  static void CreateDirIfNotExist(const std::string& folder);
  static void SetFileNoBackup(const std::string&) {}
  /// A folder of the persistent folder, with all it holds; failures are ignored.
  static void RemoveDir(const std::string& name);
  static void DeleteFileContent(const std::string& folder);
  static void DeleteDirectory(const std::string& folder);
  /// Called with the path before every file the helpers replace, rename into place or delete. Tests
  /// throw from it to stop the process between two changes. Not for scripts.
  static inline std::function<void(const std::string& path)> FileChangeSeam;

  // ---- The in-game version check, and what the launch window polls ----

  /// An unstarted step on `manager`: fetches the version file again and hands the manager Succeeded,
  /// FailedDownloadRemoteVersion, FailedNeedReinstall or FailedNewPatch; a development build
  /// answers Succeeded without a request.
  reflect::Ref<::engine::StepHandle> CheckMinEngineVersion(reflect::Ref<VersionCheckManager> manager);
  /// The polled values set as a run sets them, for tests that replay a run. Not for scripts.
  void SetPatchState(EnumPatchStatus status, EnumPatchResult result, int32_t needDownloadSize,
                     int32_t downloadedSize);
  void SetEngineDownloadState(uint64_t totalSize, uint64_t downloadedSize);

 private:
  ::engine::Step check_min_engine_version(reflect::Ref<VersionCheckManager> manager);

 public:
  std::map<std::string, EnumFilePatchStatus> m_PatchedDict;  ///< relative path -> status
  int32_t m_LocalGameVersion = 0;
  int32_t m_LocalPatchVersion = 0;
  reflect::Ref<::engine::AssetBundle> manifestBundle;
  reflect::Ref<::engine::AssetBundle> routeAssetBundle;

  // ---- Build configuration, notices, start and update times, the store jump ----------------------

  /// The packaged file the build configuration is read from.
  static constexpr const char* BuildConfigPath = "build_config.json";
  /// An unstarted step: reads the packaged build configuration (a later frame) and calls `callback`
  /// with false when the file is missing or empty. Bad JSON keeps the values already held.
  reflect::Ref<::engine::StepHandle> LoadBuildConfig(reflect::Delegate<void(bool)> callback);
  /// An absent key logs "buildConfig has no this key:<key>" and gives "".
  std::string GetBuildConfig(const std::string& key) const;
  /// `defaultValue` when the key's value is empty (an absent key is still logged).
  std::string GetBuildConfigWithDefaultValue(const std::string& key, const std::string& defaultValue) const;
  /// The build configuration's keys in file order; none before LoadBuildConfig started.
  std::optional<base::TextMap> m_BuildConfig;

  /// The template with "{0}" filled by the empty text.
  static std::string _GetPublicNoticeURL(const std::string& urlTemplate);
  /// The build configuration's address under `key` (or `backupKey` when `backup`); when that is
  /// empty, the settings' "notice.url_template" (or "notice.backup_url_template") with "{0}" left
  /// empty; "" when neither is set.
  std::string GetPublicNoticeURL(bool backup, const std::string& backupKey, const std::string& key) const;

  /// Logs "!!! appChannel: <channel>"; a failing SDK is logged, never passed on.
  static void SafePrintAppChanelCN();

  /// Whole seconds from 1970-01-01 UTC, taken in the local zone, to the local date-time `time`;
  /// 0 for a time before that, and at most the largest uint32.
  static uint32_t ConvertToTimestamp(const base::DateTime& time);
  static uint32_t GetCurrentTimestamp();

  base::DateTime StartGameTime;    ///< when the launch controller started (local)
  uint32_t StartActivateTime = 0;  ///< seconds since 1970 of the first activation, or 0

  base::DateTime get_StartUpdateTime() const { return m_StartUpdateTime; }
  /// A new download begins: the last one no longer counts as finished.
  void set_StartUpdateTime(const base::DateTime& time);
  base::DateTime get_EndUpdateTime() const { return m_EndUpdateTime; }
  /// The download has finished.
  void set_EndUpdateTime(const base::DateTime& time);
  bool IsUpdateSucceeded() const { return m_IsUpdateSucceeded; }
  /// 1 after a finished content download, else -1.
  int32_t GetUpdateState() const { return m_IsUpdateSucceeded ? 1 : -1; }
  /// 0 while never set.
  uint32_t GetStartUpdateTime() const;
  uint32_t GetEndUpdateTime() const;
  /// Seconds the last finished download took; 0 when none finished.
  uint32_t GetUpdateUseTime() const;

  /// An unstarted step: fetches the reinstall information from the build configuration's
  /// "android_reinstall_url", else from "backup_android_reinstall_url"; none when both fail.
  reflect::Ref<::engine::StepHandle> DownloadJump2AppstoreInfoIfNeeded();
  /// The channel map of the last fetch; none when it failed or nothing was fetched.
  std::optional<std::string> get_JumpToAppstoreInfo() const { return m_JumpToAppstoreInfo; }
  void set_JumpToAppstoreInfo(std::optional<std::string> info) { m_JumpToAppstoreInfo = std::move(info); }
  /// The store address the reinstall information gives this application's channel; none without one.
  std::optional<std::string> ParseAndroidApkUrlCN() const;
  std::optional<std::string> GetJumpAppstoreExtraInfo() const { return ParseAndroidApkUrlCN(); }
  /// Opens the store address of this channel; false when there is none or the device refuses it.
  /// Posts "client_app_reinstall_cn" with status "success" on every call, and again with "failed"
  /// when it gives false.
  bool TryJump2AppStore();

 private:
  ::engine::Step load_build_config(reflect::Delegate<void(bool)> callback);
  ::engine::Step download_jump_to_appstore_info();

  base::DateTime m_StartUpdateTime, m_EndUpdateTime;  ///< the minimum date-time until set
  bool m_IsUpdateSucceeded = false;
  std::optional<std::string> m_JumpToAppstoreInfo;

 public:
  // ---- First-run copy of packaged files ---------------------------------------------------------

  /// The persistent "GameData/" folder with the copy marker "Version.txt", ending in "/".
  static std::string get_LOCALDATA_PATH();
  /// Where the sync-load bundles are copied, ending in "/".
  std::string get_SyncLoadPath() const;
  /// The copied and downloaded media files, ending in "/"; video paths are relative to it.
  std::string get_MediaPath() const;
  /// Whether the copy marker is missing or names another client version (always in a development
  /// run).
  bool NeedCopySyncLoadResource() const;
  /// An unstarted step: copies the image list, then the sync-load bundles (and the listed media in
  /// the China edition) out of the package, then writes the marker. Every ending sets
  /// CopySyncLoadFileStatus to Done together with CopySyncLoadFileResult.
  reflect::Ref<::engine::StepHandle> CopySyncLoadResource_New(reflect::Ref<::engine::Component> host);
  /// This edition ships no install-time asset pack.
  bool NeedExtractABBResources() const { return false; }
  /// An unstarted step: unpacks the asset pack of the bundle route on a worker (never needed here:
  /// without a pack it ends Failed).
  reflect::Ref<::engine::StepHandle> ExtractABBResources();

 private:
  ::engine::Step copy_sync_load_resource(reflect::Ref<::engine::Component> host);
  ::engine::Step extract_abb_resources();

  int32_t _totalABBFileCount = 0;
  std::shared_ptr<std::atomic<int32_t>> _ABBFilesProgress = std::make_shared<std::atomic<int32_t>>(0);
  std::shared_ptr<std::atomic<int64_t>> _ABBBytesProgress = std::make_shared<std::atomic<int64_t>>(0);

 private:
  ::engine::Step load_local_ip_config();
  ::engine::Step load_local_data(reflect::Delegate<void()> callback);
  static ::engine::Step async_local_config(reflect::Delegate<void(reflect::Ref<LocalData>)> callback);

  // The content patch run.
  EnumPatchStatus m_Status = EnumPatchStatus::CheckVersion;
  EnumPatchResult m_Result = EnumPatchResult::Succeeded;
  int32_t m_NeedDownloadTotalSize = 0;
  int32_t m_CurrentDownloadSize = 0;
  int32_t m_DownloadedSize = 0;
  reflect::Ref<::engine::WebRequest> m_WWW;  ///< the request DownloadedSize reads; none between requests

  // The content patch run's own state.
  ::engine::Step start_up(::engine::Component* host);
  ::engine::Step run_content_patch(::engine::Component* host);
  void LoadLocalVersion();
  ::engine::Step download_remote_version(EnumDownloadRemoteVersionReason reason);
  ::engine::Step load_checksum_from_path(std::string path, ChecksumLoaded success, ChecksumFailed failure);
  ::engine::Step LoadLocalChecksumFile(::engine::Component* host);
  ::engine::Step DownloadRemoteChecksumFileCoroutine();
  ::engine::Step LoadChecksumAssetFromURL(std::string url, ChecksumLoaded success, ChecksumFailed failure);
  reflect::Ref<CResourceCheckSumData> AssetBundleFromWWW(const reflect::Ref<::engine::WebRequest>& request);
  void GenPatchList();
  ::engine::Step DownloadPatchCoroutine();
  ::engine::Step DownloadFile(std::string url, std::string backupUrl, int64_t size);
  /// Writes with the run's four attempts, 0.5 s apart; false after the fourth failure.
  ::engine::Step write_with_retries(std::string path, base::ByteView bytes, std::shared_ptr<bool> written);
  /// Lands the patch: the next patch folder is made of the staged files and the kept ones, with
  /// its list and version, and takes the live folder's place in one step. False when it could not;
  /// the live folder is then as it was.
  bool UpdateVersion();
  /// A landing stopped between its two renames (where the file system cannot swap two folders at
  /// once) is finished; what a landing left aside is removed.
  void finish_interrupted_landing() const;
  /// Removes from the staging folder every file but the needed ones it already holds whole.
  void prune_staging(const std::set<std::string>& staged) const;
  void post_update_report(int32_t status, uint32_t time, uint32_t useTime);
  /// The local patched checksum file, or none when it is missing, torn or unsafe.
  std::optional<ChecksumMap> read_local_patched_list() const;
  /// Removes what a write stopped midway left in the patch folder.
  void sweep_partial_writes() const;

  bool m_Error = false;
  bool m_DownloadConfirmed = false;
  int32_t m_LocalEngineVersion = 0;
  int32_t m_RemoteMinEngineVersion = -1, m_RemoteGameVersion = -1, m_RemotePatchVersion = 0;
  ChecksumMap m_LocalChecksumInfo, m_LocalPatchedChecksumInfo;
  ChecksumMap m_RemoteChecksumInfo, m_RemotePatchedChecksumInfo, m_RemoteFinalChecksumInfo;
  PackageMetaInfo m_RemotePackageMetaInfo, m_RemotePatchedPackageMetaInfo;
  /// Packages in the order the needed files met them, with their sizes and the files cut from them.
  std::vector<std::pair<std::string, int64_t>> m_NeedDownloadPackageSize;
  std::map<std::string, std::vector<DownloadFileInfo>> m_NeedDownloadPackage2FileInfo;
  bool m_NeedDownloadCode = false;
  ::engine::WaitForSeconds WaitForHalfSeconds{0.5f};

  // The engine patch run. The unpack worker writes its progress and error under the locks.
  EnumEnginePatchStatus m_EngineStatus = EnumEnginePatchStatus::None;
  EnumEnginePatchResult m_EngineResult = EnumEnginePatchResult::None;
  uint64_t m_EngineTotalSize = 1;
  uint64_t m_CurEngineDownloadSize = 0;
  mutable std::mutex processLock;
  float __EngineUnZipProcess = 0;
  mutable std::mutex unzipErrorLock;
  std::string m_enginePatchErrorMsg;
  std::jthread m_EngineUnzipWorker;
  ::engine::Step start_engine_patch();
  ::engine::Step download_remote_engine_version();
  ::engine::Step download_engine_patch();
  ::engine::Step confirm_engine_download();

  // The asset-pack extraction, written by its worker.
  mutable std::mutex _lockObject;
  EnumExtractABBFileStatus _extractABBFileStatus = EnumExtractABBFileStatus::CopyFile;
  EnumExtractABBFileResult _extractABBFileResult = EnumExtractABBFileResult::Succeeded;

  reflect::Ref<LocalData> m_LocalData;
  std::optional<base::TextMap> m_IPConfig;
  std::shared_ptr<const LaunchTextTable> m_LanguageDictionary;
  std::string m_Language = "EN";
};

}  // namespace VUSK::Engine
