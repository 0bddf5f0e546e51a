/*
 * Converts voice messages between text and CVoiceMsg, and holds the process-wide voice state of
 * CVoiceMgr. Reading goes from the cheap prefix check through JSON parsing to member checks, and a
 * text that fails one of them yields none. Encapsulate leaves the prefix out, so its result passes
 * Parse only once PREFIX is put in front. CVoiceMgr forwards the message work to CVoiceMsg and
 * keeps its transcripts, played marks and queue in static containers shared by all instances.
 */
#include "platform/voice/voice_msg.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "base/failure.h"
#include "base/json.h"
#include "host/events/event_manager.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"

namespace VUSK::Game {

namespace {

// The member must exist, because at() throws for a missing name; Parse checks with contains()
// first. A null or a number reads as none.
OptionalText text_member(const base::Json& object, const char* name) {
  const auto& value = object.at(name);
  return value.is_string() ? OptionalText(value.get<std::string>()) : std::nullopt;
}

/// A number, a text holding one (en-US rules), or null as 0; anything else is no duration.
std::optional<double> duration_member(const base::Json& value) {
  if (value.is_null()) return 0.0;
  if (value.is_number()) return value.get<double>();
  // Empty text is refused before the number parser sees it. So "2.5" gives 2.5 and null gives 0,
  // while "" and true give none, which makes Parse reject the whole message.
  if (!value.is_string() || value.get_ref<const std::string&>().empty()) return std::nullopt;
  double parsed = 0;
  if (!Utilities::SafeTryParseDouble(value.get<std::string>(), parsed)) return std::nullopt;
  return parsed;
}

}  // namespace

// Rounds up, so 4.2 shows as 5, while 30 and 95 both show as 30. The cap comes before the integer
// cast, which keeps long durations inside its range. Narrowing to float first matters near whole
// numbers: 3.00000001 becomes 3 and shows as 3, where a double would round up to 4.
int32_t CVoiceMsg::get_DurationDisplayValue() const {
  return static_cast<int32_t>(std::ceil(std::min(static_cast<float>(Duration), kLongestShownSeconds)));
}

bool CVoiceMsg::QuickCheckVoiceMsg(const OptionalText& msg) {
  return msg && !msg->empty() && msg->starts_with(PREFIX);
}

reflect::Ref<CVoiceMsg> CVoiceMsg::Parse(const OptionalText& msg) {
  // Also guards the lines below: msg is dereferenced and its first 8 characters are cut off
  // without another check.
  if (!QuickCheckVoiceMsg(msg)) return nullptr;
  base::Json object;
  try {
    object = base::parse_json(std::string_view(*msg).substr(PREFIX.size()));
  } catch (const base::Failure&) {
    // Malformed JSON is an ordinary outcome for chat text, so the parser's failure becomes none
    // here; an exception of another type would still reach the caller.
    return nullptr;
  }
  // Presence is all that is required of voiceId and text: a voiceId of 7 passes and reads as none.
  // These checks also keep the at() calls below from throwing.
  if (!object.is_object() || !object.contains("voiceId") || !object.contains("duration") ||
      !object.contains("text"))
    return nullptr;
  const auto duration = duration_member(object.at("duration"));
  if (!duration) return nullptr;
  auto message = reflect::make<CVoiceMsg>();
  message->VoiceId = text_member(object, "voiceId");
  message->Duration = *duration;
  message->Text = text_member(object, "text");
  // A missing extra becomes empty text, whereas an extra that is present but not a string becomes
  // none.
  message->ExtraText = object.contains("extra") ? text_member(object, "extra") : OptionalText("");
  return message;
}

// Runs the full parse and discards the result, so a caller that needs the content does better to
// call Parse once and test its result.
bool CVoiceMsg::isVoiceMsg(const OptionalText& msg) { return QuickCheckVoiceMsg(msg) && Parse(msg); }

std::string CVoiceMsg::Encapsulate(const OptionalText& voiceId, double duration, const OptionalText& text,
                                   const OptionalText& extra) {
  // None is written as JSON null, which Parse reads back as none. The extra differs: none is
  // written as "" and comes back as empty text.
  const auto nullable = [](const OptionalText& value) { return value ? base::Json(*value) : base::Json(); };
  const base::Json message = {{"voiceId", nullable(voiceId)},
                              {"duration", duration},
                              {"text", nullable(text)},
                              {"extra", extra.value_or("")}};
  return base::dump_json(message);
}

reflect::Ref<CVoiceMgr> CVoiceMgr::get_Inst() {
  // Built on the first call and kept for the life of the process.
  static const reflect::Ref<CVoiceMgr> inst = reflect::make<CVoiceMgr>();
  return inst;
}

bool CVoiceMgr::IsVoice(const OptionalText& msg) { return CVoiceMsg::isVoiceMsg(msg); }
bool CVoiceMgr::QuickCheckVoiceMsg(const OptionalText& msg) { return CVoiceMsg::QuickCheckVoiceMsg(msg); }
reflect::Ref<CVoiceMsg> CVoiceMgr::Parse(const OptionalText& msg) { return CVoiceMsg::Parse(msg); }

OptionalText CVoiceMgr::Encapsulate(const reflect::Ref<CVoiceMsg>& message) {
  if (!message) return std::nullopt;
  return CVoiceMsg::Encapsulate(message->VoiceId, message->Duration, message->Text, message->ExtraText);
}

OptionalText CVoiceMgr::UpdateVoiceMsg(const OptionalText& originVoiceMsg, const OptionalText& newVoiceMsg) {
  const auto origin = CVoiceMsg::Parse(originVoiceMsg);
  const auto later = CVoiceMsg::Parse(newVoiceMsg);
  // The ids are compared as optionals, so two messages that both lack a readable id count as the
  // same voice.
  if (!origin || !later || origin->VoiceId != later->VoiceId) return std::nullopt;
  // An origin with text "" or none lets the new message through unchanged; an origin with text
  // "hi" gives none, meaning no replacement.
  if (origin->Text && !origin->Text->empty()) return std::nullopt;
  return newVoiceMsg;
}

void CVoiceMgr::AddVoiceText(const std::string& voiceId, const std::string& text) {
  // emplace leaves an existing entry alone, so even an empty first transcript blocks later ones.
  // The text is stored before the broadcast, so a handler that calls GetVoiceText already finds
  // it.
  if (!voice2TextDict.emplace(voiceId, text).second) return;
  EventManager::Broadcast(EnumEventType::NewVoiceTextReady, voiceId, text);
}

std::string CVoiceMgr::GetVoiceText(const std::string& voiceId) {
  // A lookup with find adds no entry, which matters because an entry created here would make
  // AddVoiceText drop the real transcript. An unknown voice and a stored empty transcript both
  // return "".
  const auto found = voice2TextDict.find(voiceId);
  return found == voice2TextDict.end() ? std::string() : found->second;
}

// The presence of the key is what counts as played; AlreadyBeenPlayed does not look at the stored
// value.
void CVoiceMgr::SetAlreadyBeenPlayed(const std::string& voiceId) {
  voicePlayStateDict.emplace(voiceId, true);
}

bool CVoiceMgr::AlreadyBeenPlayed(const std::string& voiceId) { return voicePlayStateDict.contains(voiceId); }

void CVoiceMgr::AddAutoPlayVoice(const std::string& voiceId, float timeSinceStartup, int32_t channel) {
  // Finds the first strictly later entry and inserts before it, which keeps the list sorted and
  // equal times in arrival order. With times 1, 3, 3, a new 2 goes after the 1 and a new 3 goes
  // last. A voice id already queued is not merged.
  const auto later =
      std::find_if(autoPlayVoiceList.begin(), autoPlayVoiceList.end(),
                   [&](const VoiceData& entry) { return entry.timeSinceStartup > timeSinceStartup; });
  autoPlayVoiceList.insert(later, VoiceData{voiceId, timeSinceStartup, channel});
}

void CVoiceMgr::RemoveAutoPlayVoice(const std::string& voiceId) {
  const auto found = std::find_if(autoPlayVoiceList.begin(), autoPlayVoiceList.end(),
                                  [&](const VoiceData& entry) { return entry.voiceId == voiceId; });
  // An unknown voice leaves the queue and the played marks untouched. For a queue a, b, c, b,
  // removing b marks and drops a and the first b, leaving c, b.
  if (found == autoPlayVoiceList.end()) return;
  const auto end = std::next(found);
  // Marking comes before the erase because the ids are read from the entries about to be dropped.
  for (auto entry = autoPlayVoiceList.begin(); entry != end; ++entry)
    get_Inst()->SetAlreadyBeenPlayed(entry->voiceId);
  autoPlayVoiceList.erase(autoPlayVoiceList.begin(), end);
}

void CVoiceMgr::ClearAutoPlayVoice() { autoPlayVoiceList.clear(); }

// Unlike RemoveAutoPlayVoice, clearing does not mark the dropped voices as played. The remaining
// entries keep their order.
void CVoiceMgr::ClearAutoPlayVoice(int32_t channel) {
  std::erase_if(autoPlayVoiceList, [channel](const VoiceData& entry) { return entry.channel == channel; });
}

}  // namespace VUSK::Game

