#pragma once
// The overseas voice-channel service's controller. A shell in this edition: it keeps its single instance
// and its event names, and does no work.
#include "platform/sdk/overseas/event_names.h"
#include "reflect/object.h"

// clang-format off
#define VUSK_PRAX_VOICE_EVENTS(X) \
  X(KEY_EVENT) X(KEY_SUCCESS) X(KEY_EXTRA) X(Init) X(JoinChannel) X(LeaveChannel) X(UserJoined) \
  X(UserOffline) X(RemoteAudioVolumeIndic) X(ConnectionStateChanged) X(ConnectionLost)
// clang-format on

class PRAXVoiceController final : public reflect::Object {
 public:
  struct ConstantEvent {
    VUSK_PRAX_VOICE_EVENTS(VUSK_EVENT_NAME)
  };

  static reflect::Ref<PRAXVoiceController> Instance();
};
