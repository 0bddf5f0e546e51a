#pragma once
// One scene component of class T, found in the loaded scenes or made on a persistent object of its
// own. Main thread only. Nothing is made once the application is quitting.
#include "engine/app/application.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "host/logging/d.h"

template <class T>
class SingletonBehaviour : public engine::Component {
 public:
  /// The live instance; else the first active one in the scenes; else a new one. Null, with an
  /// error logged, when none can be had; null without one while shutting down.
  static T* Instance() {
    if (Alive()) return instance.get();
    instance =
        reflect::Ref<T>(static_cast<T*>(engine::SceneObject::FindObjectOfType(reflect::type_of<T>()).get()));
    if (!Alive() && !ShuttingDown()) {
      auto object = engine::World::get().create_object(reflect::type_of<T>().full_name());
      engine::World::get().dont_destroy_on_load(*object);
      instance = object->template AddComponent<T>();
    }
    if (!Alive()) {
      if (!ShuttingDown())
        D::LogError(reflect::Value("An instance of " + reflect::type_of<T>().name() +
                                   " is needed in the scene, but there is none."));
      return nullptr;
    }
    return instance.get();
  }

  virtual void UnInit() {}

  static inline bool isShuttingDown = false;

 protected:
  void Awake() override {
    if (!Alive()) instance = reflect::Ref<T>(static_cast<T*>(this));
  }
  void OnApplicationQuit() override { isShuttingDown = true; }

 private:
  static bool Alive() { return instance && instance->object(); }
  static bool ShuttingDown() {
    return isShuttingDown || engine::Application::current().is_quitting() || !engine::World::current();
  }
  // Never destroyed: a component must not be released after the engine's statics are gone.
  static inline reflect::Ref<T>& instance = *new reflect::Ref<T>();
};
