/*
 * Converts the local settings record to JSON text and back, and stores it under one preferences
 * key. Both directions walk the same member list in each_member, so a member listed there is
 * written and read under one name. Reading is strict: a value of the wrong type gives up the whole
 * record. SetBulletinMD5 marks the record as dirty, and SaveIfChanged writes it only while that
 * mark is set.
 */
#include "host/preferences/local_data.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <limits>

#include "base/json.h"
#include "engine/storage/preferences.h"
#include "engine/time/clock.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"

namespace VUSK::Engine {
namespace {

using base::Json;

// Every stored member, in declaration order; the visitor sees the member's name and field.
template <class Record, class Visit>
void each_member(Record& d, Visit&& visit) {
  // The names are the stored keys: after a rename, a value saved under the old key is no longer
  // read. The record type is a template parameter so that one list serves a const record for
  // writing and a mutable one for reading.
  visit("m_BGMusicOn", d.m_BGMusicOn);
  visit("m_SoundOn", d.m_SoundOn);
  visit("m_VoiceVYK", d.m_VoiceVYK);
  visit("m_FirstEnterFunMode", d.m_FirstEnterFunMode);
  visit("m_FirstEnterGame", d.m_FirstEnterGame);
  visit("m_Language", d.m_Language);
  visit("m_BulletinMD5", d.m_BulletinMD5);
  visit("m_BulletinMD5Map", d.m_BulletinMD5Map);
  visit("m_FirstEnterKaifu_Sale", d.m_FirstEnterKaifu_Sale);
  visit("m_FirstEnterKaifu_Monthly", d.m_FirstEnterKaifu_Monthly);
  visit("m_InstallTime", d.m_InstallTime);
  visit("m_ActiveTime", d.m_ActiveTime);
  visit("m_YearAge", d.m_YearAge);
  visit("m_MonthAge", d.m_MonthAge);
  visit("m_IsOver16", d.m_IsOver16);
  visit("m_IsOldPlayer", d.m_IsOldPlayer);
  visit("m_IsAgeGatePopup", d.m_IsAgeGatePopup);
  visit("m_IsGPSOn", d.m_IsGPSOn);
  visit("m_SendServerBirthDay", d.m_SendServerBirthDay);
  visit("m_NewCountryCode", d.m_NewCountryCode);
  visit("m_RegionCode", d.m_RegionCode);
  visit("m_FunGameGuidanceNum", d.m_FunGameGuidanceNum);
  visit("m_LastUpdateFunGameGuidanceTime", d.m_LastUpdateFunGameGuidanceTime);
  visit("m_LastUpdateGuideBuyTime", d.m_LastUpdateGuideBuyTime);
  visit("m_BuyMonthCardTipNum", d.m_BuyMonthCardTipNum);
  visit("m_BuyGoldTipNum", d.m_BuyGoldTipNum);
  visit("m_BuyTicketTipNum", d.m_BuyTicketTipNum);
  visit("m_LastPatchVersion", d.m_LastPatchVersion);
  visit("m_LastGameVersion", d.m_LastGameVersion);
  visit("m_bHasShowMonthlyCardPanel", d.m_bHasShowMonthlyCardPanel);
  visit("m_bHasPopVoiceDontAskTips", d.m_bHasPopVoiceDontAskTips);
}

// FromJson catches this failure and returns an empty reference.
[[noreturn]] void unreadable(const char* why) { throw base::Failure(base::FailureKind::Parse, why); }

// The minimum date is written as its plain clock reading; a set date as local time with its offset
// and as many fraction digits as it needs.
Json to_json(const base::DateTime& value) {
  // Written without an offset, the minimum date is read back as the same clock reading in any time
  // zone.
  if (value == base::DateTime()) return "0001-01-01T00:00:00";
  const auto& zone = ::engine::Current<::engine::TimeZone>::get();
  std::string text = base::to_iso8601(value.with_kind(base::DateKind::Local), zone, 7);
  const size_t dot = text.find('.');
  // Seven fraction digits follow the dot, so dot + 8 is where the offset begins. Trailing zeros
  // go: ".1230000+02:00" becomes ".123+02:00".
  size_t end = dot + 8;
  while (end > dot + 1 && text[end - 1] == '0') --end;
  // With no digit left the dot goes too: ".0000000+02:00" becomes "+02:00".
  if (end == dot + 1) end = dot;
  return text.erase(end, dot + 8 - end);
}
Json to_json(const std::map<int32_t, std::string>& map) {
  Json object = Json::object();
  // JSON keys are text, so type 3 is stored under "3" and parsed back to a number on reading.
  for (const auto& [type, text] : map) object[std::to_string(type)] = text;
  return object;
}
template <class T>
Json to_json(const T& value) {
  // Serves the plain types, such as booleans, texts and integers; dates and maps take the
  // overloads above.
  return value;
}

void read(const Json& j, bool& field) {
  // Nothing is converted: 1 or "true" is refused.
  if (!j.is_boolean()) unreadable("not a boolean");
  field = j.get<bool>();
}
void read(const Json& j, std::string& field) {
  // A null counts as an empty text, not as an error.
  if (j.is_null()) return field.clear();
  if (!j.is_string()) unreadable("not a text");
  field = j.get<std::string>();
}
template <class T>
requires std::is_integral_v<T>
void read(const Json& j, T& field) {
  // A number written with a fraction, such as 1.0, is refused as well.
  if (!j.is_number_integer()) unreadable("not an integer");
  // Unsigned and signed values are tested apart, so a number too large for int64_t is not wrapped
  // into range before the test. For a 32-bit signed field 2147483647 passes and 2147483648 fails.
  if (j.is_number_unsigned()) {
    const auto v = j.get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) unreadable("out of range");
    field = static_cast<T>(v);
  } else {
    const auto v = j.get<int64_t>();
    if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        v > static_cast<int64_t>(std::numeric_limits<T>::max()))
      unreadable("out of range");
    field = static_cast<T>(v);
  }
}
void read(const Json& j, base::DateTime& field) {
  if (!j.is_string()) unreadable("not a date");
  const base::IsoDateTime parsed = base::parse_iso8601(j.get<std::string>());
  // Without an offset no zone can be applied, so the clock reading is kept as it stands.
  if (!parsed.offset) {
    field = parsed.clock.with_kind(base::DateKind::Unspecified);
    return;
  }
  // The instant is kept and the clock reading follows the current zone: 12:00+02:00 read in a zone
  // at +09:00 becomes 19:00.
  field = parsed.utc().to_local(::engine::Current<::engine::TimeZone>::get());
}
void read(const Json& j, std::map<int32_t, std::string>& field) {
  // A null leaves the map as it was.
  if (j.is_null()) return;
  if (!j.is_object()) unreadable("not an object");
  for (const auto& [name, value] : j.items()) {
    int32_t type = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), type);
    // The number must fill the whole key: for "12a" from_chars stops after 12, so the end test
    // refuses it.
    if (error != std::errc() || end != name.data() + name.size()) unreadable("not an integer key");
    read(value, field[type]);
  }
}

}  // namespace

