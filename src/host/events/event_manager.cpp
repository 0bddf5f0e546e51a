/*
 * Keeps a list of listeners for each event type that has a declared signature, and delivers
 * broadcasts to them. On first use the signature map is spread into two tables indexed by enum
 * value; adding a listener checks its signature against them. While a type is being broadcast its
 * list stays unchanged: adds and removes go to a delay queue, a full removal sets a flag, and
 * EndBroadcast applies both. No lock guards this shared state.
 */
#include "host/events/event_manager.h"

#include <string>

#include "reflect/builder.h"

namespace {

using E = EnumEventType;
// Function types are compared exactly, so void(std::string) and void(const std::string&) differ: a
// listener for StartLoadScene must take its text by value.
template <class... A>
std::pair<const E, std::type_index> sig(E e) {
  return {e, typeid(void(A...))};
}

}  // namespace

// Types 7, 8 and 9 and TotalCount have no entry, so adding, removing or broadcasting them fails as
// unknown. A new event needs a line here as well as its enum value.
std::map<EnumEventType, std::type_index> EventManager::s_EventDefine = {
    sig<>(E::FPSLevelChanged),
    sig<>(E::RenderSceneInit),
    sig<std::string>(E::StartLoadScene),
    sig<>(E::RealTimeShadowEnabledChanged),
    sig<int32_t>(E::SceneRemainTimeUpdate),
    sig<int32_t, int32_t>(E::GamePlayRemainMonsterNumUpdate),
    sig<>(E::RenderSceneDestroy),
    sig<>(E::MainPlayerCreated),
    sig<>(E::LoadingSceneFinished),
    sig<>(E::UILoadingQueueFinish),
    sig<>(E::Disconnect),
    sig<std::string, std::string>(E::NewVoiceTextReady),
    sig<std::string>(E::OnVoicePlayStart),
    sig<std::string>(E::OnVoicePlayFinish),
    sig<>(E::OnVoiceRecordStart),
    sig<bool>(E::OnVoiceRecordFinish),
    sig<EnumRecordContext, std::string, std::string>(E::OnVoiceTranslateFinished),
    sig<float>(E::OnExtractABBProcess),
    sig<float>(E::OnCopyResourceProcess),
    sig<float>(E::OnPatchStartUpProcess),
    sig<float>(E::OnLaunchGameProcess),
    sig<float>(E::OnLoginProcess),
    sig<float>(E::OnPlatformAuthProcess),
    sig<float>(E::OnConnectGasProcess),
    sig<float>(E::OnLoadingSceneProces),
    sig<std::string>(E::OnLoadingTextChange),
};
std::vector<std::optional<std::type_index>> EventManager::s_EventType;
std::vector<std::unique_ptr<EventManager::Registry>> EventManager::s_EventRegistry;

void EventManager::Init() {
  // A filled table means the work is done, so entries put in s_EventDefine after the first
  // operation are not picked up.
  if (!s_EventType.empty()) return;
  // The map is ordered, so its last key is the largest: 29 gives 30 slots, with slot 0 unused.
  const auto size = static_cast<size_t>(s_EventDefine.rbegin()->first) + 1;
  s_EventType.resize(size);
  s_EventRegistry.resize(size);
  for (const auto& [type, signature] : s_EventDefine) {
    s_EventType[static_cast<size_t>(type)] = signature;
    s_EventRegistry[static_cast<size_t>(type)] = std::make_unique<Registry>();
  }
}

EventManager::Registry& EventManager::RegistryOf(EnumEventType type, const char* failure) {
  Init();
  // Signed, so that the range test catches a negative value. TotalCount, 30, fails that test too,
  // while 7 is in range and is caught by its null registry.
  const auto i = static_cast<int64_t>(type);
  if (i < 0 || i >= static_cast<int64_t>(s_EventRegistry.size()) || !s_EventRegistry[i])
    throw base::Failure(base::FailureKind::Argument, failure);
  return *s_EventRegistry[i];
}

void EventManager::AddListenerInternal(EnumEventType type, std::shared_ptr<Handler> handler) {
  Registry& r = RegistryOf(type, "CEventManager.AddListener got unknown event type");
  Add(r, type, std::move(handler));
}

