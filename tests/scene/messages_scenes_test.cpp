/*
 * Checks messages sent by name, messages queued from another thread, scene unloading, and what
 * remains of a destroyed object. Results are read from the probes' shared record, from captured
 * log lines and from the state of the handles. Setup also writes hook lines to the record, so
 * tests clear it just before the action they measure.
 */
#include <gtest/gtest.h>

#include <thread>
#include <unordered_map>

#include "engine/log/log.h"
#include "engine/scene/scene_manager.h"
#include "probe.h"

using engine::SceneObject;
using engine::World;
using reflect::Ref;
using scenetest::Probe;
using scenetest::record;

namespace {

// Captures log text for as long as it lives. The previous handler is saved by the member
// initializer, before the constructor body replaces it, and is put back at the end. The handler
// holds this object's address, so the object must stay where it is.
struct Logs {
  std::vector<std::string> lines;
  engine::Log::Handler previous = engine::Log::handler();
  Logs() {
    engine::Log::set_handler([this](const engine::LogEntry& entry) { lines.push_back(entry.text); });
  }
  ~Logs() { engine::Log::set_handler(previous); }
};

TEST(SceneMessages, SendMessageByName) {
  World world;
  Logs logs;
  auto o = world.create_object("Receiver");
  o->AddComponent<Probe>();
  o->AddComponent<scenetest::Quiet>();  // no such method: skipped silently
  o->AddComponent<Probe>();
  record().lines.clear();
  o->SendMessage("Ping", reflect::Value("x"));
  o->SendMessage("NoSuchMethod");
  EXPECT_EQ(record().joined(), "Receiver.Ping(x) Receiver.Ping(x)");
  EXPECT_TRUE(logs.lines.empty());
  o->SendMessage("Fail");  // logged at the boundary, not thrown
  // Two lines, one for each probe: the first failure does not stop the message from reaching the
  // second.
  ASSERT_EQ(logs.lines.size(), 2u);
  EXPECT_NE(logs.lines[0].find("no luck"), std::string::npos);
}

TEST(SceneMessages, QueueFromAnotherThreadDeliversNextFrame) {
  World world;
  auto o = world.create_object("Sdk");
  o->AddComponent<Probe>();
  world.frame(0.f);
  record().lines.clear();
  std::thread poster([&] {
    world.post_message("Sdk", "Ping", "from thread");
    world.post_message("Nobody", "Ping", "lost");
  });
  // Joining first means both posts are complete and the thread is gone before the record is read.
  // It is still empty, since posting only queues.
  poster.join();
  EXPECT_EQ(record().joined(), "");
  world.frame(0.f);
  // Queued messages arrive ahead of Update in the next frame. The one for "Nobody" finds no
  // receiver and leaves no trace in the record.
  EXPECT_EQ(record().joined(), "Sdk.Ping(from thread) Sdk.Update Sdk.LateUpdate");
}

TEST(SceneScenes, PersistentObjectsSurviveUnload) {
  World world;
  EXPECT_EQ(world.active_scene().name(), "Launch");
  auto game = world.create_scene("Game");
  EXPECT_TRUE(world.set_active_scene(*game));
  // New objects go into the active scene, so both start in "Game" and only the call below
  // separates them.
  auto keep = world.create_object("Effect");
  auto lose = world.create_object("Level");
  keep->AddComponent<Probe>();
  engine::DontDestroyOnLoad(keep.get());
  record().lines.clear();
  EXPECT_TRUE(world.unload_scene(*game));
  EXPECT_TRUE(lose.destroyed());
  EXPECT_TRUE(keep.alive());
  // Neither the move to the persistent scene nor the unload runs a hook on the kept object.
  EXPECT_EQ(record().joined(), "");
  EXPECT_EQ(keep->scene(), &world.persistent_scene());
  EXPECT_EQ(world.active_scene().name(), "Launch");
  EXPECT_FALSE(world.unload_scene(world.active_scene()));  // the last loaded scene stays
  EXPECT_FALSE(world.set_active_scene(*game));             // unloaded: refused
  EXPECT_TRUE(game.destroyed());
  EXPECT_EQ(SceneObject::Find("Effect"), keep);
}

TEST(SceneScenes, DestroyedHandlesStayKeysAndDropTheirParts) {
  World world;
  auto o = world.create_object("A");
  auto p = o->AddComponent<Probe>();
  p->target = o;  // a cycle through a field
  std::unordered_map<Ref<SceneObject>, int> seen{{o, 1}};
  const uint64_t id = o->instance_id();
  engine::DestroyImmediate(o);
  EXPECT_TRUE(o.destroyed());
  // The handle hashes and compares as before after destruction, so a map keyed by it still finds
  // its entry.
  EXPECT_EQ(seen.at(o), 1);
  EXPECT_EQ(o->components().size(), 0u);
  EXPECT_THROW(o->transform(), base::Failure);
  EXPECT_FALSE(p->gameObject());
  // A new object must not take over the id of a destroyed one.
  EXPECT_NE(world.create_object("B")->instance_id(), id);
  p->target = {};  // the field itself is the test's; the engine dropped its own references
}

}  // namespace
