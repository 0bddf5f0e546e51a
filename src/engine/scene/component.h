#pragma once
// Components: the parts a scene object is made of, with their lifecycle hooks.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/step/step.h"
#include "engine/step/step_runner.h"
#include "reflect/object.h"

namespace engine {

class SceneObject;
class Transform;
class World;

/// Base of every component. Hook order for one component: Awake (inside the call that creates it, or
/// when its object first becomes active), OnEnable, Start (at the start of the first frame in which it
/// is active and enabled), then Update / FixedUpdate / LateUpdate each frame, OnDisable, OnDestroy.
/// Hooks may change activity re-entrantly; each component sees OnEnable and OnDisable alternate.
///
/// The frame loop calls Update, LateUpdate and FixedUpdate only on classes that override them: the base
/// bodies unsubscribe the component the first time they run, so an override must not call them.
class Component : public reflect::Object {
 public:
  Component();
  ~Component() override;

  /// Null once the component was removed or its object is gone.
  SceneObject* object() const { return life_.object; }
  reflect::Ref<SceneObject> gameObject() const;
  /// The object's transform; throws when the component has no object.
  Transform& transform() const;
  Transform* get_transform() const;
  const std::string& name() const;
  /// "name (Class)", as logs show objects.
  std::string text() const override { return name() + " (" + type_info().name() + ")"; }

  bool enabled() const { return life_.enabled; }
  void set_enabled(bool enabled);
  /// Enabled, on an object active in a live scene, and past Awake.
  bool isActiveAndEnabled() const { return life_.on; }
  /// Destroy() was called and the frame has not yet ended.
  bool destroy_pending() const { return life_.destroy_queued; }

  /// Runs the step to its first wait inside the call. The component's steps end when its object is
  /// deactivated or it is destroyed; disabling the component alone keeps them.
  reflect::Ref<StepHandle> StartCoroutine(Step step);
  /// Starts a step handed over unstarted (made by native code or by a script).
  reflect::Ref<StepHandle> StartCoroutine(const reflect::Ref<StepHandle>& unstarted);
  void StopCoroutine(const reflect::Ref<StepHandle>& handle);
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update();
  virtual void LateUpdate();
  virtual void FixedUpdate();
  virtual void OnDisable() {}
  /// The component is still alive (not destroyed()) while this runs.
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationQuit() {}
  virtual void OnRectTransformDimensionsChange() {}
  virtual void OnWillRenderObject() {}

 protected:
  void on_destroyed() override;

  /// Per-frame hooks, indexes into the frame loop's lists.
  enum FrameHook : uint8_t { kUpdate, kLateUpdate, kFixedUpdate, kFrameHooks };

  /// Everything the lifecycle keeps per component; movable so a transform can rebuild itself in place.
  struct Life {
    SceneObject* object = nullptr;
    bool enabled = true;
    bool awake = false;           // Awake has run
    bool on = false;              // OnEnable is in effect
    bool started = false;         // Start has run
    bool start_queued = false;    // waiting in the frame loop's start list
    bool destroy_queued = false;  // Destroy() was called
    bool tearing_down = false;    // OnDestroy is running or has run
    uint8_t unsubscribed = 0;     // per-frame hooks whose base body ran
    std::array<int, kFrameHooks> slots{-1, -1, -1};
    std::unique_ptr<StepRunner> steps;
  };
  Life life_;

 private:
  friend class World;
  friend class SceneObject;
  void unsubscribe(FrameHook hook);
  StepRunner& steps();  ///< made on first use; refuses a destroyed or inactive host
};

}  // namespace engine
