#pragma once
// The launch window, driver of the start-up after the splash: the first-run copy, the review check,
// the content and engine patches polled into a status line and a bar, the message box whose buttons
// retry, carry on or quit, where the client will log in, and the hand-over to the launcher.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/text_anchor.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/step/step_handle.h"
#include "engine/text/text.h"
#include "host/events/event_manager.h"
#include "host/preferences/local_data.h"
#include "launch/patch_wnd/launch_message_box.h"
#include "launch/patch_wnd/launch_progress_bar.h"
#include "launch/texts/launch_texts.h"
#include "net/ip_port.h"
#include "reflect/delegate.h"

namespace VUSK::Engine {

/// The four quarters of the launch bar.
enum class EnumLaunchModule : int32_t { ExtractABB = 0, CopyResource = 1, PatchStartUp = 2, LaunchGame = 3 };
enum class EnumABBCheckStatus : int32_t { Starting = 0, Downloading = 1, Fail = 2, Done = 3 };

class CLaunchPatchWnd : public engine::Component {
 public:
  using ResolveCallback = reflect::Delegate<void(std::optional<std::string>)>;
  using Action = CLaunchMessageBox::Action;
  using NoticeCallback = reflect::Delegate<void(std::optional<std::string>)>;

  /// The window whose component last started; none before that and after it is destroyed.
  static reflect::Ref<CLaunchPatchWnd> Inst() { return _instance; }

  void Start() override;
  void OnDestroy() override;

  /// Clears the status line.
  void Init();
  /// An unstarted step: the window and its loading background shown for one frame, then the window
  /// hidden again while the background stays.
  reflect::Ref<::engine::StepHandle> WarmUpBackground();
  /// Begins the start-up sequence on this window; without a data folder only quitting is offered.
  void StartLaunch();

  /// Both buttons when both actions are given, else the one given; neither logs an error and shows
  /// nothing. Empty keys take the box's defaults.
  void ShowMessageBox(const std::string& message, Action onOk, Action onCancel, const std::string& titleKey,
                      engine::TextAnchor alignment, const std::string& okKey, const std::string& cancelKey);
  void CloseMessageBox();
  /// An empty text hides the status line.
  void SetPatchMessage(const std::string& text);
  void SetProgress(float value);
  /// Sets one module and the bar to the weighted sum of the modules set so far.
  void SetProgress(EnumLaunchModule module, float value);

  void CheckPatch();
  /// An unstarted step: the content patch's status turned into the status line and the bar once a
  /// frame until it is Done, then the result acted on.
  reflect::Ref<::engine::StepHandle> SyncPatchProgress();
  void CheckEnginePatch();
  /// As SyncPatchProgress, for the engine patch.
  reflect::Ref<::engine::StepHandle> SyncEnginePatchProgress();
  void ReDownLoadEngineVersion();
  void ReDownLoadEngine();
  void ConfirmEngineDownload();
  void LaunchGame();
  /// Goes on with the files the device already has: the patched ones it holds, else the shipped.
  void LaunchGameWithLocalFiles();
  void TryJump2AppStore();
  /// Fetches the download link of a new application and hands it to the device's opener.
  void TryDownLoadNewVersion();
  void Quit();

  /// The client version text is exactly "Development Build".
  static bool IsDevelopmentBuild();
  static bool IsMiniClientPatched() { return true; }
  static void SetMiniClientPatched() {}
  static std::string GetChannelName() { return {}; }
  /// A persistent "EventSystem" object with an event system and a standalone input module.
  static void CreateEventSystem();
  /// Shows the review notice; false when the notice object, its layout, its child "ContentText" or
  /// that child's text is missing.
  bool PreventPlayerLogin();

  /// The off-Wi-Fi download prompt for `size` bytes, in the player's language.
  std::string ParsePromptMessageNotWifi(int64_t size) const;
  /// An unstarted step: the publisher's patch notice for a download of `size` bytes (primary
  /// address, then backup), or nothing.
  reflect::Ref<::engine::StepHandle> DownloadPatchVersionNotice(int64_t size, NoticeCallback callback);
  /// The launch text of `key` in the preferences record's language.
  std::string Text(const std::string& key) const;

