/*
 * Draws sorted items with OpenGL ES 3 into a screen buffer of its own or a render texture. Callers
 * bind a target, set the viewport, clear, then call draw(), which uploads what an item needs,
 * merges neighbours that continue each other's index range, and changes only the GL state that
 * differs. State remembers that GL state between draws, while each program remembers the uniform
 * values it was last given; code that changes GL behind them must reset the record. Programs are
 * built on first use and cached by shader. The GL context must be current from construction to
 * destruction.
 */
#include "engine/render/gl/device.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl/objects.h"
#include "engine/render/gl/program.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine::gl {

namespace {

Device* live = nullptr;
// Each device takes the next number and none is used twice, so alive() can tell a GL name stored
// with its device's number from one that belonged to an earlier device.
uint64_t next_generation = 1;

GLuint solid_texture(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  GLuint id = 0;
  const uint8_t pixel[4] = {r, g, b, a};
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return id;
}

// Drawn when a shader fails or a material is missing: plain magenta.
constexpr const char* kErrorShader = R"(
queue 2000
--- vertex
void main() { gl_Position = vusk_ViewProjection * vusk_Model * vec4(in_Position, 1.0); }
--- fragment
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";

// Values of one property, looked up in the item's values, then the material's, then the globals.
struct Lookup {
  const MaterialProperties* layers[3];
  // The first layer that has the id with type T wins, and null layers are skipped: a value in the
  // item's own set hides the material's, and a global shows only when neither has one.
  template <class T>
  const T* find(int32_t id) const {
    for (const MaterialProperties* layer : layers)
      if (layer)
        if (const T* value = layer->find<T>(id)) return value;
    return nullptr;
  }
};

}  // namespace

/// The fixed-function state last set, so that a run of items with equal state sets it once.
struct Device::State {
  const Program* program = nullptr;
  // The start values are chosen to differ from what programs and items ask for, so the first draw
  // sets the GL state instead of assuming it.
  Blend blend{255};
  int depth = -1;
  int cull = -1;
  StencilState stencil{StencilState::Op::None, 255, true};
};

Device::Device(int32_t width, int32_t height)
    : generation_(next_generation++), state_(std::make_unique<State>()) {
  live = this;
  white_ = solid_texture(255, 255, 255, 255);
  black_ = solid_texture(0, 0, 0, 255);
  grey_ = solid_texture(128, 128, 128, 255);
  bump_ = solid_texture(128, 128, 255, 255);
  // What a mesh without a stream reads.
  glVertexAttrib4f(1, 0, 0, -1, 0);
  glVertexAttrib4f(2, 1, 0, 0, 1);
  glVertexAttrib4f(3, 1, 1, 1, 1);
  for (GLuint uv = 4; uv < 8; ++uv) glVertexAttrib4f(uv, 0, 0, 0, 0);
  glFrontFace(GL_CW);  // the scene's front faces wind clockwise as seen
  // Creates the screen buffer on this first call and leaves it bound, with the viewport covering
  // it.
  resize(width, height);
  std::string error;
  error_program_ = build_program(*parse_shader("Hidden/Internal-Error", kErrorShader, error), {});
}

Device::~Device() {
  // Deleting GL objects needs the context, which is why the displays reset their device before
  // they destroy the context.
  programs_.clear();
  error_program_.reset();
  const GLuint textures[] = {white_, black_, grey_, bump_, screen_color_};
  glDeleteTextures(5, textures);
  glDeleteRenderbuffers(1, &screen_depth_);
  glDeleteFramebuffers(1, &screen_framebuffer_);
  live = nullptr;
}

Device* Device::current() { return live; }
// False also when no device is live, so the owner of a stale name knows not to use or delete it.
bool Device::alive(uint64_t generation) { return live && live->generation_ == generation; }

