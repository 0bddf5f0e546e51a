// The event bus: fixed signatures, changes during a broadcast, failing listeners; and the bus keyed
// by event class.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "host/events/event_manager.h"
#include "host/events/events.h"

namespace {

// The bus is shared by the whole process, so the constructor empties the event types that these
// tests broadcast. Listeners left by an earlier test would otherwise add calls or touch a fixture
// that is gone.
struct EventBus : ::testing::Test {
  std::vector<std::string> calls;
  std::vector<engine::LogEntry> logged;
  engine::Log::Handler previous = engine::Log::handler();
  EventBus() {
    engine::Log::set_handler([this](const engine::LogEntry& e) { logged.push_back(e); });
    for (auto t : {EnumEventType::Disconnect, EnumEventType::OnLoginProcess, EnumEventType::StartLoadScene})
      EventManager::RemoveAllListener(t);
  }
  ~EventBus() override { engine::Log::set_handler(previous); }
  // The text is captured by value so that the delegate can outlive this call; `calls` is reached
  // through the fixture, which must therefore outlive the delegate's use.
  reflect::Delegate<void()> note(std::string text) {
    return reflect::Delegate<void()>::from([this, text] { calls.push_back(text); });
  }
  // Returns the message of a base::Failure, or an empty text when nothing was thrown, so comparing
  // with a message also proves that the call failed. Other exception types pass through.
  std::string failure(const std::function<void()>& f) {
    try {
      f();
    } catch (const base::Failure& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(EventBus, DuplicatesCollapseAndArgumentsArriveInOrder) {
  auto a = note("a");
  EventManager::AddListener(EnumEventType::Disconnect, a);
  // The same delegate added twice is held once, so the broadcast gives one "a" and a single
  // removal is enough.
  EventManager::AddListener(EnumEventType::Disconnect, a);
  EventManager::Broadcast(EnumEventType::Disconnect);
  EXPECT_EQ(calls, std::vector<std::string>{"a"});

  float seen = 0;
  EventManager::AddListener<float>(EnumEventType::OnLoginProcess,
                                   reflect::Delegate<void(float)>::from([&](float f) { seen = f; }));
  EventManager::Broadcast<float>(EnumEventType::OnLoginProcess, 0.25f);
  EXPECT_EQ(seen, 0.25f);
  EventManager::RemoveListener(EnumEventType::Disconnect, a);
  EventManager::Broadcast(EnumEventType::Disconnect);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(EventBus, UnknownTypesAndWrongSignaturesAreRefused) {
  // These numbers, zero and a negative one included, have no signature registered, and the cast
  // lets them reach the check.
  for (int v : {7, 8, 9, 30, 0, -1})
    EXPECT_EQ(failure([&] { EventManager::AddListener(static_cast<EnumEventType>(v), note("x")); }),
              "CEventManager.AddListener got unknown event type")
        << v;
  // FPSLevelChanged is known but takes no argument, so it gets past the type check and fails on
  // the signature instead.
  EXPECT_EQ(failure([&] {
              EventManager::AddListener<std::string>(
                  EnumEventType::FPSLevelChanged,
                  reflect::Delegate<void(std::string)>::from([](std::string) {}));
            }),
            "CEventManager.AddListener got wrong delegate type");
  // RemoveAllListener reports its failure under the name RemoveListener, and the comparison
  // expects that text.
  EXPECT_EQ(failure([] { EventManager::RemoveAllListener(EnumEventType::TrackToDoTask); }),
            "CEventManager.RemoveListener got unknown event type");
  EXPECT_EQ(failure([] { EventManager::Broadcast(EnumEventType::TotalCount); }),
            "CEventManager.Broadcast got unknown event type");
}

TEST_F(EventBus, ChangesDuringABroadcastApplyAfterIt) {
  auto late = note("late");
  auto second = note("second");
  // Declared before it is assigned because the lambda names the delegate itself in order to remove
  // it.
  reflect::Delegate<void()> first;
  first = reflect::Delegate<void()>::from([&] {
    calls.push_back("first");
    EventManager::RemoveListener(EnumEventType::Disconnect, first);
    EventManager::RemoveListener(EnumEventType::Disconnect, second);
    EventManager::AddListener(EnumEventType::Disconnect, late);
  });
  EventManager::AddListener(EnumEventType::Disconnect, first);
  EventManager::AddListener(EnumEventType::Disconnect, second);
  EventManager::Broadcast(EnumEventType::Disconnect);
  // `second` was removed by `first` before its turn and still runs, while `late` has to wait: the
  // running broadcast works through the listeners it started with. The next one calls `late`
  // alone.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  EventManager::Broadcast(EnumEventType::Disconnect);
  EXPECT_EQ(calls, std::vector<std::string>{"late"});

  // Clearing during a broadcast also drops what was added during it.
  EventManager::AddListener(EnumEventType::Disconnect, reflect::Delegate<void()>::from([&] {
                              EventManager::AddListener(EnumEventType::Disconnect, note("added"));
                              // The changes keep their order: the add comes first and the clearing
                              // after it, so "added" is dropped together with `late` and this
                              // listener itself.
                              EventManager::RemoveAllListener(EnumEventType::Disconnect);
                            }));
  EventManager::Broadcast(EnumEventType::Disconnect);
  // `late` was still registered in the broadcast above, so its call is wiped before checking that
  // the next one reaches nobody.
  calls.clear();
  EventManager::Broadcast(EnumEventType::Disconnect);
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventBus, FailingAndRecursiveListenersAreLoggedAndTheOthersRun) {
  EventManager::AddListener(EnumEventType::Disconnect,
                            reflect::Delegate<void()>::from([] { throw base::Failure("listener broke"); }));
  EventManager::AddListener(EnumEventType::Disconnect, reflect::Delegate<void()>::from([] {
                              // A broadcast of a type from within its own broadcast is refused and
                              // ends up in the log. Letting it run would call this listener again
                              // without end.
                              EventManager::Broadcast(EnumEventType::Disconnect);
                            }));
  EventManager::AddListener(EnumEventType::Disconnect, note("after"));
  EventManager::Broadcast(EnumEventType::Disconnect);
  EXPECT_EQ(calls, std::vector<std::string>{"after"});
  // The two messages follow the order of registration, and the third listener runs in spite of
  // both.
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(logged[0].text, "listener broke");
  EXPECT_EQ(logged[1].text, "CEventManager.Broadcast recursive broadcast is now allowed");

  // Arguments that do not fit the listeners fail at each listener, not at the caller.
  logged.clear();
  EventManager::AddListener<std::string>(EnumEventType::StartLoadScene,
                                         reflect::Delegate<void(std::string)>::from([](std::string) {}));
  // The listener takes a string and the broadcast sends an int. The mismatch becomes one log entry
  // for the one listener, and the call itself returns normally.
  EventManager::Broadcast<int>(EnumEventType::StartLoadScene, 3);
  EXPECT_EQ(logged.size(), 1u);
}

struct Loaded : GameEvent {
  int value = 0;
};
struct LoadedLater : Loaded {};

TEST_F(EventBus, TheClassKeyedBusCallsOnceByNamedClassAndPassesFailuresOn) {
  int base_calls = 0, derived_calls = 0;
  // The handler adds the event's value instead of counting calls. With a value of 1, a listener
  // held twice would give 2.
  auto on_base = Events::MakeHandler<Loaded>([&](Loaded& e) { base_calls += e.value; });
  auto on_derived = Events::MakeHandler<LoadedLater>([&](LoadedLater&) { ++derived_calls; });
  auto& bus = Events::Instance();
  bus.AddListener<Loaded>(on_base);
  bus.AddListener<Loaded>(on_base);
  bus.AddListener<LoadedLater>(on_derived);
  LoadedLater e;
  e.value = 1;
  // The bus picks listeners by the class named in the call, not by the object's real class. The
  // object is a LoadedLater, yet the listeners registered under LoadedLater stay quiet.
  bus.Raise<Loaded>(e);
  EXPECT_EQ(base_calls, 1);
  EXPECT_EQ(derived_calls, 0);
  bus.RemoveListener<Loaded>(on_base);
  bus.Raise<Loaded>(e);
  EXPECT_EQ(base_calls, 1);

  auto broken = Events::MakeHandler<LoadedLater>([](LoadedLater&) { throw base::Failure("no"); });
  // Removed and added again so that it stands behind `broken`. The exception leaves Raise before
  // the loop gets to it, unlike on the other bus, where the remaining listeners still run.
  bus.RemoveListener<LoadedLater>(on_derived);
  bus.AddListener<LoadedLater>(broken);
  bus.AddListener<LoadedLater>(on_derived);
  EXPECT_THROW(bus.Raise<LoadedLater>(e), base::Failure);
  EXPECT_EQ(derived_calls, 0);
  // The bus outlives the test and the handlers refer to its local variables, so both are taken
  // off.
  bus.RemoveListener<LoadedLater>(broken);
  bus.RemoveListener<LoadedLater>(on_derived);
}

}  // namespace
