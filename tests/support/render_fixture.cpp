/*
 * Draws frames of a world into a headless display and reads the pixels back, with helpers that
 * build quads, materials and draw items to put in them. The constructor opens the display, then
 * the render system on it, then the screen camera. A test steps the world with frame and
 * afterwards looks at single pixels or saves the whole buffer.
 */
#include "support/render_fixture.h"

#include "base/file.h"
#include "engine/assets/texture.h"
#include "engine/render/gl/device.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace render_test {

RenderFixture::RenderFixture(int width, int height) : width_(width), height_(height) {
  display = engine::Display::open({true, width, height, "test"});
  renderer = std::make_unique<engine::RenderSystem>(world, *display);
  camera = add_camera();
}

RenderFixture::~RenderFixture() {
  // The renderer was built on a reference to the display, so it must go first.
  renderer.reset();
  display.reset();
}

reflect::Ref<engine::Camera> RenderFixture::add_camera(engine::Color clear, float depth,
                                                       const reflect::Ref<engine::RenderTexture>& target) {
  auto object = world.create_object("Camera");
  auto cam = object->AddComponent<engine::Camera>();
  // Set before the size is read below, so that a camera with a target texture is fitted to that
  // texture and not to the screen.
  cam->targetTexture = target;
  cam->orthographic = true;
  const float w = float(cam->targetWidth()), h = float(cam->targetHeight());
  // The orthographic size is half the view height. A target of 64 by 64 gives 32, and with the
  // camera at (32, 32) the view covers 0 to 64 both ways.
  cam->orthographicSize = h / 2;
  cam->nearClipPlane = 0.1f;
  cam->farClipPlane = 100;
  cam->clearFlags = engine::CameraClearFlags::SolidColor;
  cam->backgroundColor = clear;
  cam->depth = depth;
  // From z = -10 the plane z = 0 is 10 units away, between the near plane at 0.1 and the far plane
  // at 100.
  object->transform().set_position(glm::vec3(w / 2, h / 2, -10));
  return cam;
}

// A fixed step, so the result does not depend on how fast the test runs.
void RenderFixture::frame() { world.frame(1.0 / 60); }

engine::Color32 RenderFixture::pixel(int x, int y) const {
  uint8_t rgba[4] = {0, 0, 0, 0};
  // The last camera may have drawn to a texture; binding null makes the read come from the screen
  // buffer.
  display->device().bind_target(nullptr);
  display->device().read_pixels(x, y, 1, 1, rgba);
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

void RenderFixture::save_png(const std::filesystem::path& file) const {
  std::vector<uint8_t> rgba(size_t(width_) * height_ * 4);
  display->device().bind_target(nullptr);
  display->device().read_pixels(0, 0, width_, height_, rgba.data());
  auto picture = reflect::make<engine::Texture2D>(width_, height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      // Rows are packed without padding: at width 64, pixel (3, 2) starts at byte (2 * 64 + 3) * 4
      // = 524.
      const uint8_t* p = &rgba[(size_t(y) * width_ + x) * 4];
      // Alpha is written as 1 whatever the buffer holds, so the saved picture is opaque.
      picture->SetPixel(x, y, engine::Color(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1));
    }
  base::write_file_atomic(file, base::ByteView(picture->EncodeToPNG()));
}

reflect::Ref<engine::Mesh> quads(const std::vector<engine::Rect>& rects) {
  auto mesh = reflect::make<engine::Mesh>();
  mesh->submeshes.resize(1);
  for (const engine::Rect& r : rects) {
    // Taken before the four corners are added, so it is the index of this quad's first vertex.
    const auto base = static_cast<uint32_t>(mesh->vertices.size());
    mesh->vertices.insert(mesh->vertices.end(), {{r.x, r.y, 0},
                                                 {r.x, r.y + r.height, 0},
                                                 {r.x + r.width, r.y + r.height, 0},
                                                 {r.x + r.width, r.y, 0}});
    mesh->uv[0].insert(mesh->uv[0].end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->colors.insert(mesh->colors.end(), 4, engine::Color32(255, 255, 255, 255));
    // Two triangles sharing the diagonal from corner 0 to corner 2. The second quad has base 4 and
    // adds 4 5 6 6 7 4.
    for (uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) mesh->submeshes[0].push_back(base + i);
  }
  // Comes after the last edit, so the mesh is marked with its arrays complete.
  mesh->MarkChanged();
  return mesh;
}

reflect::Ref<engine::Material> material(engine::Color color, const char* shader) {
  auto made = reflect::make<engine::Material>(engine::Shader::Find(shader));
  made->put_color(color);
  return made;
}

// The item holds plain pointers, so mesh and material must outlive its use. Quad 2 starts at index
// 12; without a material the queue is 2000.
engine::DrawItem quad_item(const engine::Mesh& mesh, int index, engine::Material* material) {
  engine::DrawItem item;
  item.mesh = &mesh;
  item.first_index = static_cast<uint32_t>(index) * 6;
  item.index_count = 6;
  item.material = material;
  item.key.queue = material ? material->queue() : 2000;
  item.key.sequence = static_cast<uint32_t>(index);
  return item;
}

}  // namespace render_test
