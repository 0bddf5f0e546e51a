#pragma once
// How the launch steps report: an event sets the crash reporter's stage tag and is written as an
// analytics event; a trace marks a step's begin or end.
#include <string>

#include "host/analytics/event_post_manager.h"
#include "host/timing/time_watcher.h"
#include "platform/sdk/overseas/prax_sdk_controller.h"

namespace VUSK::Engine::launch_events {

inline void post(const std::string& name, EventPostManager::Body& body) {
  PRAXSDKController::SetSentryTag(name);
  EventPostManager::Inst().RequestWriteClientPlayerEventForHosk(name, body);
}

/// The shared body, freshly cleared: fill it and post it at once.
inline EventPostManager::Body& fresh_body() { return EventPostManager::Inst().GetCacheDict(); }

/// With the shared body, freshly cleared.
inline void post(const std::string& name) { post(name, fresh_body()); }

inline void trace(const std::string& name) { TimeTracker::Instance()->TraceEvent(name); }

}  // namespace VUSK::Engine::launch_events
