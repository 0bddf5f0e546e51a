/*
 * Update drives everything here: while blur is enabled it records one command buffer for the
 * camera found in Awake, and while it is disabled it cleans up. The buffer copies the picture,
 * shrinks it to half size, blurs it in four passes and publishes the result as a global texture.
 * The camera list is shared between instances but the material is not, so Cleanup in one instance
 * also detaches the buffers of others, which record again in their next enabled Update.
 */
#include "fx/quality/vyk_blur_command_buffer.h"

#include <algorithm>

#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"

// A low-end iOS device reads false here even after the setter was given true.
bool VykBlurCommandBuffer::get_EnabledBlur() const { return _enableBlur && !Utilities::IsLowEndIOSDevice(); }

void VykBlurCommandBuffer::Awake() { _camera = object()->GetComponent<engine::Camera>(); }

void VykBlurCommandBuffer::Cleanup() {
  if (!m_Cameras.empty()) {
    // The event must match the one used in AddCommandBuffer. Buffers come off first because their
    // recorded blits use the material destroyed below.
    for (auto& [camera, buffer] : m_Cameras)
      if (camera) camera->RemoveCommandBuffer(engine::CameraEvent::AfterEverything, buffer);
    m_Cameras.clear();
  }
  if (m_Material) engine::DestroyImmediate(reflect::Ref<reflect::Object>(m_Material));
  m_Material = {};
}

void VykBlurCommandBuffer::Update() {
  if (!get_EnabledBlur()) {
    Cleanup();
    return;
  }
  if (!_camera) return;
  // Without this check another buffer would be added to the same camera each frame.
  if (std::any_of(m_Cameras.begin(), m_Cameras.end(),
                  [&](const auto& entry) { return entry.first == _camera; }))
    return;
  if (!m_Material) {
    if (!m_BlurShader) m_BlurShader = engine::Shader::Find("Hidden/VykBlur");
    m_Material = reflect::make<engine::Material>(m_BlurShader);
    m_Material->name = "VykBlur (made)";
  }
  auto buffer = reflect::make<engine::CommandBuffer>();
  buffer->name = "MainCamera Blur";
  // Sizes are fixed at recording time; a new screen size takes effect only after Cleanup and
  // another recording.
  const int32_t w = engine::Screen::width(), h = engine::Screen::height();
  const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
  const int32_t copy = engine::Shader::PropertyToID("_ScreenCopyTexture");
  const int32_t one = engine::Shader::PropertyToID("_Temp1"), two = engine::Shader::PropertyToID("_Temp2");
  using Target = engine::RenderTargetId;
  buffer->GetTemporaryRT(copy, w, h, 0, engine::FilterMode::Bilinear);
  buffer->Blit(Target::current_active(), Target::temporary(copy));
  buffer->GetTemporaryRT(one, w / 2, h / 2, 0, engine::FilterMode::Bilinear);
  buffer->GetTemporaryRT(two, w / 2, h / 2, 0, engine::FilterMode::Bilinear);
  buffer->Blit(Target::temporary(copy), Target::temporary(one));
  buffer->ReleaseTemporaryRT(copy);
  // One texel of the half-size target: at width 1920, 2 / 1920 is 1 / 960. The second pair of
  // passes uses 4, so two texels. The vector is set through the buffer because each blit needs its
  // own value at replay.
  buffer->SetGlobalVector("offsets", engine::Vector4(2 / fw, 0, 0, 0));
  buffer->Blit(Target::temporary(one), Target::temporary(two), m_Material);
  buffer->SetGlobalVector("offsets", engine::Vector4(0, 2 / fh, 0, 0));
  buffer->Blit(Target::temporary(two), Target::temporary(one), m_Material);
  buffer->SetGlobalVector("offsets", engine::Vector4(4 / fw, 0, 0, 0));
  buffer->Blit(Target::temporary(one), Target::temporary(two), m_Material);
  buffer->SetGlobalVector("offsets", engine::Vector4(0, 4 / fh, 0, 0));
  buffer->Blit(Target::temporary(two), Target::temporary(one), m_Material);
  // Four passes alternate between the two targets, so the final picture is back in the first; an
  // odd number of passes would leave it in the second.
  buffer->SetGlobalTexture("_GrabBlurTexture", Target::temporary(one));
  m_Cameras.emplace_back(_camera, buffer);
  _camera->AddCommandBuffer(engine::CameraEvent::AfterEverything, buffer);
}

VUSK_CLASS(VykBlurCommandBuffer, engine::Component) {
  type.constructor<>();
  type.field("m_BlurShader", &Self::m_BlurShader);
  type.field("_enableBlur", &Self::_enableBlur);
  type.property("EnabledBlur", &Self::get_EnabledBlur, &Self::set_EnabledBlur);
  type.method("Cleanup", &Self::Cleanup);
}
