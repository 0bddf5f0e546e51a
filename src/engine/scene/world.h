#pragma once
// The frame loop and everything that spans scenes: lifecycle lists, deferred destruction, scenes,
// queued work. One instance at a time is current; tests make their own.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {

class World {
 public:
  /// Becomes the current world with one scene, `first_scene`, active (built in code by the launch).
  explicit World(std::string first_scene = "Launch");
  /// Destroys every object of every scene, persistent ones included; no hooks beyond OnDisable and
  /// OnDestroy run.
  ~World();
  World(const World&) = delete;

  /// The current world, or null.
  static World* current();
  /// The current world; throws InvalidOperation when there is none.
  static World& get();

  /// One frame: pending Start calls and queued work, the input and event pass, FixedUpdate as often
  /// as the fixed step fits in the accumulated time, Update, component steps, tweens, animations, LateUpdate,
  /// render callbacks, end-of-frame steps, then deferred destruction, then the main-thread log feed. The
  /// frame lasted `unscaled_seconds` (a fixed-step loop passes its step); Time::current() begins it, and its
  /// scaled delta drives the physics steps.
  void frame(double unscaled_seconds);
  void set_fixed_step(float seconds) { fixed_step_ = seconds; }
  float fixed_step() const { return fixed_step_; }

  // Scenes.
  /// Hold the handle to keep using the scene after it is unloaded (it then reads as destroyed).
  reflect::Ref<Scene> create_scene(std::string name);
  Scene* find_scene(std::string_view name) const;
  Scene& active_scene() const { return *active_; }
  /// Refuses (false) a scene that is not loaded.
  bool set_active_scene(Scene& scene);
  /// Destroys the scene's objects at once; the active scene moves to the first loaded one left.
  /// Refuses the last loaded scene.
  bool unload_scene(Scene& scene);
  const std::vector<reflect::Ref<Scene>>& scenes() const { return scenes_; }
  /// Moves a root (or the root of the given object) into the scene that survives unloads.
  void dont_destroy_on_load(SceneObject& object);
  Scene& persistent_scene() { return *persistent_; }
  /// Every loaded scene, then the persistent one.
  std::vector<Scene*> live_scenes() const;

  /// A new root object in `scene` (the active one when null).
  reflect::Ref<SceneObject> create_object(std::string name, Scene* scene = nullptr);
  /// Makes a parentless object a root of `scene` (the active one when null); its hooks run inside.
  void add_root(const reflect::Ref<SceneObject>& object, Scene* scene = nullptr);

  /// Runs at the start of the next frame, on the frame's thread. Any thread.
  void post(std::function<void()> work);
  /// SendMessage(method, text) to the first active object named `object_name`, next frame. Any thread.
  void post_message(std::string object_name, std::string method, std::string text);

  /// Called each frame after LateUpdate, lowest `order` first, then in order of registration. The UI
  /// rebuild registers below 0 so that it runs before rendering, whoever registered first.
  int add_render_callback(std::function<void()> callback, int order = 0);
  void remove_render_callback(int id);

  void application_focus(bool focused);
  void application_pause(bool paused);
  void application_quit();

  // Lifecycle, used by scene objects and components.
  /// Brings a component's hooks in line with its object's state: Awake once live, OnEnable/OnDisable
  /// on change. `kill_steps` ends its steps when it turns off.
  void refresh(Component& component, bool kill_steps);
  /// refresh() for every component below `object`, parents first.
  void refresh_tree(SceneObject& object, bool kill_steps);
  void queue_destroy(reflect::Object& target);
  void destroy_now(SceneObject& object);
  void destroy_now(Component& component);
  void host_steps(Component& component);

 private:
  void subscribe(Component& component);
  void unsubscribe(Component& component, int hook);
  void unsubscribe_all(Component& component);
  void run_list(int hook, void (Component::*call)());
  void run_starts();
  void run_posted();
  void advance_steps(FrameMoment moment);
  void run_destroys();
  template <class Call>
  void to_all(const Call& call);
  void tear_down(SceneObject& object);

  friend class Component;
  std::vector<reflect::Ref<Scene>> scenes_;
  Scene* active_ = nullptr;
  reflect::Ref<Scene> persistent_;
  std::vector<Component*> lists_[3];
  std::vector<reflect::Ref<Component>> starts_;
  std::vector<reflect::Ref<Component>> step_hosts_;
  std::vector<reflect::Ref<reflect::Object>> destroys_;
  struct RenderCallback {
    int id;
    int order;
    std::function<void()> callback;
  };
  std::vector<RenderCallback> render_;
  int next_render_id_ = 1;
  std::mutex posted_mutex_;
  std::vector<std::function<void()>> posted_;
  float fixed_step_ = 0.02f;
  float fixed_time_ = 0;
  World* previous_ = nullptr;
};

}  // namespace engine
