#pragma once
// Voice messages. A recording travels as an ordinary chat text: "voice://" followed at once by a
// JSON object naming the stored recording and its length. CVoiceMsg reads and writes that text;
// CVoiceMgr keeps which voices were played, the queue of voices waiting for automatic play and the
// transcripts. Main thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "reflect/object.h"

namespace VUSK::Game {

using OptionalText = std::optional<std::string>;

/// The facts of one recording: its chat channel and the stem of its upload key.
struct VoiceRecordInfo {
  using IsReflectedValue = void;
  int32_t channel = 0;
  std::string Identify;
  friend bool operator==(const VoiceRecordInfo&, const VoiceRecordInfo&) = default;
};

/// The voice being played; both none when nothing plays. The path is carried along, never read.
struct VoicePlayInfo {
  using IsReflectedValue = void;
  OptionalText voiceId;
  OptionalText voicePath;
  friend bool operator==(const VoicePlayInfo&, const VoicePlayInfo&) = default;
};

class CVoiceMsg : public reflect::Object {
 public:
  static inline const std::string PREFIX = "voice://";
  /// Shown durations stop here.
  static constexpr float kLongestShownSeconds = 30;

  /// A member of the wrong JSON kind reads as none.
  OptionalText VoiceId;
  double Duration = 0;
  OptionalText Text;
  OptionalText ExtraText;

  /// The ceiling of the smaller of the duration and 30 s, in 32-bit float.
  int32_t get_DurationDisplayValue() const;

  /// Not empty and begins with the prefix (case-sensitive).
  static bool QuickCheckVoiceMsg(const OptionalText& msg);
  /// None for a text without the prefix, anything but a JSON object after it, a missing voiceId,
  /// duration or text, or a duration that is neither a number, a text holding one, nor null.
  static reflect::Ref<CVoiceMsg> Parse(const OptionalText& msg);
  static bool isVoiceMsg(const OptionalText& msg);
  /// The JSON object alone, members voiceId, duration, text, extra in that order; a missing extra
  /// is written empty.
  static std::string Encapsulate(const OptionalText& voiceId, double duration, const OptionalText& text,
                                 const OptionalText& extra);
};

/// A voice waiting for automatic play.
struct VoiceData {
  using IsReflectedValue = void;
  std::string voiceId;
  float timeSinceStartup = 0;  ///< seconds since the application started
  int32_t channel = 0;
  friend bool operator==(const VoiceData&, const VoiceData&) = default;
};

/// Its state lives for the process; only the clear operations shrink it.
class CVoiceMgr : public reflect::Object {
 public:
  static reflect::Ref<CVoiceMgr> get_Inst();

  static inline std::map<std::string, std::string> voice2TextDict;
  static inline std::map<std::string, bool> voicePlayStateDict;
  /// Ascending by time; equal times in the order of arrival.
  static inline std::vector<VoiceData> autoPlayVoiceList;

  bool IsVoice(const OptionalText& msg);
  bool QuickCheckVoiceMsg(const OptionalText& msg);
  reflect::Ref<CVoiceMsg> Parse(const OptionalText& msg);
  OptionalText Encapsulate(const reflect::Ref<CVoiceMsg>& message);
  /// The later copy of a message may replace an earlier copy that has no transcript yet.
  OptionalText UpdateVoiceMsg(const OptionalText& originVoiceMsg, const OptionalText& newVoiceMsg);
  /// The first transcript of a voice wins and raises NewVoiceTextReady; later ones are dropped.
  void AddVoiceText(const std::string& voiceId, const std::string& text);
  std::string GetVoiceText(const std::string& voiceId);
  void SetAlreadyBeenPlayed(const std::string& voiceId);
  bool AlreadyBeenPlayed(const std::string& voiceId);

  static void AddAutoPlayVoice(const std::string& voiceId, float timeSinceStartup, int32_t channel);
  /// Drops the first entry of this voice and every older one, marking each played.
  static void RemoveAutoPlayVoice(const std::string& voiceId);
  static void ClearAutoPlayVoice();
  static void ClearAutoPlayVoice(int32_t channel);
  /// The queue is kept but never played from by the client itself.
  static bool HasAutoPlayVoice() { return false; }
  static std::string GetAutoPlayVoice() { return ""; }
};

}  // namespace VUSK::Game
