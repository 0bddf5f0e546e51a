#pragma once
// Voice messages: what a recording is sent as, and the facts of one recording.
#include <cstdint>
#include <optional>
#include <string>

/// The facts of one recording: its chat channel and the stem of its upload key.
struct VoiceRecordInfo {
  using IsReflectedValue = void;
  int32_t channel = 0;
  std::string Identify;
};

class CVoiceMsg {
 public:
  /// The JSON text of {"voiceId", "duration", "text", "extra"}; a missing extra is "".
  static std::string Encapsulate(const std::string& voiceId, double duration, const std::string& text,
                                 const std::optional<std::string>& extra);
};