VUSK_CLASS(VUSK::Game::VoiceRecordInfo, void) {
  type.constructor<>();
  type.field("channel", &Self::channel);
  type.field("Identify", &Self::Identify);
}

VUSK_CLASS(VUSK::Game::VoicePlayInfo, void) {
  type.constructor<>();
  type.field("voiceId", &Self::voiceId);
  type.field("voicePath", &Self::voicePath);
}

VUSK_CLASS(VUSK::Game::VoiceData, void) {
  type.constructor<>();
  type.field("voiceId", &Self::voiceId);
  type.field("timeSinceStartup", &Self::timeSinceStartup);
  type.field("channel", &Self::channel);
}

VUSK_CLASS(VUSK::Game::CVoiceMsg, reflect::Object) {
  type.constructor<>();
  type.static_field("PREFIX", &Self::PREFIX);
  type.field("VoiceId", &Self::VoiceId);
  type.field("Duration", &Self::Duration);
  type.field("Text", &Self::Text);
  type.field("ExtraText", &Self::ExtraText);
  type.property("DurationDisplayValue", &Self::get_DurationDisplayValue);
  type.method("QuickCheckVoiceMsg", &Self::QuickCheckVoiceMsg);
  type.method("Parse", &Self::Parse);
  type.method("isVoiceMsg", &Self::isVoiceMsg);
  type.method("Encapsulate", &Self::Encapsulate);
}