  reflect::Ref<LocalData> get_LocalData() const { return m_LocalData; }
  void set_LocalData(reflect::Ref<LocalData> data) { m_LocalData = std::move(data); }
  reflect::Ref<LocalData> GetLocalData() const { return m_LocalData; }
  EnumABBCheckStatus get_ABBCheckStatus() const { return m_ABBCheckStatus; }
  /// The bar's overall value as the modules make it up.
  float GetOverallProgress() const;

  /// An unstarted step: reads the built-in launch texts into the window's table and hands them to
  /// the patch manager, runs `callback` and ends a frame later. A block that cannot be read leaves
  /// the window an empty table and the patch manager none.
  reflect::Ref<::engine::StepHandle> LoadLanguagesData(reflect::Delegate<void()> callback);
  std::string GetLanguage_String(const std::string& language, const std::string& key) const;

  // Login addresses. The results land in Utilities' ServerIP, ServerPort, ServerGroupID and
  // ServerList; a failed download leaves what the device already has.

  /// An unstarted step: the local configuration, then the remote one (primary, then backup, three
  /// tries each), taken when its "version" is at least the local one.
  reflect::Ref<::engine::StepHandle> CheckIPConfigVersion();
  /// The build configuration's "ipconfig_url" (or "ipconfig_url_backup"), else IPCONFIG_URL (or
  /// BACKUP_IPCONFIG_URL).
  static std::string GetIPConfigURL(bool backup);
  /// "aws_publish/IPConfig.txt" on the host of setting "launch.ipconfig_host";
  /// "vyk-patch/aws_publish/IPConfig.txt" on "launch.ipconfig_backup_host". The whole addresses
  /// "launch.ipconfig_url" and "launch.ipconfig_url_backup" win when set.
  static std::string IPCONFIG_URL();
  static std::string BACKUP_IPCONFIG_URL();
  /// "login_list/loginlist_{0}.txt" on the hosts of settings "launch.login_list_host_cn" and
  /// "launch.login_list_host_oversea"; the whole formats "launch.server_list_url_cn" and
  /// "launch.server_list_url_oversea" win when set.
  static std::string SERVER_LIST_GROUP_S3_URL_CN();
  static std::string SERVER_LIST_GROUP_S3_URL();
  /// An unstarted step: downloads the login server list of Utilities::ServerGroupID and installs it.
  reflect::Ref<::engine::StepHandle> CheckServerGroupIP();
  /// Address formats with "{0}" for the group id.
  static std::string GetServerListURLFormat() { return GetServerListURLFormatOverCN(); }
  static std::string GetServerListURLFormatOverCN();
  static std::string GetServerListURLFormatOverSea();
  /// "address:port,port;address:port" as one pair per port, in order. A malformed entry ends the
  /// reading: the pairs before it are returned.
  static std::vector<reflect::Ref<IPPort>> ParseServerGroups(const std::string& text);
  /// Shuffles a non-empty list into Utilities::ServerList; an empty one changes nothing.
  static void SetupLoginIPAndPort(std::vector<reflect::Ref<IPPort>> list);

  /// An unstarted step: a numeric address at once; else up to Max_DNS_Retry lookups, calling back
  /// with one of the host's addresses picked at random, or nothing.
  reflect::Ref<::engine::StepHandle> ResolveServerIP(const std::string& host, ResolveCallback callback);
  /// An unstarted step: one lookup, polled once a frame; as long as the resolver takes.
  reflect::Ref<::engine::StepHandle> ResolveIPInternal(const std::string& host, ResolveCallback callback);
  /// Nothing for an empty list.
  static std::optional<std::string> GetRandomIP(const std::vector<std::string>& list);

