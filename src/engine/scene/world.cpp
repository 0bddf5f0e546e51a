/*
 * Owns the loaded scenes plus one persistent scene, and drives them through frame(), which fixes
 * the order in which starts, queued work, updates, render callbacks and destruction happen. Other
 * threads hand work in through a locked queue that the frame empties. Lists that running code may
 * change are copied or swapped out before they are walked, and exceptions from queued work, render
 * callbacks and application events are logged so that the rest still run.
 */
#include "engine/scene/world.h"

#include <algorithm>

#include "engine/animation/animation_stage.h"
#include "engine/input/event_system.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "engine/tween/tween_manager.h"
#include "reflect/registry.h"

namespace engine {

namespace {
World* current_world = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

// The world it replaces is remembered and made current again by the destructor, so nested worlds
// must end in reverse order of creation.
World::World(std::string first_scene) : previous_(current_world) {
  reflect::Registry::get();  // class relations are needed before the first query
  current_world = this;
  persistent_ = reflect::make<Scene>("DontDestroyOnLoad");
  active_ = create_scene(std::move(first_scene)).get();
}

World::~World() {
  std::vector<Scene*> all = live_scenes();
  for (Scene* scene : all) {
    const auto roots = scene->GetRootGameObjects();
    for (const auto& root : roots) destroy_now(*root);
  }
  for (auto& scene : scenes_) scene->destroy();
  persistent_->destroy();
  starts_.clear();
  step_hosts_.clear();
  // Restored last, so hooks run by the destruction above still find this world as the current one.
  current_world = previous_;
}

World* World::current() { return current_world; }

World& World::get() {
  if (!current_world) base::fail(base::FailureKind::InvalidOperation, "no world is running");
  return *current_world;
}

reflect::Ref<Scene> World::create_scene(std::string name) {
  scenes_.push_back(reflect::make<Scene>(std::move(name)));
  return scenes_.back();
}

Scene* World::find_scene(std::string_view name) const {
  for (const auto& s : scenes_) {
    if (s->name() == name && s->isLoaded()) return s.get();
  }
  return nullptr;
}

bool World::set_active_scene(Scene& scene) {
  if (!scene.isLoaded() || &scene == persistent_.get()) return false;
  active_ = &scene;
  return true;
}

bool World::unload_scene(Scene& scene) {
  if (!scene.isLoaded() || &scene == persistent_.get()) return false;
  if (std::count_if(scenes_.begin(), scenes_.end(), [](const auto& s) { return s->isLoaded(); }) < 2)
    return false;
  // Keeps the scene alive to the end of the call, since scenes_ may hold the only other reference.
  reflect::Ref<Scene> held(&scene);
  const auto roots = scene.GetRootGameObjects();
  for (const auto& root : roots) destroy_now(*root);
  scene.destroy();
  // Erased before the active scene is replaced, so front() cannot be the scene just unloaded.
  std::erase(scenes_, held);
  if (active_ == &scene) active_ = scenes_.front().get();
  return true;
}

void World::dont_destroy_on_load(SceneObject& object) {
  SceneObject* root = &object;
  while (SceneObject* up = root->transform().parent_object()) root = up;
  Scene* from = root->scene_;
  if (!from || from == persistent_.get()) return;
  reflect::Ref<SceneObject> held(root);
  from->remove_root(*root);
  persistent_->add_root(held);
}

std::vector<Scene*> World::live_scenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_) {
    if (s->isLoaded()) out.push_back(s.get());
  }
  out.push_back(persistent_.get());
  return out;
}

reflect::Ref<SceneObject> World::create_object(std::string name, Scene* scene) {
  auto object = reflect::make<SceneObject>(std::move(name));
  add_root(object, scene);
  return object;
}

void World::add_root(const reflect::Ref<SceneObject>& object, Scene* scene) {
  if (object->transform().parent() || object->scene_)
    base::fail(base::FailureKind::InvalidOperation, "'{}' already has a place", object->name());
  (scene ? scene : active_)->add_root(object);
  refresh_tree(*object, false);
}

void World::post(std::function<void()> work) {
  std::lock_guard lock(posted_mutex_);
  posted_.push_back(std::move(work));
}

void World::post_message(std::string object_name, std::string method, std::string text) {
  // The name is looked up when the work runs, not when it is queued; if no object matches by then,
  // the message is dropped.
  post([name = std::move(object_name), method = std::move(method), text = std::move(text)] {
    if (auto target = SceneObject::Find(name)) target->SendMessage(method, reflect::Value(text));
  });
}