void EventManager::Add(Registry& r, EnumEventType type, std::shared_ptr<Handler> handler) {
  // Checked before queuing, so that a wrong type throws at the caller who adds it and not later in
  // EndBroadcast.
  if (*s_EventType[static_cast<size_t>(type)] != handler->signature())
    throw base::Failure(base::FailureKind::Argument, "CEventManager.AddListener got wrong delegate type");
  if (r.isBroadcasting) {
    r.delay.push_back({std::move(handler), true});
    return;
  }
  // A second add of the same function and target is ignored, so one removal undoes both.
  for (const auto& h : r.handlers) {
    if (h->same(*handler)) return;
  }
  r.handlers.push_back(std::move(handler));
}

void EventManager::RemoveListenerInternal(EnumEventType type, const std::shared_ptr<Handler>& handler) {
  Registry& r = RegistryOf(type, "CEventManager.RemoveListener got unknown event type");
  if (r.isBroadcasting) {
    r.delay.push_back({handler, false});
    return;
  }
  Remove(r, *handler);
}

// A handler that is not listed, or has another signature, matches nothing and is ignored without
// error.
void EventManager::Remove(Registry& r, const Handler& handler) {
  for (auto it = r.handlers.begin(); it != r.handlers.end(); ++it) {
    if ((*it)->same(handler)) {
      r.handlers.erase(it);
      return;
    }
  }
}

void EventManager::RemoveAllListener(EnumEventType type) {
  Registry& r = RegistryOf(type, "CEventManager.RemoveListener got unknown event type");
  if (r.isBroadcasting) {
    // Clearing now would empty the list under the running loop, which indexes up to the count
    // taken at its start.
    r.needRelease = true;
  } else {
    r.handlers.clear();
  }
}

void EventManager::EndBroadcast(Registry& r, EnumEventType type) {
  // Must come first: Add would otherwise put each queued entry straight back into the queue.
  r.isBroadcasting = false;
  // Entries queued by a failing add are still applied in order; a wrong type was refused when queued.
  auto delay = std::move(r.delay);
  r.delay.clear();
  for (auto& d : delay) {
    if (d.isAdd) {
      Add(r, type, std::move(d.handler));
    } else {
      Remove(r, *d.handler);
    }
  }
  // Runs after the queue, so listeners added during this broadcast are dropped as well, even those
  // added after the RemoveAllListener call.
  if (r.needRelease) {
    r.handlers.clear();
    r.needRelease = false;
  }
}

VUSK_ENUM(EnumEventType) {
  // The names are indexed by value minus one, so their order must follow the enum: v = 10 takes
  // names[9], "RenderSceneDestroy".
  for (int v = 1; v <= 30; ++v) {
    static const char* const names[] = {"FPSLevelChanged",
                                        "RenderSceneInit",
                                        "StartLoadScene",
                                        "RealTimeShadowEnabledChanged",
                                        "SceneRemainTimeUpdate",
                                        "GamePlayRemainMonsterNumUpdate",
                                        "OnMainPlayerInGamePlayCopyInfoChange",
                                        "TrackToDoTask",
                                        "PlayerShakeDivece",
                                        "RenderSceneDestroy",
                                        "MainPlayerCreated",
                                        "LoadingSceneFinished",
                                        "UILoadingQueueFinish",
                                        "Disconnect",
                                        "NewVoiceTextReady",
                                        "OnVoicePlayStart",
                                        "OnVoicePlayFinish",
                                        "OnVoiceRecordStart",
                                        "OnVoiceRecordFinish",
                                        "OnVoiceTranslateFinished",
                                        "OnExtractABBProcess",
                                        "OnCopyResourceProcess",
                                        "OnPatchStartUpProcess",
                                        "OnLaunchGameProcess",
                                        "OnLoginProcess",
                                        "OnPlatformAuthProcess",
                                        "OnConnectGasProcess",
                                        "OnLoadingSceneProces",
                                        "OnLoadingTextChange",
                                        "TotalCount"};
    type.value(names[v - 1], static_cast<EnumEventType>(v));
  }
}

VUSK_ENUM(EnumRecordContext) {
  type.value("Undefined", EnumRecordContext::Undefined);
  type.value("Chat", EnumRecordContext::Chat);
  type.value("IM", EnumRecordContext::IM);
  type.value("LaBa", EnumRecordContext::LaBa);
  type.value("JingLing", EnumRecordContext::JingLing);
}
