#pragma once
// The in-process event bus: one fixed callback signature per event type. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

#include "host/logging/d.h"
#include "reflect/delegate.h"

enum class EnumEventType : int32_t {
  FPSLevelChanged = 1,
  RenderSceneInit = 2,
  StartLoadScene = 3,
  RealTimeShadowEnabledChanged = 4,
  SceneRemainTimeUpdate = 5,
  GamePlayRemainMonsterNumUpdate = 6,
  OnMainPlayerInGamePlayCopyInfoChange = 7,
  TrackToDoTask = 8,
  PlayerShakeDivece = 9,
  RenderSceneDestroy = 10,
  MainPlayerCreated = 11,
  LoadingSceneFinished = 12,
  UILoadingQueueFinish = 13,
  Disconnect = 14,
  NewVoiceTextReady = 15,
  OnVoicePlayStart = 16,
  OnVoicePlayFinish = 17,
  OnVoiceRecordStart = 18,
  OnVoiceRecordFinish = 19,
  OnVoiceTranslateFinished = 20,
  OnExtractABBProcess = 21,
  OnCopyResourceProcess = 22,
  OnPatchStartUpProcess = 23,
  OnLaunchGameProcess = 24,
  OnLoginProcess = 25,
  OnPlatformAuthProcess = 26,
  OnConnectGasProcess = 27,
  OnLoadingSceneProces = 28,
  OnLoadingTextChange = 29,
  TotalCount = 30,
};

/// The voice subsystem's record contexts, carried by OnVoiceTranslateFinished.
enum class EnumRecordContext : int32_t { Undefined = 0, Chat = 1, IM = 2, LaBa = 3, JingLing = 4 };

/// Adding or removing a listener while its event is being broadcast takes effect when that
/// broadcast ends. A failing listener is logged and the others still run.
class EventManager {
 public:
  /// A listener of any signature, compared by (function, target).
  class Handler {
   public:
    virtual ~Handler() = default;
    virtual std::type_index signature() const = 0;
    virtual bool same(const Handler& other) const = 0;
  };
  template <class... A>
  class TypedHandler final : public Handler {
   public:
    explicit TypedHandler(reflect::Delegate<void(A...)> d) : delegate(std::move(d)) {}
    std::type_index signature() const override { return typeid(void(A...)); }
    bool same(const Handler& other) const override {
      auto* o = dynamic_cast<const TypedHandler*>(&other);
      return o && o->delegate == delegate;
    }
    reflect::Delegate<void(A...)> delegate;
  };

  struct DelayInfo {
    std::shared_ptr<Handler> handler;
    bool isAdd = false;
  };
  struct Registry {
    std::vector<std::shared_ptr<Handler>> handlers;
    std::vector<DelayInfo> delay;
    bool needRelease = false;
    bool isBroadcasting = false;
  };

  template <class... A>
  static void AddListener(EnumEventType type, reflect::Delegate<void(A...)> handler) {
    AddListenerInternal(type, std::make_shared<TypedHandler<A...>>(std::move(handler)));
  }
  template <class... A>
  static void RemoveListener(EnumEventType type, reflect::Delegate<void(A...)> handler) {
    RemoveListenerInternal(type, std::make_shared<TypedHandler<A...>>(std::move(handler)));
  }
  static void RemoveAllListener(EnumEventType type);

  /// Arguments reach each listener in order. A listener whose signature differs fails, and is logged.
  template <class... A>
  static void Broadcast(EnumEventType type, A... args) {
    BroadcastInternal(type, [&](Handler& h) {
      auto* typed = dynamic_cast<TypedHandler<A...>*>(&h);
      if (!typed)
        throw base::Failure(base::FailureKind::InvalidOperation, "CEventManager.Broadcast wrong arguments");
      typed->delegate(args...);
    });
  }

  /// Builds the tables; every operation calls it first.
  static void Init();

  static std::map<EnumEventType, std::type_index> s_EventDefine;
  static std::vector<std::optional<std::type_index>> s_EventType;
  static std::vector<std::unique_ptr<Registry>> s_EventRegistry;

 private:
  static void AddListenerInternal(EnumEventType type, std::shared_ptr<Handler> handler);
  static void RemoveListenerInternal(EnumEventType type, const std::shared_ptr<Handler>& handler);
  static void Add(Registry& registry, EnumEventType type, std::shared_ptr<Handler> handler);
  static void Remove(Registry& registry, const Handler& handler);
  static Registry& RegistryOf(EnumEventType type, const char* failure);
  template <class Call>
  static void BroadcastInternal(EnumEventType type, const Call& call) {
    Registry& r = RegistryOf(type, "CEventManager.Broadcast got unknown event type");
    if (r.isBroadcasting)
      throw base::Failure(base::FailureKind::InvalidOperation,
                          "CEventManager.Broadcast recursive broadcast is now allowed");
    r.isBroadcasting = true;
    const size_t n = r.handlers.size();
    for (size_t i = 0; i < n; ++i) {
      std::shared_ptr<Handler> h = r.handlers[i];  // kept alive while it runs
      try {
        call(*h);
      } catch (const std::exception& e) {
        D::LogException(e);
      }
    }
    EndBroadcast(r, type);
  }
  static void EndBroadcast(Registry& registry, EnumEventType type);
};
