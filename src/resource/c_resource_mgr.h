#pragma once
// The pool of objects created from loaded templates, keyed by the template's resource path. Here:
// its root, which the application object sets up at start.
#include "engine/scene/scene_object.h"

namespace VUSK::Engine {

class CResourceMgr {
 public:
  static CResourceMgr& Inst();
  /// Creates the pool root "ResourcePool" far outside the view, kept across scene loads. Once.
  static void StartUp();

  reflect::Ref<engine::SceneObject> m_Root;
};

}  // namespace VUSK::Engine
