/*
 * Records drawing commands and replays them later for a camera. The recording calls only append to
 * commands_; no GL work happens until execute() walks the list in order. execute() keeps the list,
 * so one buffer can be replayed again and again until Clear(), while the temporaries it makes last
 * for one run. The camera functions near the end keep the pairs of event and buffer, and the
 * reflection blocks publish the types.
 */
#include "engine/render/command_buffer.h"

#include <algorithm>
#include <map>

#include "engine/render/camera.h"
#include "engine/render/gl/device.h"
#include "engine/render/graphics.h"
#include "reflect/builder.h"

namespace engine {

void CommandBuffer::GetTemporaryRT(int32_t id, int32_t width, int32_t height, int32_t depth,
                                   FilterMode filter) {
  commands_.emplace_back(GetTemporary{id, width, height, depth, filter});
}
void CommandBuffer::ReleaseTemporaryRT(int32_t id) { commands_.emplace_back(Release{id}); }
void CommandBuffer::Blit(RenderTargetId source, RenderTargetId destination,
                         const reflect::Ref<Material>& material, int32_t pass) {
  commands_.emplace_back(BlitTo{std::move(source), std::move(destination), material, pass});
}
// The name becomes an id while recording, so a replay does no lookup by name.
void CommandBuffer::SetGlobalFloat(std::string_view name, float value) {
  commands_.emplace_back(SetGlobal{Shader::PropertyToID(name), value});
}
void CommandBuffer::SetGlobalVector(std::string_view name, Vector4 value) {
  commands_.emplace_back(SetGlobal{Shader::PropertyToID(name), value});
}
void CommandBuffer::SetGlobalTexture(std::string_view name, RenderTargetId texture) {
  commands_.emplace_back(SetGlobalTarget{Shader::PropertyToID(name), std::move(texture)});
}

void CommandBuffer::execute(const Camera& camera, const reflect::Ref<RenderTexture>& current) const {
  gl::Device* device = gl::Device::current();
  if (!device) return;
  // Temporaries by id, for this run alone: an id made in one run is unknown in the next.
  std::map<int32_t, reflect::Ref<RenderTexture>> temporaries;
  // The screen is no texture: a command that reads it reads a copy made on first use.
  reflect::Ref<RenderTexture> screen_copy;
  // With reading false, a null result for the camera's target means the screen itself; with
  // reading true, the screen is replaced by a copy that a shader can sample.
  auto texture_of = [&](const RenderTargetId& id, bool reading) -> reflect::Ref<Texture> {
    switch (id.kind) {
      case RenderTargetId::Kind::Temporary: {
        auto it = temporaries.find(id.id);
        return it == temporaries.end() ? reflect::Ref<Texture>() : reflect::Ref<Texture>(it->second);
      }
      case RenderTargetId::Kind::Texture:
        return id.texture;
      case RenderTargetId::Kind::CurrentActive:
      case RenderTargetId::Kind::CameraTarget:
        if (current || !reading) return current;
        // Made once a run: later reads get the same copy, which shows the screen as it was at the
        // first read.
        if (!screen_copy) {
          screen_copy = RenderTexture::GetTemporary(device->width(), device->height(), 0);
          device->copy(nullptr, screen_copy.get());
        }
        return screen_copy;
    }
    return {};
  };
  for (const Command& command : commands_) {
    if (const auto* get = std::get_if<GetTemporary>(&command)) {
      // A camera 1920 wide and a width of -2 give 1920 / 2 = 960. The division drops the
      // remainder, so 1919 gives 959. Sizes from zero up are taken as they are.
      const int32_t w = get->width < 0 ? camera.pixelWidth() / -get->width : get->width;
      const int32_t h = get->height < 0 ? camera.pixelHeight() / -get->height : get->height;
      auto made = RenderTexture::GetTemporary(w, h, get->depth);
      made->filterMode = get->filter;
      // Asking again for an id replaces its texture. The new one was taken before the old one goes
      // back, so the pool cannot hand out the same texture for both.
      if (auto old = temporaries.find(get->id); old != temporaries.end())
        RenderTexture::ReleaseTemporary(old->second);
      temporaries[get->id] = made;
    } else if (const auto* release = std::get_if<Release>(&command)) {
      if (auto it = temporaries.find(release->id); it != temporaries.end()) {
        RenderTexture::ReleaseTemporary(it->second);
        temporaries.erase(it);
      }
    } else if (const auto* blit = std::get_if<BlitTo>(&command)) {
      const reflect::Ref<Texture> source = texture_of(blit->source, true);
      const reflect::Ref<Texture> destination = texture_of(blit->destination, false);
      auto* target = dynamic_cast<RenderTexture*>(destination.get());
      if (destination && !target) continue;  // only render textures can be drawn into
      Graphics::Blit(source, reflect::Ref<RenderTexture>(target), blit->material, blit->pass);
    } else if (const auto* global = std::get_if<SetGlobal>(&command)) {
      Shader::globals().set(global->id, global->value);
    } else if (const auto* target = std::get_if<SetGlobalTarget>(&command)) {
      // Resolved now and not when recorded, so the slot gets whatever the id stands for at this
      // point of the list.
      Shader::globals().set(target->id, TextureSlot{texture_of(target->texture, true)});
    }
  }
  // Temporaries the buffer did not release go back to the pool; globals may still show them.
  for (auto& [id, texture] : temporaries) RenderTexture::ReleaseTemporary(texture);
  if (screen_copy) RenderTexture::ReleaseTemporary(screen_copy);
}

void Camera::AddCommandBuffer(CameraEvent event, const reflect::Ref<CommandBuffer>& buffer) {
  // A buffer added more than once has an entry for each call; null is ignored.
  if (buffer) command_buffers_.emplace_back(event, buffer);
}

void Camera::RemoveCommandBuffer(CameraEvent event, const reflect::Ref<CommandBuffer>& buffer) {
  // Erases each entry with this event and buffer, so a buffer added twice goes in one call. Its
  // entries under other events stay.
  std::erase_if(command_buffers_, [&](const auto& entry) {
    return entry.first == event && entry.second.get() == buffer.get();
  });
}

void Camera::RemoveCommandBuffers(CameraEvent event) {
  std::erase_if(command_buffers_, [&](const auto& entry) { return entry.first == event; });
}

}  // namespace engine

VUSK_ENUM(engine::CameraEvent) {
  type.value("BeforeImageEffects", engine::CameraEvent::BeforeImageEffects);
  type.value("AfterImageEffects", engine::CameraEvent::AfterImageEffects);
  type.value("AfterEverything", engine::CameraEvent::AfterEverything);
}

VUSK_CLASS(engine::CommandBuffer, reflect::Object) {
  type.constructor<>();
  type.field("name", &Self::name);
  type.method("GetTemporaryRT", &Self::GetTemporaryRT).defaults(0, 0);
  type.method("ReleaseTemporaryRT", &Self::ReleaseTemporaryRT);
  type.method("SetGlobalFloat", &Self::SetGlobalFloat);
  type.method("SetGlobalVector", &Self::SetGlobalVector);
  type.method("Clear", &Self::Clear);
}
