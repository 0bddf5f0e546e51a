/*
 * Builds the JSON text for a recording from its arguments alone, keeping no state, and registers
 * that operation and the recording's facts for reflection.
 */
#include "platform/voice_msg.h"

#include <nlohmann/json.hpp>

#include "base/json.h"
#include "reflect/builder.h"

std::string CVoiceMsg::Encapsulate(const std::string& voiceId, double duration, const std::string& text,
                                   const std::optional<std::string>& extra) {
  // A none extra is written as "", so the member is present in the text either way.
  const base::Json message = {
      {"voiceId", voiceId}, {"duration", duration}, {"text", text}, {"extra", extra.value_or("")}};
  return base::dump_json(message);
}

VUSK_CLASS(VoiceRecordInfo, void) {
  type.constructor<>();
  type.field("channel", &Self::channel);
  type.field("Identify", &Self::Identify);
}

VUSK_CLASS(CVoiceMsg, void) { type.method("Encapsulate", &CVoiceMsg::Encapsulate); }