  static constexpr int32_t Max_DNS_Retry = 3;
  /// Settings "launch.new_version_url_template" and "launch.new_version_url_template_backup":
  /// the download-link file, "{0}" standing for the channel.
  static std::string PUBLIC_NEW_VERSION_URL_TEMPLATE();
  static std::string BACKUP_PUBLIC_NEW_VERSION_URL_TEMPLATE();

  // Scene references, set on the window's template.
  reflect::Ref<engine::SceneObject> m_NewLoading;
  reflect::Ref<engine::Text> m_PatchMessageText;
  reflect::Ref<CLaunchMessageBox> m_MessageBox;
  reflect::Ref<CLaunchProgressBar> m_ProgressBar;
  reflect::Ref<engine::SceneObject> m_Root;
  reflect::Ref<engine::SceneObject> m_NoticeWnd;

  reflect::Ref<LocalData> m_LocalData;
  EnumABBCheckStatus m_ABBCheckStatus = EnumABBCheckStatus::Done;
  reflect::Ref<::engine::StepHandle> m_LoadBuildConfigCo;
  bool m_PreventLogin = false;
  std::map<EnumLaunchModule, float> m_ModuleProgressDic = {{EnumLaunchModule::ExtractABB, 0.25f},
                                                           {EnumLaunchModule::CopyResource, 0.25f},
                                                           {EnumLaunchModule::PatchStartUp, 0.25f},
                                                           {EnumLaunchModule::LaunchGame, 0.25f}};
  std::map<EnumLaunchModule, float> m_CurProgressDic;
  reflect::Ref<::engine::StepHandle> m_TryDownLoadCoroutine;
  /// The overseas edition's loading window hears the modules as events instead.
  static inline const std::map<EnumLaunchModule, EnumEventType> refrectDic = {
      {EnumLaunchModule::ExtractABB, EnumEventType::OnExtractABBProcess},
      {EnumLaunchModule::CopyResource, EnumEventType::OnCopyResourceProcess},
      {EnumLaunchModule::PatchStartUp, EnumEventType::OnPatchStartUpProcess},
      {EnumLaunchModule::LaunchGame, EnumEventType::OnLaunchGameProcess}};

 private:
  /// Seconds each of the window's own web requests may take.
  static constexpr int32_t kRequestTimeout = 10;
  static constexpr int64_t kKB = 1024, kMB = 1024 * 1024;
  /// A size or a share as the window's texts show it, to one decimal.
  static std::string one_decimal(double value);
  static inline reflect::Ref<CLaunchPatchWnd>& _instance = *new reflect::Ref<CLaunchPatchWnd>();

  ::engine::Step warm_up_background();
  ::engine::Step start_launch_coroutine();
  ::engine::Step check_audit();
  ::engine::Step check_patch_coroutine();
  ::engine::Step sync_patch_progress();
  ::engine::Step download_patch_version_notice(int64_t size, NoticeCallback callback);
  ::engine::Step download_patch_version_notice_internal(std::string format, int64_t size,
                                                        NoticeCallback callback);
  ::engine::Step sync_engine_patch_progress();
  ::engine::Step launch_game_coroutine();
  ::engine::Step try_download_new_version_coroutine();
  void show_no_space_box();
  void show_setup_again_box();
  void on_patch_done();
  void on_engine_patch_done();
  Action quit_action();

  struct Lookup;
  static void GetHostAddressesCallback(const std::shared_ptr<Lookup>& lookup);

  ::engine::Step load_languages_data(reflect::Delegate<void()> callback);
  ::engine::Step check_ip_config_version();
  ::engine::Step check_server_group_ip();
  ::engine::Step resolve_server_ip(std::string host, ResolveCallback callback);
  ::engine::Step resolve_ip_internal(std::string host, ResolveCallback callback);

  std::shared_ptr<const LaunchTextTable> m_LanguageDictionary = std::make_shared<const LaunchTextTable>();
};

}  // namespace VUSK::Engine