std::string LocalData::GetBulletinMD5(int32_t type) const {
  // Using find keeps a query for an unknown type from adding an entry.
  auto found = m_BulletinMD5Map.find(type);
  return found == m_BulletinMD5Map.end() ? std::string() : found->second;
}

void LocalData::SetBulletinMD5(int32_t type, const std::string& md5) {
  m_BulletinMD5Map[type] = md5;
  // The mark is set even when the new text equals the old one.
  m_bDirtyFlag = true;
}

void LocalData::LoadDefaultValue() {
  // A language that is already set is kept.
  if (m_Language.empty()) LoadDefaultLanguage();
}

void LocalData::LoadDefaultLanguage() { change(m_Language, Utilities::GetSystemLanguage()); }

std::string LocalData::ToJson() const {
  Json object = Json::object();
  each_member(*this, [&](const char* name, const auto& field) { object[name] = to_json(field); });
  // Written in addition to m_FirstEnterGame from the member walk; FromJson accepts both keys.
  object["FirstEnterGame"] = m_FirstEnterGame;
  // Bytes that are not valid UTF-8 are replaced; otherwise dump would throw and nothing could be
  // saved.
  return object.dump(2, ' ', false, Json::error_handler_t::replace);
}

reflect::Ref<LocalData> LocalData::FromJson(const std::string& text) {
  try {
    const Json parsed = base::parse_json(text);
    // Valid JSON of another shape, such as a list, also gives an empty reference.
    if (!parsed.is_object()) return {};
    auto data = reflect::make<LocalData>();
    for (const auto& [name, value] : parsed.items()) {
      if (name == "FirstEnterGame") {
        bool flag = true;
        read(value, flag);
        data->set_FirstEnterGame(flag);
        continue;
      }
      // A key that matches no member is passed over, and a member without a key keeps its initial
      // value, so texts with more or fewer members still load.
      each_member(*data, [&](const char* member, auto& field) {
        if (name == member) read(value, field);
      });
    }
    return data;
  } catch (const base::Failure&) {
    // Members already read are dropped with the record, so a caller never gets a half-filled one.
    return {};
  } catch (const nlohmann::json::exception&) {
    return {};
  }
}