void World::run_posted() {
  std::vector<std::function<void()>> work;
  {
    // Only the swap holds the lock, so the work may itself call post(); what it adds runs next
    // frame.
    std::lock_guard lock(posted_mutex_);
    work.swap(posted_);
  }
  for (auto& w : work) {
    try {
      w();
    } catch (const std::exception& e) {
      Log::write(LogType::Exception, e.what());
    }
  }
}

int World::add_render_callback(std::function<void()> callback, int order) {
  // Inserting before the first greater order keeps equal orders in registration order: adding 0 to
  // -10, 0, 5 places it between 0 and 5.
  const auto at =
      std::find_if(render_.begin(), render_.end(), [&](const auto& r) { return r.order > order; });
  render_.insert(at, {next_render_id_, order, std::move(callback)});
  return next_render_id_++;
}

void World::remove_render_callback(int id) {
  std::erase_if(render_, [&](const auto& entry) { return entry.id == id; });
}

void World::frame(double unscaled_seconds) {
  Time& time = Time::current();
  time.begin_frame(unscaled_seconds);
  const float delta = time.delta_time();
  run_starts();
  run_posted();
  // A second pass, so that Start calls left pending by the posted work run before Update.
  run_starts();
  begin_input_frame();
  if (fixed_step_ > 0) {
    fixed_time_ += delta;
    int steps = 0;
    // With a step of 0.02, an accumulated 0.05 runs two steps and carries 0.01 over; 0.5 runs
    // eight, and the remaining 0.34 is dropped below.
    while (fixed_time_ >= fixed_step_ && steps++ < kMaxFixedStepsPerFrame) {
      fixed_time_ -= fixed_step_;
      run_list(Component::kFixedUpdate, &Component::FixedUpdate);
    }
    if (fixed_time_ >= fixed_step_) fixed_time_ = 0;  // too far behind: drop the backlog
  }
  run_list(Component::kUpdate, &Component::Update);
  advance_steps(FrameMoment::Update);
  TweenManager::current().update(delta, time.unscaled_delta_time());
  AnimationStage::run(delta);
  run_list(Component::kLateUpdate, &Component::LateUpdate);
  // A copy, so callbacks may add or remove entries during the pass; an entry removed before its
  // turn is still called this frame.
  const auto render = render_;
  for (const auto& entry : render) {
    try {
      entry.callback();
    } catch (const std::exception& e) {
      Log::write(LogType::Exception, e.what());
    }
  }
  advance_steps(FrameMoment::EndOfFrame);
  run_destroys();
  Log::drain();
}

void World::host_steps(Component& component) { step_hosts_.emplace_back(&component); }

void World::advance_steps(FrameMoment moment) {
  StepRunner::global().advance(moment);
  StepRunner::simple().advance(moment);
  std::erase_if(step_hosts_, [](const auto& c) { return c->destroyed(); });
  // Running steps can host further components or destroy waiting ones, hence the copy here and the
  // second destroyed() test in the loop.
  const auto hosts = step_hosts_;
  for (const auto& c : hosts) {
    if (c->life_.steps && !c->destroyed()) c->life_.steps->advance(moment);
  }
}

template <class Call>
void World::to_all(const Call& call) {
  // Targets are collected first and held by reference, so a call may change the hierarchy.
  // Activity is tested only while collecting: a component switched off by an earlier call still
  // gets its own.
  std::vector<reflect::Ref<Component>> targets;
  for (Scene* scene : live_scenes()) {
    for (const auto& root : scene->GetRootGameObjects()) {
      for (auto& c : root->GetComponentsInChildren(reflect::type_of<Component>(), false)) {
        if (c->isActiveAndEnabled()) targets.push_back(std::move(c));
      }
    }
  }
  for (const auto& c : targets) {
    try {
      call(*c);
    } catch (const std::exception& e) {
      Log::write(LogType::Exception, e.what());
    }
  }
}

void World::application_focus(bool focused) {
  to_all([&](Component& c) { c.OnApplicationFocus(focused); });
}
void World::application_pause(bool paused) {
  to_all([&](Component& c) { c.OnApplicationPause(paused); });
}
void World::application_quit() {
  to_all([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace engine
