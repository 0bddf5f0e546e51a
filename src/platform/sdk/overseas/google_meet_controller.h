#pragma once
// The video-meeting co-play service's controller. A shell in this edition: it keeps its single instance
// and its event names, and does no work.
#include "platform/sdk/overseas/event_names.h"
#include "reflect/object.h"

// clang-format off
#define VUSK_GOOGLE_MEET_EVENTS(X) \
  X(KEY_EVENT) X(KEY_SUCCESS) X(KEY_EXTRA) X(Init) X(ConnectMeeting) X(LeaveMeeting) X(CoDoing) \
  X(MeetingEnded)
// clang-format on

class GoogleMeetController final : public reflect::Object {
 public:
  struct ConstantEvent {
    VUSK_GOOGLE_MEET_EVENTS(VUSK_EVENT_NAME)
  };

  static reflect::Ref<GoogleMeetController> Instance();
};
