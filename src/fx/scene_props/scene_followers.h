#pragma once
// Small followers of the view in 3D scenes: a transparency that follows the camera's distance, a box
// collider that sinks with the story map's bent terrain, and a holder of light-map values.
#include <array>
#include <cstdint>

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"

/// "_AlphaParam" of its renderer's own material: 0 at MinDistance from the camera, 1 at MaxDistance.
class TransparentBlendDistance : public engine::Component {
 public:
  float MinDistance = 0;
  float MaxDistance = 0;
  reflect::Ref<engine::Camera> MainCamera;
  reflect::Ref<engine::Renderer> m_Render;

  void Start() override;
  void Update() override;
};

/// Sinks its collider's centre as the story camera's terrain bend sinks the ground around it.
class BoxColliderDownY : public engine::Component {
 public:
  reflect::Ref<engine::BoxCollider> boxCollider;
  engine::Vector3 originCenter;
  float factor = 0.004f;

  void Start() override;
  void FixedUpdate() override;
};

/// Kept for content; nothing applies these values.
class LightMapRestore : public engine::Component {
 public:
  int32_t LightMapIndex = 0;
  engine::Vector4 LightMapoffsetAndScale;
  reflect::Ref<engine::MeshRenderer> _meshRenderer;

  void SetRestoreMeshRender(const reflect::Ref<engine::MeshRenderer>& meshRenderer) {
    _meshRenderer = meshRenderer;
  }
};
