/*
 * Keeps a process-wide list of temporary render textures so that a request can reuse a released
 * one instead of making a new one. GetTemporary marks an entry as taken, ReleaseTemporary marks it
 * free but leaves it in the list, and tick_temporaries destroys entries that stay free too long.
 * The active texture is a separate static that the pool never touches.
 */
#include <algorithm>

#include "engine/render/render_texture.h"

namespace engine {

namespace {

// Released temporaries wait this many frames for a taker before they are freed.
constexpr int kIdleFrames = 15;

struct Temporary {
  reflect::Ref<RenderTexture> texture;
  // A new entry starts as taken because GetTemporary adds it while handing its texture out.
  bool in_use = true;
  int idle_frames = 0;
};

std::vector<Temporary>& pool() {
  static std::vector<Temporary> temporaries;
  return temporaries;
}

reflect::Ref<RenderTexture>& active() {
  static reflect::Ref<RenderTexture> texture;
  return texture;
}

}  // namespace

reflect::Ref<RenderTexture> RenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depth,
                                                        RenderTextureFormat format) {
  width = std::clamp(width, 1, 16384);
  height = std::clamp(height, 1, 16384);
  // Every positive depth becomes 24, so requests for 16 and 24 bits share entries and the exact
  // comparison below still matches.
  depth = depth > 0 ? 24 : 0;
  for (Temporary& t : pool())
    if (!t.in_use && t.texture && t.texture->width() == width && t.texture->height() == height &&
        t.texture->depth() == depth && t.texture->format() == format) {
      t.in_use = true;
      // The last taker may have changed these, so a reused texture gets them set again.
      t.texture->wrapMode = TextureWrapMode::Clamp;
      t.texture->filterMode = FilterMode::Bilinear;
      return t.texture;
    }
  auto texture = reflect::make<RenderTexture>(width, height, depth, format);
  texture->name = "TempBuffer";
  // Effects sample past their edges: clamped, so a border never wraps to the other side.
  texture->wrapMode = TextureWrapMode::Clamp;
  pool().push_back({texture});
  return texture;
}

// A texture the pool does not hold, or one already released, matches no entry and is left alone.
void RenderTexture::ReleaseTemporary(const reflect::Ref<RenderTexture>& texture) {
  for (Temporary& t : pool())
    if (t.texture.get() == texture.get() && t.in_use) {
      t.in_use = false;
      t.idle_frames = 0;
      return;
    }
}

void RenderTexture::tick_temporaries() {
  std::erase_if(pool(), [](Temporary& t) {
    if (!t.texture) return true;
    // Only free entries count up: ticks 1 to 15 after the release keep the texture, the 16th
    // destroys it.
    if (t.in_use || ++t.idle_frames <= kIdleFrames) return false;
    t.texture->destroy();
    return true;
  });
}

RenderTexture::TemporaryCounts RenderTexture::temporary_counts() {
  TemporaryCounts counts;
  for (const Temporary& t : pool()) {
    if (!t.texture) continue;
    ++counts.live;
    counts.taken += t.in_use;
  }
  return counts;
}

reflect::Ref<RenderTexture> RenderTexture::get_active() { return active(); }
void RenderTexture::set_active(const reflect::Ref<RenderTexture>& texture) { active() = texture; }

}  // namespace engine
