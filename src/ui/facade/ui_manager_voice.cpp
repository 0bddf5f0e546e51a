// The facade's two voice roads: record, upload and hand the message to the chat scripts; and play
// from the voice cache or from object storage. The voice service answers through VoiceManager.
#include <algorithm>
#include <filesystem>

#include "host/analytics/event_post_manager.h"
#include "host/logging/d.h"
#include "host/utilities/utilities.h"
#include "net/http_helper.h"
#include "platform/amazon_s3_manager.h"
#include "platform/sound/new_sound_manager.h"
#include "platform/voice/voice_manager.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager.h"

namespace VUSK::UI {

namespace {

using Network = VUSK::Engine::Network::HTTPHelper;
using VUSK::Game::CVoiceMgr;
using VUSK::Game::OptionalText;
using VUSK::Game::VoicePlayInfo;
using VUSK::Game::VoiceRecordInfo;

// Arrives in place of a normal report, from both the success and the failure callback. Either
// handler then ends quietly, with no message and no finish event.
constexpr const char* kNoSaveFile = "noSaveFileCondition";
// Compared with the duration as the voice service reports it; a recording of exactly this length
// is still uploaded.
constexpr double kShortestRecording = 1.0;

// Recording and playing share this one flag, so every way out of either road has to clear it.
// Without a sound manager nothing happens.
void set_speaking(bool on) {
  if (auto sound = RoviraDezeri::Engine::NewSoundManager::get_Inst()) sound->set_IsRecordingOrSpeaking(on);
}

/// Voice ids come from other players' texts: only a plain file name may name a file of the cache.
bool is_plain_file_name(const std::string& id) {
  if (id.empty() || id == "." || id == "..") return false;
  // Separators, the colon and control characters are refused, so "v12" passes and "../v12" does
  // not. The parameter is unsigned on purpose: as a signed char the bytes of non-ASCII letters
  // could be negative and would fail the test against 0x20.
  return std::none_of(id.begin(), id.end(), [](unsigned char c) {
    return c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7f;
  });
}

// Counts the bytes that do not continue a UTF-8 character, which gives characters and not bytes:
// "é" is C3 A9, of which only C3 counts, so the result is 1.
size_t characters(const std::string& text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

void post_corrupt_record(const char* type, const std::string& arg) {
  EventPostManager& events = EventPostManager::Inst();
  // A reference to the dictionary the event manager hands out, so the entries are written straight
  // into it and not into a copy.
  EventPostManager::Body& body = events.GetCacheDict();
  body["type"] = reflect::Value(type);
  body["arg"] = reflect::Value(arg);
  // The length goes along in characters, not in bytes.
  body["strLength"] = reflect::Value(static_cast<int64_t>(characters(arg)));
  events.RequestWriteClientPlayerEventForHosk("client_app_voice_record_corrupt", body);
}

// Splits at the separator and leaves out empty pieces, so doubled, leading and trailing separators
// do not matter.
std::vector<std::string> non_empty_pieces(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start <= text.size()) {
    // When no separator is left, find returns npos and min turns that into the end of the text.
    // For "a,,b" the pieces end at 1, 2 and 4; the middle one is empty and skipped, and start = 5
    // ends the loop.
    const size_t end = std::min(text.find(separator, start), text.size());
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

/// The recording's path and duration text of a success report of more than two pieces: the path
/// may hold commas, so the duration is what follows the last one.
std::pair<std::string, std::string> split_at_last_comma(std::string arg) {
  while (!arg.empty() && arg.back() == ',') arg.pop_back();
  // The caller saw at least three non-empty pieces, so a comma remains after the trimming.
  // "/a,b.amr,3.5," loses its last comma and splits into "/a,b.amr" and "3.5".
  const size_t comma = arg.rfind(',');
  std::string path = arg.substr(0, comma);
  while (!path.empty() && path.back() == ',') path.pop_back();
  return {path, arg.substr(comma + 1)};
}

}  // namespace

// ---- the record road ----

void UIManager::StartRecord(const VoiceRecordInfo& recordInfo) {
  VUSK_HOTFIX_STATIC(&UIManager::StartRecord, recordInfo);
  set_speaking(true);
  // Kept until the recording is reported, because OnRecordSuccess uploads with it. A new start
  // replaces it.
  if (instance) instance->recordInfo = recordInfo;
  EventManager::Broadcast(EnumEventType::OnVoiceRecordStart);
  // Any recording still running is dropped before the new one begins, so the order of these two
  // calls matters.
  VoiceManager::CancelRecord();
  VoiceManager::StartRecord();
}

void UIManager::StopRecord(bool cancel) {
  VUSK_HOTFIX_STATIC(&UIManager::StopRecord, cancel);
  // Cancelling gives the recording up, while stopping ends it normally; the outcome then comes
  // back through the callbacks OnRecordSuccess and OnRecordFailed.
  if (cancel) {
    VoiceManager::CancelRecord();
  } else {
    VoiceManager::StopRecord();
  }
  set_speaking(false);
}

void UIManager::OnRecordSuccess(std::string arg) {
  VUSK_HOTFIX(&UIManager::OnRecordSuccess, arg);
  // Cleared before anything else, so none of the early returns below can leave the flag on.
  set_speaking(false);
  const bool noFile = arg == kNoSaveFile;
  D::LogWarning(std::string("[OnRecordSuccess] ") + (noFile ? "True" : "False") + " arg=" + arg);
  if (noFile) return;
  EventManager::Broadcast(EnumEventType::OnVoiceRecordFinish, true);

  const auto pieces = non_empty_pieces(arg, ',');
  // The report should be "path,duration". With fewer than two pieces it is posted and dropped;
  // with more it is posted too, but the handler goes on, since commas in the path can explain the
  // extra pieces.
  if (pieces.size() != 2) {
    D::LogError("Voice Record Callback Params Error!");
    post_corrupt_record("bad_length", arg);
    if (pieces.size() < 2) return;
  }
  const auto [path, durationText] =
      pieces.size() == 2 ? std::pair{pieces[0], pieces[1]} : split_at_last_comma(arg);
  double duration = 0;
  if (!Utilities::SafeTryParseDouble(durationText, duration)) {
    post_corrupt_record("parse_error", arg);
    // An unreadable duration counts as 0 and so takes the too-short branch: the user gets the
    // message and the file is deleted, not uploaded.
    duration = 0;
  }
  if (duration < kShortestRecording) {
    ShowSimpleMessage("RECORDING_TIME_TOO_SHORT");
    std::error_code ignored;
    // The error_code form does not raise, so a file that is already gone is no problem.
    std::filesystem::remove(path, ignored);
    return;
  }
  Network::UploadVoice(path, recordInfo, duration);
}

void UIManager::OnRecordFailed(std::string arg) {
  VUSK_HOTFIX(&UIManager::OnRecordFailed, arg);
  set_speaking(false);
  if (arg == kNoSaveFile) return;
  ShowSimpleMessage("RECORDDING_FAILED");
  EventManager::Broadcast(EnumEventType::OnVoiceRecordFinish, false);
}

void UIManager::OnUpdateRecordPermission(std::string arg) {
  VUSK_HOTFIX(&UIManager::OnUpdateRecordPermission, arg);
  // The argument is not used: the script callback gets the permission as VoiceManager holds it at
  // this moment.
  facade::call(m_UpdateRecordPermission, VoiceManager::m_bRecordPermitted);
}

void UIManager::ShowSimpleMessage(const std::string& msgName) {
  VUSK_HOTFIX(&UIManager::ShowSimpleMessage, msgName);
  // Passes on a message key such as "RECORDING_TIME_TOO_SHORT"; the callback is left to turn it
  // into what the player sees.
  facade::call(m_ShowSimpleMessage, msgName);
}

// ---- the play road ----

void UIManager::PlayVoice(const OptionalText& voiceId) {
  // The cast picks one of the two PlayVoice overloads, whose bare name would be ambiguous here.
  VUSK_HOTFIX_STATIC(static_cast<void (*)(const OptionalText&)>(&UIManager::PlayVoice), voiceId);
  if (!voiceId || voiceId->empty()) return;
  PlayVoice(VoicePlayInfo{voiceId, std::nullopt});
}

void UIManager::PlayVoice(const VoicePlayInfo& playInfo) {
  VUSK_HOTFIX_STATIC(static_cast<void (*)(const VoicePlayInfo&)>(&UIManager::PlayVoice), playInfo);
  if (!instance) return;
  UIManager& self = *instance;
  const std::string voiceId = playInfo.voiceId.value_or("");
  if (!is_plain_file_name(voiceId)) {
    D::LogWarning("[PlayVoice] not a voice id: " + voiceId);
    // Goes through the failure path of a download, which clears the state only if this id is the
    // current one. Another voice that is playing goes on undisturbed.
    return OnVoiceDownloaded(voiceId, false, "");
  }
  const std::string localPath = Network::VOICE_CACHE_DIR() + voiceId;
  // Asking again for the current voice switches it off. This also works while it is still
  // downloading: OnPlayCompletion clears playInfo, so the late answer is no longer current and
  // plays nothing.
  if (self.playInfo.voiceId == voiceId) {
    StopPlay();
    self.OnPlayCompletion(localPath);
    return;
  }
  // Set before the file is looked for, because the answers to downloads and plays are compared
  // with it. It stays until the voice ends or fails, or another takes its place.
  self.playInfo = playInfo;
  set_speaking(true);
  std::error_code ignored;
  if (std::filesystem::is_regular_file(localPath, ignored)) {
    CVoiceMgr::get_Inst()->SetAlreadyBeenPlayed(voiceId);
    EventManager::Broadcast(EnumEventType::OnVoicePlayStart, voiceId);
    VoiceManager::Play(localPath);
    return;
  }
  AmazonS3Manager* storage = AmazonS3Manager::Instance();
  // Treated as a failed download, so that the play info and the speaking flag set above are
  // cleared again.
  if (!storage) return OnVoiceDownloaded(voiceId, false, "");
  storage->GetVoice(voiceId, Network::CACHE_DIR(),
                    AmazonS3Manager::GetCallback::from([voiceId](bool success, std::string localPath) {
                      OnVoiceDownloaded(voiceId, success, localPath);
                    }));
}

void UIManager::OnVoiceDownloaded(const std::string& voiceId, bool success, const std::string& localPath) {
  VUSK_HOTFIX_STATIC(&UIManager::OnVoiceDownloaded, voiceId, success, localPath);
  if (!instance) return;
  UIManager& self = *instance;
  const bool current = self.playInfo.voiceId == voiceId;
  if (!success || !is_plain_file_name(voiceId)) {
    // A failure of a voice that has been replaced meanwhile must not clear the state of the one
    // now current.
    if (!current) return;
    self.playInfo = {};
    set_speaking(false);
    return;
  }
  // An answer for another voice, or for a voice no longer asked for, plays nothing.
  if (!current || !localPath.ends_with(voiceId)) return;
  CVoiceMgr::get_Inst()->SetAlreadyBeenPlayed(voiceId);
  EventManager::Broadcast(EnumEventType::OnVoicePlayStart, voiceId);
  // The path is built from the checked id; the reported path only had to end with that id.
  VoiceManager::Play(Network::VOICE_CACHE_DIR() + voiceId);
}

void UIManager::StopPlay() {
  VUSK_HOTFIX_STATIC(&UIManager::StopPlay);
  VoiceManager::StopPlay();
}

void UIManager::OnPlayCompletion(std::string arg) {
  VUSK_HOTFIX(&UIManager::OnPlayCompletion, arg);
  // Accepts a full path or a bare id: both "/cache/v12" and "v12" give "v12". Either kind of slash
  // separates.
  const size_t separator = arg.find_last_of("/\\");
  const std::string voiceId = separator == std::string::npos ? arg : arg.substr(separator + 1);
  // Sent for whichever voice ended, current or not, so listeners have to look at the id.
  EventManager::Broadcast(EnumEventType::OnVoicePlayFinish, voiceId);
  CVoiceMgr::RemoveAutoPlayVoice(voiceId);
  // Another voice may have started since: its play and flag stay.
  if (playInfo.voiceId != voiceId) return;
  playInfo = {};
  set_speaking(false);
}

void UIManager::OnPlayError(std::string arg) {
  VUSK_HOTFIX(&UIManager::OnPlayError, arg);
  D::LogError("play error:" + arg);
  // An error ends the play like a normal finish, which sends the finish event and releases the
  // flag. The argument is read as a path or id in the same way.
  OnPlayCompletion(arg);
}

void UIManager::OnPlayInterrupt(std::string arg) {
  VUSK_HOTFIX(&UIManager::OnPlayInterrupt, arg);
  OnPlayCompletion(arg);
}

// ---- listening ----

void UIManager::ListenToVoiceService(bool listen) {
  using Listener = VoiceManager::Listener;
  // The listeners are built anew on each call, so removal depends on the same object and method
  // being recognised, not on a kept Listener. Adding and removing go through this one table, which
  // keeps the two in step.
  const std::pair<VoiceManager::Combined*, Listener> listeners[] = {
      {&VoiceManager::onRecordSuccess, Listener(this, &UIManager::OnRecordSuccess)},
      {&VoiceManager::onRecordFailed, Listener(this, &UIManager::OnRecordFailed)},
      {&VoiceManager::onPlayError, Listener(this, &UIManager::OnPlayError)},
      {&VoiceManager::onPlayCompletion, Listener(this, &UIManager::OnPlayCompletion)},
      {&VoiceManager::onPlayInterrupt, Listener(this, &UIManager::OnPlayInterrupt)},
      {&VoiceManager::onUpdateRecordPermission, Listener(this, &UIManager::OnUpdateRecordPermission)},
  };
  for (const auto& [combined, listener] : listeners) {
    if (listen) {
      combined->add(listener);
    } else {
      combined->remove(listener);
    }
  }
}

void UIManager::describe_voice(reflect::TypeBuilder<UIManager>& type) {
  type.method("StartRecord", &UIManager::StartRecord);
  type.method("StopRecord", &UIManager::StopRecord);
  // Both overloads are registered under the same name, one for a bare id and one for full play
  // info.
  type.method("PlayVoice", static_cast<void (*)(const OptionalText&)>(&UIManager::PlayVoice));
  type.method("PlayVoice", static_cast<void (*)(const VoicePlayInfo&)>(&UIManager::PlayVoice));
  type.method("ShowSimpleMessage", &UIManager::ShowSimpleMessage);
  type.method("StopPlay", &UIManager::StopPlay).hidden();
  type.method("OnRecordSuccess", &UIManager::OnRecordSuccess).hidden();
  type.method("OnRecordFailed", &UIManager::OnRecordFailed).hidden();
  type.method("OnPlayError", &UIManager::OnPlayError).hidden();
  type.method("OnPlayCompletion", &UIManager::OnPlayCompletion).hidden();
  type.method("OnPlayInterrupt", &UIManager::OnPlayInterrupt).hidden();
  type.method("OnUpdateRecordPermission", &UIManager::OnUpdateRecordPermission).hidden();
  type.method("OnVoiceDownloaded", &UIManager::OnVoiceDownloaded).hidden();
}

}  // namespace VUSK::UI