void LocalData::Save(LocalData* data) {
  if (!data) throw base::Failure(base::FailureKind::NullReference, "LocalData.Save: no record");
  ::engine::Preferences::current().set_string(kKey, data->ToJson());
}

void LocalData::SaveIfChanged() {
  if (!m_bDirtyFlag) return;
  Save(this);
  // Cleared after the write, so a Save that throws leaves the record marked for the next try.
  // Calling Save directly does not clear the mark.
  m_bDirtyFlag = false;
}

}  // namespace VUSK::Engine

using VUSK::Engine::LocalData;

// The name is made from the member itself: FIELD(m_SoundOn) registers "m_SoundOn", and
// PROPERTY(SoundOn) ties "SoundOn" to get_SoundOn and set_SoundOn.
#define FIELD(f) type.field(#f, &Self::f)
#define PROPERTY(p) type.property(#p, &Self::get_##p, &Self::set_##p)

// This list serves reflection alone; a new member is stored only if it is also added to
// each_member.
VUSK_CLASS(LocalData, reflect::Object) {
  type.constructor<>();
  FIELD(m_BGMusicOn);
  FIELD(m_SoundOn);
  FIELD(m_VoiceVYK);
  FIELD(m_FirstEnterFunMode);
  FIELD(m_FirstEnterGame);
  FIELD(m_Language);
  FIELD(m_BulletinMD5);
  FIELD(m_BulletinMD5Map);
  FIELD(m_FirstEnterKaifu_Sale);
  FIELD(m_FirstEnterKaifu_Monthly);
  FIELD(m_InstallTime);
  FIELD(m_ActiveTime);
  FIELD(m_YearAge);
  FIELD(m_MonthAge);
  FIELD(m_IsOver16);
  FIELD(m_IsOldPlayer);
  FIELD(m_IsAgeGatePopup);
  FIELD(m_IsGPSOn);
  FIELD(m_SendServerBirthDay);
  FIELD(m_NewCountryCode);
  FIELD(m_RegionCode);
  FIELD(m_FunGameGuidanceNum);
  FIELD(m_LastUpdateFunGameGuidanceTime);
  FIELD(m_LastUpdateGuideBuyTime);
  FIELD(m_BuyMonthCardTipNum);
  FIELD(m_BuyGoldTipNum);
  FIELD(m_BuyTicketTipNum);
  FIELD(m_LastPatchVersion);
  FIELD(m_LastGameVersion);
  FIELD(m_bHasShowMonthlyCardPanel);
  FIELD(m_bHasPopVoiceDontAskTips);
  PROPERTY(BGMusicOn);
  PROPERTY(SoundOn);
  PROPERTY(VoiceVYK);
  PROPERTY(FirstEnterFunMode);
  PROPERTY(FirstEnterGame);
  PROPERTY(Language);
  PROPERTY(FirstEnterKaifu_Sale);
  PROPERTY(FirstEnterKaifu_Monthly);
  PROPERTY(InstallTime);
  PROPERTY(ActiveTime);
  PROPERTY(YearAge);
  PROPERTY(MonthAge);
  PROPERTY(IsOver16);
  PROPERTY(IsOldPlayer);
  PROPERTY(IsAgeGatePopup);
  PROPERTY(IsGPSOn);
  PROPERTY(IsSendServerBirthDay);
  PROPERTY(CountryCode);
  PROPERTY(RegionCode);
  PROPERTY(FunGameGuidanceNum);
  PROPERTY(LastUpdateFunGameGuidanceTime);
  PROPERTY(LastUpdateGuideBuyTime);
  PROPERTY(BuyMonthCardTipNum);
  PROPERTY(BuyGoldTipNum);
  PROPERTY(BuyTicketTipNum);
  PROPERTY(LastPatchVersion);
  PROPERTY(LastGameVersion);
  PROPERTY(HasShowMonthlyCardPanel);
  PROPERTY(HasPopVoiceDontAskTips);
  type.method("GetBulletinMD5", &Self::GetBulletinMD5);
  type.method("SetBulletinMD5", &Self::SetBulletinMD5);
  type.method("LoadDefaultValue", &Self::LoadDefaultValue);
  type.method("LoadDefaultLanguage", &Self::LoadDefaultLanguage);
  type.method("Save", &LocalData::Save);
  type.method("Destroy", &Self::Destroy);
}

#undef FIELD
#undef PROPERTY
