#pragma once
// The per-device preferences record, stored as one JSON text under the preference "UserLocalData".
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/time/date_time_value.h"
#include "reflect/object.h"

namespace VUSK::Engine {

/// Main thread only. A setter marks the record only when the value changes; a direct write to a
/// field does not mark it. The frame loop saves a marked record once per frame (SaveIfChanged).
class LocalData : public reflect::Object {
 public:
  static inline const std::string kKey = "UserLocalData";

  bool m_BGMusicOn = true;
  bool m_SoundOn = true;
  bool m_VoiceVYK = true;
  bool m_FirstEnterFunMode = true;
  bool m_FirstEnterGame = true;
  std::string m_Language;
  std::string m_BulletinMD5;
  std::map<int32_t, std::string> m_BulletinMD5Map;
  bool m_FirstEnterKaifu_Sale = true;
  bool m_FirstEnterKaifu_Monthly = true;
  uint32_t m_InstallTime = 0;  ///< Unix seconds
  uint32_t m_ActiveTime = 0;
  int32_t m_YearAge = 0;
  int32_t m_MonthAge = 0;
  bool m_IsOver16 = true;
  bool m_IsOldPlayer = true;
  bool m_IsAgeGatePopup = false;
  bool m_IsGPSOn = false;
  bool m_SendServerBirthDay = false;
  std::string m_NewCountryCode;
  std::string m_RegionCode;
  int32_t m_FunGameGuidanceNum = 3;
  base::DateTime m_LastUpdateFunGameGuidanceTime;  ///< the minimum date: never set
  base::DateTime m_LastUpdateGuideBuyTime;
  int32_t m_BuyMonthCardTipNum = 0;
  int32_t m_BuyGoldTipNum = 0;
  int32_t m_BuyTicketTipNum = 0;
  int32_t m_LastPatchVersion = 0;
  int32_t m_LastGameVersion = 0;

 private:
  bool m_bDirtyFlag = false;

 public:
  bool m_bHasShowMonthlyCardPanel = false;
  bool m_bHasPopVoiceDontAskTips = false;

#define VUSK_LOCAL_DATA_PROPERTY(Name, field)          \
  decltype(field) get_##Name() const { return field; } \
  void set_##Name(decltype(field) value) { change(field, std::move(value)); }
  VUSK_LOCAL_DATA_PROPERTY(BGMusicOn, m_BGMusicOn)
  VUSK_LOCAL_DATA_PROPERTY(SoundOn, m_SoundOn)
  VUSK_LOCAL_DATA_PROPERTY(VoiceVYK, m_VoiceVYK)
  VUSK_LOCAL_DATA_PROPERTY(FirstEnterFunMode, m_FirstEnterFunMode)
  VUSK_LOCAL_DATA_PROPERTY(FirstEnterGame, m_FirstEnterGame)
  VUSK_LOCAL_DATA_PROPERTY(Language, m_Language)
  VUSK_LOCAL_DATA_PROPERTY(FirstEnterKaifu_Sale, m_FirstEnterKaifu_Sale)
  VUSK_LOCAL_DATA_PROPERTY(FirstEnterKaifu_Monthly, m_FirstEnterKaifu_Monthly)
  VUSK_LOCAL_DATA_PROPERTY(InstallTime, m_InstallTime)
  VUSK_LOCAL_DATA_PROPERTY(ActiveTime, m_ActiveTime)
  VUSK_LOCAL_DATA_PROPERTY(YearAge, m_YearAge)
  VUSK_LOCAL_DATA_PROPERTY(MonthAge, m_MonthAge)
  VUSK_LOCAL_DATA_PROPERTY(IsOver16, m_IsOver16)
  VUSK_LOCAL_DATA_PROPERTY(IsOldPlayer, m_IsOldPlayer)
  VUSK_LOCAL_DATA_PROPERTY(IsAgeGatePopup, m_IsAgeGatePopup)
  VUSK_LOCAL_DATA_PROPERTY(IsGPSOn, m_IsGPSOn)
  VUSK_LOCAL_DATA_PROPERTY(IsSendServerBirthDay, m_SendServerBirthDay)
  VUSK_LOCAL_DATA_PROPERTY(CountryCode, m_NewCountryCode)
  VUSK_LOCAL_DATA_PROPERTY(RegionCode, m_RegionCode)
  VUSK_LOCAL_DATA_PROPERTY(FunGameGuidanceNum, m_FunGameGuidanceNum)
  VUSK_LOCAL_DATA_PROPERTY(LastUpdateFunGameGuidanceTime, m_LastUpdateFunGameGuidanceTime)
  VUSK_LOCAL_DATA_PROPERTY(LastUpdateGuideBuyTime, m_LastUpdateGuideBuyTime)
  VUSK_LOCAL_DATA_PROPERTY(BuyMonthCardTipNum, m_BuyMonthCardTipNum)
  VUSK_LOCAL_DATA_PROPERTY(BuyGoldTipNum, m_BuyGoldTipNum)
  VUSK_LOCAL_DATA_PROPERTY(BuyTicketTipNum, m_BuyTicketTipNum)
  VUSK_LOCAL_DATA_PROPERTY(LastPatchVersion, m_LastPatchVersion)
  VUSK_LOCAL_DATA_PROPERTY(LastGameVersion, m_LastGameVersion)
  VUSK_LOCAL_DATA_PROPERTY(HasShowMonthlyCardPanel, m_bHasShowMonthlyCardPanel)
  VUSK_LOCAL_DATA_PROPERTY(HasPopVoiceDontAskTips, m_bHasPopVoiceDontAskTips)
#undef VUSK_LOCAL_DATA_PROPERTY

  /// "" for a type never set.
  std::string GetBulletinMD5(int32_t type) const;
  /// Marks the record even when the text is the same.
  void SetBulletinMD5(int32_t type, const std::string& md5);
  /// An empty language becomes the system's language code.
  void LoadDefaultValue();
  void LoadDefaultLanguage();
  /// Writes the record's text under kKey in the stored preferences (which reach storage when they
  /// are flushed).
  static void Save(LocalData* data);
  /// The frame loop's step: saves and clears the mark when the record changed.
  void SaveIfChanged();
  void Destroy() {}

  /// The stored form: indented JSON, members in declaration order, then "FirstEnterGame".
  std::string ToJson() const;
  /// A record made from the defaults with the text's members applied; none when the text cannot be
  /// read as a record (it is then to be replaced by the defaults).
  static reflect::Ref<LocalData> FromJson(const std::string& text);

 private:
  template <class T>
  void change(T& field, T value) {
    if (field == value) return;
    field = std::move(value);
    m_bDirtyFlag = true;
  }
};

}  // namespace VUSK::Engine
