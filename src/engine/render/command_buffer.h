#pragma once
// Recorded drawing a camera replays at one of its events: temporary targets, copies and blits
// through materials, and globals that shaders read later (a blurred copy of the world for the UI).
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/render_texture.h"

namespace engine {

class Camera;

enum class CameraEvent : int32_t { BeforeImageEffects = 18, AfterImageEffects = 19, AfterEverything = 20 };

/// What a command reads or writes: a temporary made by id, the target the camera drew into, or a
/// texture.
struct RenderTargetId {
  enum class Kind : uint8_t { Temporary, CurrentActive, CameraTarget, Texture };
  Kind kind = Kind::CurrentActive;
  int32_t id = 0;
  reflect::Ref<Texture> texture;

  static RenderTargetId temporary(int32_t id) { return {Kind::Temporary, id, {}}; }
  static RenderTargetId current_active() { return {Kind::CurrentActive, 0, {}}; }
  static RenderTargetId camera_target() { return {Kind::CameraTarget, 0, {}}; }
  static RenderTargetId of(const reflect::Ref<Texture>& texture) { return {Kind::Texture, 0, texture}; }
};

class CommandBuffer : public reflect::Object {
 public:
  std::string name;

  /// A temporary for the id; a negative size is the camera's divided by it (-2: half).
  void GetTemporaryRT(int32_t id, int32_t width, int32_t height, int32_t depth = 0,
                      FilterMode filter = FilterMode::Point);
  void ReleaseTemporaryRT(int32_t id);
  /// As Graphics::Blit; without a material between render targets, a plain copy.
  void Blit(RenderTargetId source, RenderTargetId destination, const reflect::Ref<Material>& material = {},
            int32_t pass = -1);
  void SetGlobalFloat(std::string_view name, float value);
  void SetGlobalVector(std::string_view name, Vector4 value);
  /// The global points at the target as it is when the command runs; a released temporary stays
  /// readable until the pool frees it.
  void SetGlobalTexture(std::string_view name, RenderTargetId texture);
  void Clear() { commands_.clear(); }
  size_t size() const { return commands_.size(); }

  /// Runs the commands for `camera`, which has just drawn into `current` (none: the screen).
  void execute(const Camera& camera, const reflect::Ref<RenderTexture>& current) const;

 private:
  struct GetTemporary {
    int32_t id, width, height, depth;
    FilterMode filter;
  };
  struct Release {
    int32_t id;
  };
  struct BlitTo {
    RenderTargetId source, destination;
    reflect::Ref<Material> material;
    int32_t pass;
  };
  struct SetGlobal {
    int32_t id;
    PropertyValue value;
  };
  struct SetGlobalTarget {
    int32_t id;
    RenderTargetId texture;
  };
  using Command = std::variant<GetTemporary, Release, BlitTo, SetGlobal, SetGlobalTarget>;
  std::vector<Command> commands_;
};

}  // namespace engine