void Device::resize(int32_t width, int32_t height) {
  // GL attachments need at least one pixel each way, so a window that reports 0 by 0 gets a buffer
  // of 1 by 1.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  // The names are made once and kept. A later resize only gives them new storage, whose contents
  // are undefined until something is drawn.
  if (!screen_framebuffer_) {
    glGenFramebuffers(1, &screen_framebuffer_);
    glGenTextures(1, &screen_color_);
    glGenRenderbuffers(1, &screen_depth_);
  }
  glBindTexture(GL_TEXTURE_2D, screen_color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindRenderbuffer(GL_RENDERBUFFER, screen_depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, screen_framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screen_color_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, screen_depth_);
  glViewport(0, 0, width_, height_);
}

void Device::bind_target(const RenderTexture* target) {
  RenderStats ignored;
  // The viewport stays as it was, so set_viewport() has to follow when the new target has another
  // size.
  glBindFramebuffer(GL_FRAMEBUFFER, target ? target_framebuffer(*target, ignored) : screen_framebuffer_);
}

void Device::set_viewport(const Rect& r) {
  // The casts cut fractions off, so 10.9 becomes 10. The scissor box gets the same rectangle
  // because glClear ignores the viewport; clear() turns the scissor test on to stay inside it.
  const auto x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
  const auto w = static_cast<GLsizei>(r.width), h = static_cast<GLsizei>(r.height);
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
}

void Device::clear(bool color, bool depth, const Color& c) {
  if (!color && !depth) return;
  glEnable(GL_SCISSOR_TEST);
  // glClear obeys the write masks, so they are opened first. After an item that does not write
  // depth, the old depth would otherwise survive the clear.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xff);
  state_->depth = -1;
  state_->stencil.ref = 255;  // the masks above were changed: set them again at the next draw
  glClearColor(c.r, c.g, c.b, c.a);
  glClearStencil(0);
  // Stencil is cleared along with depth, so mask nesting starts again from 0.
  glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
  glDisable(GL_SCISSOR_TEST);
}

Program& Device::default_program() {
  // Looked up once in the process, and the result is kept even when the shader was not found; the
  // error program stands in then.
  static const reflect::Ref<Shader> ui = Shader::Find("UI/Default");
  return ui ? program(ui.get()) : *error_program_;
}

Program& Device::program(const Shader* shader) {
  if (!shader) return default_program();
  // Built on first use and keyed by the shader's address. A shader without source gets a null
  // entry, so its source is not asked for again.
  auto it = programs_.find(shader);
  if (it == programs_.end()) {
    const ShaderSource* source = source_of(shader);
    std::unique_ptr<Program> built;
    if (source) {
      built = build_program(*source, {white_, black_, grey_, bump_});
      // Publishes whether the build worked on the shader itself, which is const here only because
      // drawing does not otherwise change it.
      const_cast<Shader*>(shader)->isSupported = built->ok;
    }
    it = programs_.emplace(shader, std::move(built)).first;
  }
  if (!it->second) {
    // A shader made in code has no program of its own; an unreadable file draws as an error.
    return shader->isSupported ? default_program() : *error_program_;
  }
  // A failed build stays in the cache and draws magenta, instead of being compiled again for each
  // item.
  return it->second->ok ? *it->second : *error_program_;
}

void Device::write_pixels(const RenderTexture& target, const uint8_t* pixels, RenderStats& stats) {
  write_target_pixels(target, pixels, stats);
}

uint32_t Device::texture(const Texture* texture, RenderStats& stats) {
  // 0 stands for no picture; apply_uniforms() then binds the property's default texture.
  return texture && !texture->destroyed() ? upload_texture(*texture, stats) : 0;
}

void Device::apply_uniforms(Program& p, const DrawItem& item, const Material* material, RenderStats& stats) {
  const MaterialProperties& globals = Shader::globals();
  const MaterialProperties* own = material ? &material->properties() : nullptr;
  const uint64_t material_version = material ? material->version() : 0;
  const uint64_t overrides_version = item.overrides ? item.overrides->version() : 0;
  // Nothing to do when this program also made the previous draw of the pass and its material,
  // overrides and globals have the same addresses and versions. The version catches a value
  // changed in place, which the address alone would miss. The program has to be the previous one
  // because texture units are shared: another program in between may have bound its own pictures
  // to them.
  if (state_->program == &p && p.material == material && p.material_version == material_version &&
      p.overrides == item.overrides && p.overrides_version == overrides_version &&
      p.globals_version == globals.version())
    return;
  p.material = material;
  p.material_version = material_version;
  p.overrides = item.overrides;
  p.overrides_version = overrides_version;
  p.globals_version = globals.version();
  const Lookup values{{item.overrides, own, &globals}};
  for (const Uniform& u : p.uniforms) {
    switch (u.kind) {
      case ShaderProperty::Kind::Float: {
        float v = u.fallback.x;
        // An integer is accepted for a float uniform, but only when no layer has a float under the
        // id; with neither, the shader's own default is used.
        if (const float* f = values.find<float>(u.id))
          v = *f;
        else if (const int32_t* i = values.find<int32_t>(u.id))
          v = static_cast<float>(*i);
        glUniform1f(u.location, v);
        break;
      }
      case ShaderProperty::Kind::Vector: {
        glm::vec4 v = u.fallback.glm();
        // A colour fills a vector uniform as (r, g, b, a) when no layer has a vector under the id.
        if (const Vector4* vector = values.find<Vector4>(u.id))
          v = vector->glm();
        else if (const Color* c = values.find<Color>(u.id))
          v = {c->r, c->g, c->b, c->a};
        glUniform4fv(u.location, 1, glm::value_ptr(v));
        break;
      }
      case ShaderProperty::Kind::Texture: {
        // Scale and offset from the first slot there is; the picture from the first slot that
        // names one. A destroyed picture draws as the property's default.
        const TextureSlot* placed = values.find<TextureSlot>(u.id);
        const Texture* picture = nullptr;
        // Walks the layers again because a slot may carry only scale and offset. If the item's
        // slot has scale (2, 2) and no picture, that scale is used with the material's picture.
        for (const MaterialProperties* layer : values.layers)
          if (const TextureSlot* s = layer ? layer->find<TextureSlot>(u.id) : nullptr;
              s && s->texture.get()) {
            picture = s->texture.get();
            break;
          }
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
        GLuint name = texture(picture, stats);
        // Forgetting the picture makes the texel size below that of a 1 by 1 texture, which is
        // what the defaults are.
        if (!name) picture = nullptr, name = u.default_texture;
        glBindTexture(GL_TEXTURE_2D, name);
        // A negative location means the shader does not have the uniform; the same goes for the
        // texel size.
        if (u.scale_offset >= 0) {
          const Vector2 scale = placed ? placed->scale : Vector2(1, 1);
          const Vector2 offset = placed ? placed->offset : Vector2(0, 0);
          glUniform4f(u.scale_offset, scale.x, scale.y, offset.x, offset.y);
        }
        if (u.texel_size >= 0) {
          const float w = picture ? static_cast<float>(std::max(picture->width(), 1)) : 1.f;
          const float h = picture ? static_cast<float>(std::max(picture->height(), 1)) : 1.f;
          // A picture of 256 by 128 gives (1/256, 1/128, 256, 128); the clamp to 1 above avoids
          // dividing by zero.
          glUniform4f(u.texel_size, 1 / w, 1 / h, w, h);
        }
        break;
      }
      case ShaderProperty::Kind::FloatArray: {
        // The whole array is sent each time, with zeros after the end of a short list, so values
        // of an earlier, longer list do not linger. An array of 4 given 2 values gets those two
        // and then 0, 0; a list longer than the array is cut. The sizes passed to the copy are in
        // bytes.
        scratch_.assign(static_cast<size_t>(u.array_size) * sizeof(float), 0);
        if (const auto* list = values.find<std::vector<float>>(u.id))
          std::memcpy(scratch_.data(), list->data(), std::min(scratch_.size(), list->size() * sizeof(float)));
        glUniform1fv(u.location, u.array_size, reinterpret_cast<const float*>(scratch_.data()));
        break;
      }
      case ShaderProperty::Kind::VectorArray: {
        scratch_.assign(static_cast<size_t>(u.array_size) * sizeof(Vector4), 0);
        if (const auto* list = values.find<std::vector<Vector4>>(u.id))
          std::memcpy(scratch_.data(), list->data(),
                      std::min(scratch_.size(), list->size() * sizeof(Vector4)));
        glUniform4fv(u.location, u.array_size, reinterpret_cast<const float*>(scratch_.data()));
        break;
      }
    }
  }
  // Unit 0 is the active one outside this function, so texture binds made elsewhere do not disturb
  // the other units.
  glActiveTexture(GL_TEXTURE0);
}

namespace {

void set_blend(Blend blend) {
  if (blend == Blend::Off) return glDisable(GL_BLEND);
  glEnable(GL_BLEND);
  switch (blend) {
    case Blend::Alpha:
      // Alpha has factors of its own so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5
      // * 0.5 = 0.75. With the colour's factors it would be 0.25 + 0.25 = 0.5, and the target
      // would become more transparent.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case Blend::Premultiplied:
      // The colour already contains its alpha, so it is added unscaled.
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case Blend::Additive:
      // Adds light in proportion to the item's alpha and leaves the target's alpha alone.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
    case Blend::Multiply:
      // Colour becomes source times target, so 0.5 over 0.8 gives 0.4; the target's alpha is kept.
      glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
      break;
    case Blend::Off:
      break;
  }
}

void set_stencil(const StencilState& s) {
  // Set for each operation, None included, because the previous item may have been a hidden mask
  // that closed the colour channels.
  glColorMask(s.color_write, s.color_write, s.color_write, s.color_write);
  switch (s.op) {
    case StencilState::Op::None:
      glDisable(GL_STENCIL_TEST);
      return;
    case StencilState::Op::Test:
      glEnable(GL_STENCIL_TEST);
      // Content shows only where the buffer holds exactly its depth, and leaves the buffer
      // unchanged.
      glStencilFunc(GL_EQUAL, s.ref, 0xff);
      glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      return;
    case StencilState::Op::Increment:
      // A mask at depth d draws inside its parent mask (d - 1) and raises it to d.
      glEnable(GL_STENCIL_TEST);
      glStencilMask(0xff);
      // For a mask at depth 2 inside one at depth 1, the outer raises 0 to 1 and the inner raises
      // 1 to 2, only where the outer was drawn. Pixels that fail the stencil or depth test keep
      // their value.
      glStencilFunc(GL_EQUAL, s.ref > 0 ? s.ref - 1 : 0, 0xff);
      glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
      return;
    case StencilState::Op::Decrement:
      glEnable(GL_STENCIL_TEST);
      glStencilMask(0xff);
      // Undoes the increment once a mask's content is drawn: depth 2 goes back to 1 where it is 2,
      // so siblings under the same parent find the parent's value again.
      glStencilFunc(GL_EQUAL, s.ref, 0xff);
      glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
      return;
  }
}

bool same_stencil(const StencilState& a, const StencilState& b) {
  return a.op == b.op && a.ref == b.ref && a.color_write == b.color_write;
}

bool same_values(const MaterialProperties* a, const MaterialProperties* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  // Two separate blocks with equal contents still allow a merge; a null block and an empty one do
  // not count as equal.
  return a->values() == b->values();
}

// Whether `next` can join the draw call of `first` that so far ends at index `end`.
bool joins(const DrawItem& first, const DrawItem& next, uint32_t end) {
  // Ranges must touch: a first item covering indexes 0 to 5 has end 6, so the next must start at
  // 6. Everything that feeds the shader or the fixed state must match too, since one call draws
  // both with the first item's values. Deformed meshes stay out.
  return next.mesh == first.mesh && next.submesh == first.submesh && next.material == first.material &&
         next.first_index == end && next.index_count > 0 && next.bones.empty() &&
         next.blend_weights.empty() && first.bones.empty() && first.blend_weights.empty() &&
         same_stencil(next.stencil, first.stencil) && next.model == first.model &&
         same_values(next.overrides, first.overrides);
}

}  // namespace

void Device::draw(std::span<const DrawItem* const> items, const PassView& pass, RenderStats& stats) {
  State& s = *state_;
  // Uniforms and texture units may have changed since the last pass, so the first item must select
  // its program and apply all its values.
  s.program = nullptr;
  // A new number makes each program take this pass's matrices and fog at its first use below.
  ++pass_;
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glDisable(GL_SCISSOR_TEST);
  for (size_t i = 0; i < items.size();) {
    const DrawItem& item = *items[i];
    ++i;
    // Counts items handed in, including those skipped below; draw_calls counts what reached GL.
    ++stats.items;
    if (!item.mesh || item.mesh->destroyed()) continue;
    const bool deformed = !item.bones.empty() || !item.blend_weights.empty();
    const MeshBuffers& buffers = deformed ? deformed_mesh(*item.mesh, item.bones, item.blend_weights, stats)
                                          : upload_mesh(*item.mesh, stats);
    // A sub-mesh index outside the mesh skips the item.
    if (item.submesh < 0 || static_cast<size_t>(item.submesh) >= buffers.submeshes.size()) continue;
    const auto [sub_first, sub_count] = buffers.submeshes[static_cast<size_t>(item.submesh)];
    // The item's range is relative to its sub-mesh and is cut to fit. In a sub-mesh of 12 indexes,
    // a range from 6 with count 10 ends at 12; a start past the end gives an empty range, which is
    // skipped after the merge.
    uint32_t first = std::min(item.first_index, sub_count);
    uint32_t end = item.index_count ? std::min(first + item.index_count, sub_count) : sub_count;
    // Later items of the same run extend the range.
    while (i < items.size() && item.index_count && joins(item, *items[i], end)) {
      end = std::min(items[i]->first_index + items[i]->index_count, sub_count);
      ++i;
      ++stats.items;
    }
    if (end <= first) continue;

    const Material* material = item.material && !item.material->destroyed() ? item.material : nullptr;
    Program& p = material ? program(material->shader().get()) : *error_program_;
    // Must come before any uniform is set, because glUniform calls act on the program in use.
    if (s.program != &p) glUseProgram(p.id);
    if (s.blend != p.blend) set_blend(s.blend = p.blend);
    // Packs the depth state into one number to compare: bit 0 turns the test on, bit 1 allows
    // writes, and the comparison sits above them. GL writes no depth while the test is off, so a
    // program that writes but always passes still needs bit 0: its low bits are 11, and without
    // writes they are 00.
    const int depth = (p.ztest != DepthTest::Always || p.zwrite ? 1 : 0) | (p.zwrite ? 2 : 0) |
                      (static_cast<int>(p.ztest) << 2);
    if (s.depth != depth) {
      s.depth = depth;
      if (depth & 1) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(p.ztest == DepthTest::Always ? GL_ALWAYS
                    : p.ztest == DepthTest::Less ? GL_LESS
                                                 : GL_LEQUAL);
      } else {
        glDisable(GL_DEPTH_TEST);
      }
      glDepthMask(p.zwrite ? GL_TRUE : GL_FALSE);
    }
    if (s.cull != static_cast<int>(p.cull)) {
      s.cull = static_cast<int>(p.cull);
      if (p.cull == Cull::Off)
        glDisable(GL_CULL_FACE);
      else
        glEnable(GL_CULL_FACE), glCullFace(p.cull == Cull::Back ? GL_BACK : GL_FRONT);
    }
    // The assignment records the new state and passes it on in one step, so the record cannot fall
    // behind GL.
    if (!same_stencil(s.stencil, item.stencil)) set_stencil(s.stencil = item.stencil);
    apply_uniforms(p, item, material, stats);
    // Skinned vertices are already in world space.
    const glm::mat4 model = item.bones.empty() ? item.model : glm::mat4(1);
    // The matrix is stored in the program, so it is sent again only when it changes or another
    // program drew last.
    if (s.program != &p || p.last_model != model) {
      p.last_model = model;
      glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
    }
    // Each program keeps its own copy of these values, so each needs them once a pass, however
    // often the items switch between programs.
    if (p.pass != pass_) {
      p.pass = pass_;
      glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(pass.view));
      glUniformMatrix4fv(p.view_projection, 1, GL_FALSE, glm::value_ptr(pass.view_projection));
      // Width, height, then 1 + 1/width and 1 + 1/height: a viewport 800 wide gives 1.00125 in the
      // third place. It is the viewport's size, which can be smaller than the target's.
      glUniform4f(p.screen_params, float(viewport[2]), float(viewport[3]), 1 + 1.f / float(viewport[2]),
                  1 + 1.f / float(viewport[3]));
      glUniform4f(p.fog_color, pass.fog_color.r, pass.fog_color.g, pass.fog_color.b, pass.fog_color.a);
      glUniform4f(p.fog_params, float(pass.fog_mode), pass.fog_density, pass.fog_start, pass.fog_end);
    }
    // Recorded only now, because apply_uniforms() and the matrix check above compare with the
    // program of the draw before.
    s.program = &p;
    glBindVertexArray(buffers.vao);  // uploads above may have bound another
    // The last argument is an offset in bytes into the bound index buffer: a sub-mesh starting at
    // index 300 and a range starting at 6 give 306 * 4 = 1224.
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(end - first), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<uintptr_t>(sub_first + first) * sizeof(uint32_t)));
    ++stats.draw_calls;
  }
  glBindVertexArray(0);
  // Leave the masks open for clears and blits.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_STENCIL_TEST);
  // Matches what the two calls above left in GL, so the next pass does not skip a change it needs.
  s.stencil = {StencilState::Op::None, 0, true};
}

void Device::read_pixels(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* out) {
  // Rows are packed without padding, so out must hold width * height * 4 bytes: 2 by 3 pixels take
  // 24. Pixels come from the framebuffer bound for reading, lowest row first.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
}

void Device::copy(const RenderTexture* from, const RenderTexture* to) {
  // Null on either side means the screen buffer. Only colour is copied, stretched with linear
  // filtering when the sizes differ, and the screen buffer is bound afterwards whatever was bound
  // before.
  RenderStats ignored;
  const GLuint source = from ? target_framebuffer(*from, ignored) : screen_framebuffer_;
  const GLuint destination = to ? target_framebuffer(*to, ignored) : screen_framebuffer_;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
  glBlitFramebuffer(0, 0, from ? from->width() : width_, from ? from->height() : height_, 0, 0,
                    to ? to->width() : width_, to ? to->height() : height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, screen_framebuffer_);
}

void Device::present(uint32_t window, int32_t width, int32_t height) {
  // Stretches the whole screen buffer over the given framebuffer, then binds the screen buffer
  // again so that later drawing does not land in the window.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, window);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, screen_framebuffer_);
}

}  // namespace engine::gl
