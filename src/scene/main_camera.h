#pragma once
// The main camera component and the post-process components on its object. Here: what the
// scripts' post-process switch reaches.
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

/// Colour correction on a camera; 1 keeps colours, lower values fade them towards grey.
class ColorCorrection : public engine::Component {
 public:
  float saturation = 1.0f;
};

/// Bloom on a camera, switched by the component's enabled flag.
class Bloom : public engine::Component {};

class CMainCamera : public engine::Component {
 public:
  /// The main camera component's scene object, or none.
  static reflect::Ref<engine::SceneObject> get_CamGo();
  /// The camera on the main camera component's object, or none.
  static reflect::Ref<engine::Camera> get_Main();

  void Awake() override;
  void OnDestroy() override;

  static inline reflect::Ref<CMainCamera> m_Inst;
};
