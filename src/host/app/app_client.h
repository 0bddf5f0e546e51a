#pragma once
// The application object: starts the core services, runs their per-frame work in a fixed order,
// keeps the client, server and engine clocks, the daily counters of the preferences record, the
// device identifier and the last usable network type. Main thread only, except IsRunning.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "base/date_time.h"
#include "engine/step/step.h"
#include "engine/step/step_handle.h"
#include "host/preferences/local_data.h"
#include "reflect/delegate.h"
#include "reflect/object.h"

namespace VUSK::Engine {

/// Reachability codes the scripts see.
enum class NetworkReachability : int32_t { NotReachable = 0, ViaCarrierData = 1, ViaLocalArea = 2 };

class CAppClient : public reflect::Object {
 public:
  /// The first object made becomes Inst; a later one only warns. Each takes the patch manager's
  /// preferences record.
  CAppClient();

  void Init();
  /// The per-frame work, once per frame from the frame loop.
  void Update();
  reflect::Ref<LocalData> GetLocalData() const { return m_LocalData; }

  // Clocks.
  static uint64_t GetClientUTCTimeMillisecond();
  /// Never goes backwards between two reads until ResetLastReturnedServerTime.
  static uint64_t get_ServerTime();
  static void set_ServerTime(uint64_t value);
  static void ResetLastReturnedServerTime() { m_LastReturnedServerTime = 0; }
  static uint64_t GetLastSyncServerTime() { return m_LastSyncServerTime; }
  /// The engine's real-time clock since start, less the time spent without focus.
  static int32_t get_EngineTime();
  static uint32_t ConvertToTimestamp(const base::DateTime& localDateTime);
  static uint32_t LoadUTCToLocalTimeStamp(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t min,
                                          int32_t sec, int32_t millisec);

  // Network state.
  static int32_t GetNetworkState();
  static int32_t GetLastNetworkState() { return static_cast<int32_t>(m_LastAvailableNetworkType); }
  static void SetLastReachability();
  static bool NetworkNotReachable();

  // Device identifier and stored preferences.
  static void SetupStartupPlayerPrefs();
  static bool GetPlayerPrefsBool(const std::string& key);
  static void SetPlayerPrefsBool(const std::string& key, bool value);
  static bool IsNewLocalUUIDDevice();
  static std::string LoadUUIDFromLocal();
  static void GenerateUUIDIfNotExist();
  static void ClearLocalUUID();

  // Forwarders to the device utility.
  static void LoadUUIDFromExternal(reflect::Delegate<void(bool, std::string)> callback);
  static void SaveUUIDToExternal(const std::string& uuid, reflect::Delegate<void(bool)> callback);
  static void SaveAppOpenRecord(const std::string& state);
  static std::string LoadAppOpenRecord();
  static void SaveQZTokenToLocal(const std::string& token);
  static std::string LoadQZTokenFromLocal();
  static void SaveFBTokenToLocal(const std::string& token);
  static std::string LoadFBTokenFromLocal();
  static void SaveLastLoginChannelToLocal(const std::string& channel);
  static std::string LoadLastLoginChannelFromLocal();
  static void SaveLastQZAccountNameToLocal(const std::string& name);
  static std::string LoadLastQZAccountNameFromLocal();
  static void SaveLastQZAccountPwdToLocal(const std::string& password);
  static std::string LoadLastQZAccountPwdFromLocal();
  static void SaveBirthdayToLocal(const std::string& birthday);
  static std::string LoadBirthdayFromLocal();
  static std::string GetAbosolutePath();
  static void CopyTextToClipboard(const std::string& text);
  static void RefreshPicture(const std::string& filePath);

  // Start-up facts.
  static uint32_t LoadStartActivateTime() { return m_FirstActiveTime; }
  static uint32_t LoadLaunchTime() { return m_AppLaunchTime; }
  static uint32_t LoadFirstInstallTime() { return m_FirstInstallTime; }
  static bool LoadIsSendQmtrInstallLog() { return m_IsSendQmtrInstallLog; }
  static bool LoadIsSendQmtrActiveLog() { return m_IsSendQmtrActiveLog; }
  static uint32_t LoadStartUpdateTime();
  static int32_t LoadUpdateState();
  static uint32_t LoadEndUpdateTime();
  static uint32_t LoadUpdateUseTime();

  // Data reports.
  using ReportBody = std::map<std::string, reflect::Value>;
  static void PostHubSDKQMTR(const std::string& type, const ReportBody* body);
  static void SentQMTRLogInfo(const std::string& type, const std::string& json);
  static engine::Step PostQMTR(std::string type, std::string json);

  /// The daily counters of the preferences record, once per start.
  void UpdateAppLocalData();

  static CAppClient* get_Inst() { return Inst; }
  static bool get_IsRunning() { return IsRunning.load(); }
  static void set_IsRunning(bool running) { IsRunning.store(running); }

  reflect::Ref<LocalData> m_LocalData;
  static inline NetworkReachability m_LastAvailableNetworkType = NetworkReachability::NotReachable;

  static inline CAppClient* Inst = nullptr;
  static inline std::atomic<bool> IsRunning{false};  ///< the network thread reads it too
  static inline uint32_t DeltaTime = 0;
  static inline std::string CurrentLevelName;
  static inline reflect::Ref<reflect::Object> GasConn;  ///< the game-server connection, the scripts'
  static inline uint32_t m_FirstInstallTime = 0, m_FirstActiveTime = 0, m_AppLaunchTime = 0;
  static inline bool m_IsSendQmtrInstallLog = false, m_IsSendQmtrActiveLog = false;
  static inline uint64_t m_LastSyncServerTime = 0, m_LastSyncClientTime = 0, m_LastReturnedServerTime = 0;
  static inline float LastUnFocusTime = 0, UnFocusTotalTime = 0;
  static inline std::string _localUUIDCache;
  /// Start-up preference rules: each key is decided once per installation.
  static const std::map<std::string, std::function<bool()>>& _playerPrefsDict();

  ~CAppClient() override;
};

}  // namespace VUSK::Engine
