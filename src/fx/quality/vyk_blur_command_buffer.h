#pragma once
// A blurred half-size copy of the world camera's picture in the global texture "_GrabBlurTexture",
// for UI shaders to sample behind windows. Recorded once per camera into a command buffer that the
// camera replays after everything it draws.
#include <utility>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/command_buffer.h"
#include "engine/scene/component.h"

class VykBlurCommandBuffer : public engine::Component {
 public:
  reflect::Ref<engine::Shader> m_BlurShader;  ///< set in the scene; "Hidden/VykBlur" when not
  reflect::Ref<engine::Material> m_Material;
  /// Every camera that replays a blur buffer, shared by all instances.
  static inline std::vector<std::pair<reflect::Ref<engine::Camera>, reflect::Ref<engine::CommandBuffer>>>
      m_Cameras;
  reflect::Ref<engine::Camera> _camera;
  bool _enableBlur = false;

  bool get_EnabledBlur() const;
  void set_EnabledBlur(bool enable) { _enableBlur = enable; }
  /// Takes every blur buffer off its camera and drops the material; a new one is made when needed.
  void Cleanup();

  void Awake() override;
  void OnEnable() override { Cleanup(); }
  void OnDisable() override { Cleanup(); }
  void Update() override;
};