VUSK_CLASS(VUSK::Game::CVoiceMgr, reflect::Object) {
  type.static_property("Inst", &Self::get_Inst);
  type.static_field("voice2TextDict", &Self::voice2TextDict);
  type.static_field("voicePlayStateDict", &Self::voicePlayStateDict);
  type.static_field("autoPlayVoiceList", &Self::autoPlayVoiceList);
  type.method("IsVoice", &Self::IsVoice);
  type.method("QuickCheckVoiceMsg", &Self::QuickCheckVoiceMsg);
  type.method("Parse", &Self::Parse);
  type.method("Encapsulate", &Self::Encapsulate);
  type.method("UpdateVoiceMsg", &Self::UpdateVoiceMsg);
  type.method("AddVoiceText", &Self::AddVoiceText);
  type.method("GetVoiceText", &Self::GetVoiceText);
  type.method("SetAlreadyBeenPlayed", &Self::SetAlreadyBeenPlayed);
  type.method("AlreadyBeenPlayed", &Self::AlreadyBeenPlayed);
  type.method("AddAutoPlayVoice", &Self::AddAutoPlayVoice);
  type.method("RemoveAutoPlayVoice", &Self::RemoveAutoPlayVoice);
  // The casts choose between the two overloads, whose shared name alone would be ambiguous.
  type.method("ClearAutoPlayVoice", static_cast<void (*)()>(&Self::ClearAutoPlayVoice));
  type.method("ClearAutoPlayVoice", static_cast<void (*)(int32_t)>(&Self::ClearAutoPlayVoice));
  type.method("HasAutoPlayVoice", &Self::HasAutoPlayVoice);
  type.method("GetAutoPlayVoice", &Self::GetAutoPlayVoice);
}
