// A script's float broadcast on the event bus: it reaches the event's listeners with its value, and a
// broadcast of an event already being broadcast is logged without raising into the script.
#include "facade_fixture.h"
#include "host/events/event_manager.h"

namespace facade_test {
namespace {

struct Broadcast : Facade {
  std::vector<float> heard;
  void OnProgress(float value) {
    heard.push_back(value);
    // A listener that broadcasts the same event again: refused, logged, and the first goes on.
    if (heard.size() == 1) run("UI.EventBroadCast(28, 2)");
  }
  reflect::Delegate<void(float)> listener{this, &Broadcast::OnProgress};

  Broadcast() {
    start();
    use_notes();
    EventManager::AddListener(EnumEventType::OnLoadingSceneProces, listener);
  }
  ~Broadcast() override { EventManager::RemoveListener(EnumEventType::OnLoadingSceneProces, listener); }
};

TEST_F(Broadcast, AFloatEventReachesItsListenersAndARecursiveOneIsOnlyLogged) {
  const auto result = run("return pcall(UI.EventBroadCast, 28, 0.5)");
  EXPECT_TRUE(result.at(0).as_bool());
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], 0.5f);
  EXPECT_EQ(logged("recursive broadcast"), 1u);
  // The bus is free again afterwards.
  run("UI.EventBroadCast(28, 1)");
  EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
}  // namespace facade_test
