#pragma once
// One GL ES 3 context's objects and drawing state. The display makes it once its context is
// current; everything here runs on the main thread with that context current. GL's own headers
// stay in the .cpp files: names here are plain integers.
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/render_stats.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"

namespace engine::gl {

struct Program;

class Device {
 public:
  /// The screen buffer starts at this size.
  Device(int32_t width, int32_t height);
  ~Device();
  Device(const Device&) = delete;

  /// The live device, or null.
  static Device* current();
  /// True while the device that made an object with this generation lives: GPU slots of textures
  /// and meshes that outlive their device free nothing.
  static bool alive(uint64_t generation);
  uint64_t generation() const { return generation_; }

  /// Resizes the screen buffer (its contents are lost).
  void resize(int32_t width, int32_t height);
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }

  /// Draws into a render texture from now on; null draws into the screen buffer.
  void bind_target(const RenderTexture* target);
  /// The drawing rectangle in the bound target's pixels.
  void set_viewport(const Rect& pixels);
  void clear(bool color, bool depth, const Color& background);
  /// Draws items in the order given; consecutive ones that share mesh, material, values and state
  /// and whose index ranges touch become one draw call.
  void draw(std::span<const DrawItem* const> items, const PassView& pass, RenderStats& stats);

  /// Copies a rectangle of the bound target (already clipped to it) as RGBA, bottom row first.
  void read_pixels(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* out);
  /// Copies all of one target over all of another (none: the screen buffer), scaled linearly.
  void copy(const RenderTexture* from, const RenderTexture* to);
  /// Copies the screen buffer into framebuffer `window` of that size (a window's back buffer).
  void present(uint32_t window, int32_t width, int32_t height);

  /// Replaces all of a render texture's colour with RGBA pixels of its size, bottom row first: a
  /// picture made on the CPU shown without a draw.
  void write_pixels(const RenderTexture& target, const uint8_t* pixels, RenderStats& stats);

  /// The GL name of the texture, uploaded if its pixels changed; 0 for none or destroyed.
  uint32_t texture(const Texture* texture, RenderStats& stats);
  /// The program of a shader, built on first use; the error program when it fails or is none.
  Program& program(const Shader* shader);
  /// The shader materials without one draw with.
  Program& default_program();

 private:
  struct Target;
  struct State;
  void make_screen();
  void apply_uniforms(Program& program, const DrawItem& item, const Material* material, RenderStats& stats);

  uint64_t generation_;
  uint64_t pass_ = 0;  // counts draw() calls: a program takes a pass's values once
  int32_t width_ = 1, height_ = 1;
  uint32_t screen_framebuffer_ = 0, screen_color_ = 0, screen_depth_ = 0;
  uint32_t white_ = 0, black_ = 0, grey_ = 0, bump_ = 0;
  uint32_t scratch_vao_ = 0, scratch_vbo_ = 0;  // deformed vertices of skinned meshes
  std::unordered_map<const Shader*, std::unique_ptr<Program>> programs_;
  std::unique_ptr<Program> error_program_;
  std::unique_ptr<State> state_;
  std::vector<uint8_t> scratch_;
};

}  // namespace engine::gl
