/*
 * Keeps the GL side of textures and render targets in step with the engine's objects.
 * upload_texture() finds the texture's GpuTexture through slot(), gives it new storage when the
 * version differs, then applies the sampling; target_framebuffer() and write_target_pixels() build
 * on it. They work on the current device and leave the texture bound.
 */
#include <GLES3/gl3.h>

#include "engine/render/gl/device.h"
#include "engine/render/gl/objects.h"

namespace engine::gl {

namespace {

// The texture holds this record through set_gpu(). `generation` tells which device made the GL
// objects, `version` which content was sent last, and the -1 in wrap and filter makes the first
// apply_sampling() set the parameters.
struct GpuTexture : GpuResource {
  uint64_t generation = 0;
  GLuint id = 0, framebuffer = 0, depth = 0;
  uint64_t version = 0;
  TextureWrapMode wrap{-1};
  FilterMode filter{-1};
  ~GpuTexture() override {
    // GL names mean something only in the context that made them; later the same number may belong
    // to another object.
    if (!Device::alive(generation)) return;
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (depth) glDeleteRenderbuffers(1, &depth);
    glDeleteTextures(1, &id);
  }
};

GLint gl_wrap(TextureWrapMode mode) {
  switch (mode) {
    case TextureWrapMode::Clamp:
      return GL_CLAMP_TO_EDGE;
    case TextureWrapMode::Mirror:
      return GL_MIRRORED_REPEAT;
    default:
      return GL_REPEAT;
  }
}

// A missing record, or one from another device generation, is replaced by a fresh one, so the
// returned reference must not be kept across a change of device.
GpuTexture& slot(const Texture& texture) {
  auto* gpu = dynamic_cast<GpuTexture*>(texture.gpu());
  const uint64_t generation = Device::current()->generation();
  if (!gpu || gpu->generation != generation) {
    auto made = std::make_unique<GpuTexture>();
    made->generation = generation;
    glGenTextures(1, &made->id);
    gpu = made.get();
    texture.set_gpu(std::move(made));
  }
  return *gpu;
}

// glTexParameteri acts on the bound texture, so this one must be bound before the call.
void apply_sampling(const Texture& texture, GpuTexture& gpu) {
  if (gpu.wrap == texture.wrapMode && gpu.filter == texture.filterMode) return;
  gpu.wrap = texture.wrapMode;
  gpu.filter = texture.filterMode;
  // Decoded pictures have no mipmaps: trilinear samples as bilinear.
  const GLint filter = texture.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, gl_wrap(texture.wrapMode));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, gl_wrap(texture.wrapMode));
}

}  // namespace

uint32_t upload_texture(const Texture& texture, RenderStats& stats) {
  GpuTexture& gpu = slot(texture);
  glBindTexture(GL_TEXTURE_2D, gpu.id);
  if (gpu.version != texture.version()) {
    gpu.version = texture.version();
    ++stats.texture_uploads;
    const GLsizei w = std::max(texture.width(), 1), h = std::max(texture.height(), 1);
    if (const auto* picture = dynamic_cast<const Texture2D*>(&texture)) {
      // A 4x4 picture needs 64 bytes. With fewer, GL would read past the end of the vector, so one
      // white pixel is sent instead.
      const bool empty = picture->pixels().size() < size_t(w) * size_t(h) * 4;
      static const uint8_t kWhite[4] = {255, 255, 255, 255};
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, empty ? 1 : w, empty ? 1 : h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   empty ? kWhite : picture->pixels().data());
    } else {
      // A render texture's colour: drawn into, never uploaded.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
  }
  apply_sampling(texture, gpu);
  return gpu.id;
}

uint32_t target_framebuffer(const RenderTexture& texture, RenderStats& stats) {
  const GLuint color = upload_texture(texture, stats);
  GpuTexture& gpu = slot(texture);
  // Only the first call binds the framebuffer; later calls just return its name, so callers cannot
  // count on it being bound.
  if (!gpu.framebuffer) {
    glGenFramebuffers(1, &gpu.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    // Stencil comes with the depth, so masks work in render textures too.
    glGenRenderbuffers(1, &gpu.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, texture.width(), texture.height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, gpu.depth);
  }
  return gpu.framebuffer;
}

// `pixels` must hold width * height * 4 bytes. The recorded version is left alone, so
// upload_texture() keeps this picture until the texture's version changes.
void write_target_pixels(const RenderTexture& texture, const uint8_t* pixels, RenderStats& stats) {
  upload_texture(texture, stats);  // binds it, and makes its framebuffer's storage the first time
  // New storage rather than a write into the old: a driver need not wait for draws that still read
  // the last picture. The framebuffer keeps the texture attached.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels);
  ++stats.texture_uploads;
}

}  // namespace engine::gl
