/*
 * Builds the meshes of sprite images and raw textures, and works out the sizes they ask for.
 * Setters compare, store and mark the graphic dirty; OnPopulateMesh later clears the mesh and
 * hands over to the routine for the image's type. Those routines share the same helpers: a
 * pixel-adjusted rectangle, borders in canvas units, and outer and inner uv rectangles taken from
 * the active sprite. Radial fills start from whole quads and cut positions and uvs alike. RawImage
 * needs a single quad over its uv rectangle.
 */
#include "engine/canvas/image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/canvas/canvas.h"

namespace engine {

namespace {

using Quad = std::array<glm::vec2, 4>;  // BL, TL, TR, BR

void add_quad(VertexHelper& vh, glm::vec2 lo, glm::vec2 hi, Color32 c, glm::vec2 uv_lo, glm::vec2 uv_hi) {
  // Read before the vertices go in, so the indexes hold however many quads the mesh already has.
  // The two triangles share the diagonal from bottom-left to top-right.
  const int32_t start = vh.currentVertCount();
  vh.AddVert({lo.x, lo.y, 0}, c, {uv_lo.x, uv_lo.y});
  vh.AddVert({lo.x, hi.y, 0}, c, {uv_lo.x, uv_hi.y});
  vh.AddVert({hi.x, hi.y, 0}, c, {uv_hi.x, uv_hi.y});
  vh.AddVert({hi.x, lo.y, 0}, c, {uv_hi.x, uv_lo.y});
  vh.AddTriangle(start, start + 1, start + 2);
  vh.AddTriangle(start + 2, start + 3, start);
}

void add_quad(VertexHelper& vh, const Quad& xy, Color32 c, const Quad& uv) {
  const int32_t start = vh.currentVertCount();
  for (int i = 0; i < 4; ++i) vh.AddVert({xy[i].x, xy[i].y, 0}, c, {uv[i].x, uv[i].y});
  vh.AddTriangle(start, start + 1, start + 2);
  vh.AddTriangle(start + 2, start + 3, start);
}

// Cuts one corner quad along a line through `corner` at the fill's angle.
void radial_cut(Quad& q, float cos, float sin, bool invert, int corner) {
  // i2 is the corner opposite the pivot, i1 and i3 are its neighbours. In both branches cos places
  // points along x and sin along y, as fractions of the way from i0 to i2.
  const int i0 = corner, i1 = (corner + 1) % 4, i2 = (corner + 2) % 4, i3 = (corner + 3) % 4;
  if ((corner & 1) == 1) {
    if (sin > cos) {
      // Scales the larger of the two to 1, which puts the end of the line on the quad's far edge.
      // At 67.5 degrees cos 0.383 over sin 0.924 gives 0.414, so the line leaves the quad 41% of
      // the way across.
      cos /= sin, sin = 1;
      if (invert) q[i2].x = q[i1].x = lerp_unclamped(q[i0].x, q[i2].x, cos);
    } else if (cos > sin) {
      sin /= cos, cos = 1;
      if (!invert) q[i3].y = q[i2].y = lerp_unclamped(q[i0].y, q[i2].y, sin);
    } else {
      cos = sin = 1;
    }
    if (!invert)
      q[i3].x = lerp_unclamped(q[i0].x, q[i2].x, cos);
    else
      q[i1].y = lerp_unclamped(q[i0].y, q[i2].y, sin);
  } else {
    if (cos > sin) {
      sin /= cos, cos = 1;
      if (!invert) q[i2].y = q[i1].y = lerp_unclamped(q[i0].y, q[i2].y, sin);
    } else if (sin > cos) {
      cos /= sin, sin = 1;
      if (invert) q[i3].x = q[i2].x = lerp_unclamped(q[i0].x, q[i2].x, cos);
    } else {
      cos = sin = 1;
    }
    if (invert)
      q[i3].y = lerp_unclamped(q[i0].y, q[i2].y, sin);
    else
      q[i1].x = lerp_unclamped(q[i0].x, q[i2].x, cos);
  }
}

bool radial_cut(Quad& xy, Quad& uv, float fill, bool invert, int corner) {
  // False means there is nothing to draw, and the caller must then skip the quad.
  if (fill < 0.001f) return false;
  // Neighbouring corners face opposite ways round the quad, so the sense flips on odd ones to keep
  // one direction of turn. From corner 0 with invert set, a fill of 0.25 becomes 0.75 of 90
  // degrees, or 67.5, and leaves a sliver along the left edge.
  if ((corner & 1) == 1) invert = !invert;
  if (!invert && fill > 0.999f) return true;
  float angle = std::clamp(fill, 0.f, 1.f);
  if (invert) angle = 1 - angle;
  angle *= glm::radians(90.f);
  const float cos = std::cos(angle), sin = std::sin(angle);
  radial_cut(xy, cos, sin, invert, corner);
  // The uvs get the same cut as the positions, so the picture is cropped in place and not
  // squeezed.
  radial_cut(uv, cos, sin, invert, corner);
  return true;
}

}  // namespace

void Image::set_sprite(const reflect::Ref<Sprite>& sprite) {
  if (sprite == m_Sprite) return;
  m_Sprite = sprite;
  SetAllDirty();
}

void Image::set_overrideSprite(const reflect::Ref<Sprite>& sprite) {
  // Compares with the override itself, not the active sprite. Setting null brings m_Sprite back
  // into view.
  if (sprite == m_OverrideSprite) return;
  m_OverrideSprite = sprite;
  SetAllDirty();
}

void Image::set_fillMethod(FillMethod method) {
  if (method == m_FillMethod) return;
  m_FillMethod = method;
  // Origin numbers mean different edges or corners for each method, so the old one is dropped.
  // Callers must set the method first and the origin after it.
  m_FillOrigin = 0;
  SetVerticesDirty();
}

void Image::set_fillAmount(float amount) { set(m_FillAmount, std::clamp(amount, 0.f, 1.f)); }

// A sprite of 200 pixels per unit on a reference of 100 gives 2, so 64 pixels cover 32 units.
// Without a sprite or a canvas, 100 stands in for its side; a reference of zero or less gives 1,
// which keeps the result usable as a divisor.
float Image::pixelsPerUnit() const {
  const auto s = activeSprite();
  const float sprite_ppu = s ? s->pixelsPerUnit : 100;
  const Canvas* c = canvas();
  const float reference = c ? c->referencePixelsPerUnit() : 100;
  return reference > 0 ? sprite_ppu / reference : 1;
}

bool Image::hasBorder() const {
  const auto s = activeSprite();
  return s && (s->border.x != 0 || s->border.y != 0 || s->border.z != 0 || s->border.w != 0);
}

reflect::Ref<Texture> Image::mainTexture() const {
  // A sprite whose texture has not arrived yields null here and not the white fallback;
  // OnPopulateMesh draws nothing in that state.
  if (const auto s = activeSprite()) return s->texture;
  return materialTextureOrWhite();
}

void Image::SetNativeSize() {
  const auto s = activeSprite();
  if (!s) return;
  const float ppu = pixelsPerUnit();
  RectTransform& r = rectTransform();
  // Brings the anchors together first, so that the size delta is the full size and not an addition
  // to a stretched one.
  r.set_anchor_max(r.anchor_min());
  r.set_size_delta({s->rect.z / ppu, s->rect.w / ppu});
  SetAllDirty();
}

float Image::preferredWidth() const {
  const auto s = activeSprite();
  if (!s) return 0;
  // Sliced and tiled centres can take whatever length is left, so just the borders count: 12 and
  // 12 pixels at 2 pixels per unit ask for 12 units.
  if (m_Type == Type::Sliced || m_Type == Type::Tiled) return (s->border.x + s->border.z) / pixelsPerUnit();
  return s->rect.z / pixelsPerUnit();
}

float Image::preferredHeight() const {
  const auto s = activeSprite();
  if (!s) return 0;
  if (m_Type == Type::Sliced || m_Type == Type::Tiled) return (s->border.y + s->border.w) / pixelsPerUnit();
  return s->rect.w / pixelsPerUnit();
}

// A sprite rect holds x, y, width and height in pixels. (64, 0, 32, 32) on a 128 by 64 texture
// becomes (0.5, 0, 0.75, 0.5). Without a usable texture size the whole 0..1 range is returned,
// which avoids dividing by zero.
glm::vec4 Image::outer_uv() const {
  const auto s = activeSprite();
  if (!s || !s->texture || s->texture->width() <= 0 || s->texture->height() <= 0) return {0, 0, 1, 1};
  const float w = float(s->texture->width()), h = float(s->texture->height());
  return {s->rect.x / w, s->rect.y / h, (s->rect.x + s->rect.z) / w, (s->rect.y + s->rect.w) / h};
}

// Borders run left, bottom, right, top, so z and w are taken off the far edges. With borders of 8,
// the sprite above gives (0.5625, 0.125, 0.6875, 0.375).
glm::vec4 Image::inner_uv() const {
  const auto s = activeSprite();
  if (!s || !s->texture || s->texture->width() <= 0 || s->texture->height() <= 0) return {0, 0, 1, 1};
  const float w = float(s->texture->width()), h = float(s->texture->height());
  return {(s->rect.x + s->border.x) / w, (s->rect.y + s->border.y) / h,
          (s->rect.x + s->rect.z - s->border.z) / w, (s->rect.y + s->rect.w - s->border.w) / h};
}

glm::vec4 Image::border_units() const {
  const auto s = activeSprite();
  if (!s) return glm::vec4(0);
  glm::vec4 border = s->border.glm() / (pixelsPerUnit() * m_PixelsPerUnitMultiplier);
  const Rect adjusted = GetPixelAdjustedRect();
  const glm::vec2 original = rectTransform().size();
  const glm::vec2 size{adjusted.width, adjusted.height};
  for (int axis = 0; axis < 2; ++axis) {
    if (original[axis] != 0) {
      // Pixel adjustment may have resized the rectangle; the borders follow by the same ratio.
      // Index axis + 2 is the border on the opposite side.
      const float ratio = size[axis] / original[axis];
      border[axis] *= ratio, border[axis + 2] *= ratio;
    }
    // Borders wider than the rectangle shrink together instead of overlapping.
    const float combined = border[axis] + border[axis + 2];
    // Borders of 30 and 10 on a width of 20 are scaled by 0.5 to 15 and 5, which meet exactly.
    if (size[axis] < combined && combined != 0) {
      const float ratio = size[axis] / combined;
      border[axis] *= ratio, border[axis + 2] *= ratio;
    }
  }
  return border;
}

glm::vec4 Image::drawing_dimensions(bool should_preserve_aspect) const {
  Rect r = GetPixelAdjustedRect();
  const auto s = activeSprite();
  const glm::vec2 size = s ? glm::vec2(s->rect.z, s->rect.w) : glm::vec2(0);
  if (should_preserve_aspect && size.x > 0 && size.y > 0 && r.width > 0 && r.height > 0) {
    const float sprite_ratio = size.x / size.y, rect_ratio = r.width / r.height;
    const glm::vec2 pivot = rectTransform().pivot();
    if (sprite_ratio > rect_ratio) {
      const float old = r.height;
      r.height = r.width / sprite_ratio;
      // Shares out the freed space so that the pivot point stays put. A 200 by 100 sprite in a 100
      // by 100 rectangle becomes 50 high, and a pivot of 0.5 moves it up by 25.
      r.y += (old - r.height) * pivot.y;
    } else {
      const float old = r.width;
      r.width = r.height * sprite_ratio;
      r.x += (old - r.width) * pivot.x;
    }
  }
  return {r.xMin(), r.yMin(), r.xMax(), r.yMax()};
}

void Image::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  const auto s = activeSprite();
  // Must be recorded before the early return below: a null stored here is what lets
  // refresh_sources notice the texture when it arrives. The pointer is just compared, never
  // followed.
  populated_texture_ = s ? s->texture.get() : nullptr;
  if (s && !s->texture) return;  // a sprite waiting for its atlas shows nothing yet
  // tiled() reads the sprite without a check and relies on this branch. Filled may go on, since it
  // copes with having no sprite.
  if (!s && m_Type != Type::Filled) {
    simple(vh);
    return;
  }
  switch (m_Type) {
    case Type::Simple:
      simple(vh);
      break;
    case Type::Sliced:
      sliced(vh);
      break;
    case Type::Tiled:
      tiled(vh);
      break;
    case Type::Filled:
      filled(vh);
      break;
  }
}

void Image::refresh_sources() {
  // A late-bound atlas hands its picture to the sprite without telling anyone.
  if (const auto s = activeSprite(); s && s->texture.get() != populated_texture_) SetVerticesDirty();
}

void Image::simple(VertexHelper& vh) const {
  const glm::vec4 v = drawing_dimensions(m_PreserveAspect);
  const glm::vec4 uv = outer_uv();
  add_quad(vh, {v.x, v.y}, {v.z, v.w}, Color32(m_Color), {uv.x, uv.y}, {uv.z, uv.w});
}

void Image::sliced(VertexHelper& vh) const {
  if (!hasBorder()) {
    simple(vh);
    return;
  }
  const glm::vec4 outer = outer_uv(), inner = inner_uv();
  const Rect r = GetPixelAdjustedRect();
  const glm::vec4 b = border_units();
  // Four cut lines per axis; x and y are later picked from different entries. A width of 100 with
  // borders of 10 gives columns at 0, 10, 90 and 100, so the corners keep their size while the
  // middle stretches.
  const glm::vec2 pos[4] = {
      {r.x, r.y}, {r.x + b.x, r.y + b.y}, {r.xMax() - b.z, r.yMax() - b.w}, {r.xMax(), r.yMax()}};
  const glm::vec2 uv[4] = {{outer.x, outer.y}, {inner.x, inner.y}, {inner.z, inner.w}, {outer.z, outer.w}};
  const Color32 c(m_Color);
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      if (!m_FillCenter && x == 1 && y == 1) continue;
      add_quad(vh, {pos[x].x, pos[y].y}, {pos[x + 1].x, pos[y + 1].y}, c, {uv[x].x, uv[y].y},
               {uv[x + 1].x, uv[y + 1].y});
    }
  }
}

void Image::tiled(VertexHelper& vh) const {
  const auto s = activeSprite();
  const glm::vec4 outer = outer_uv(), inner = inner_uv();
  const Rect r = GetPixelAdjustedRect();
  const glm::vec4 b = border_units();
  const float ppu = pixelsPerUnit() * m_PixelsPerUnitMultiplier;
  glm::vec2 tile{(s->rect.z - s->border.x - s->border.z) / ppu,
                 (s->rect.w - s->border.y - s->border.w) / ppu};
  const glm::vec2 lo{r.x + b.x, r.y + b.y}, hi{r.xMax() - b.z, r.yMax() - b.w};
  for (int axis = 0; axis < 2; ++axis) {
    // Borders that use up the sprite leave no centre to repeat, so one tile spans the gap. The
    // small floor keeps the step in runs above zero, without which its loop would not end.
    if (tile[axis] <= 0) tile[axis] = std::max(hi[axis] - lo[axis], 1e-3f);
  }
  // Keep the mesh within 16-bit indexes: at most 16000 tiles, larger ones beyond that.
  const glm::vec2 count = glm::ceil(glm::max(hi - lo, glm::vec2(0)) / tile);
  // Both axes grow by the square root of the excess: 400 by 160 tiles make 64000, four times the
  // limit, so tiles double in size and the grid becomes 200 by 80.
  if (count.x * count.y > 16000) tile *= std::sqrt(count.x * count.y / 16000);
  const Color32 c(m_Color);
  // Runs of tiles from a to b along one axis, each cut short at b; `emit` gets the span and the
  // fraction of a tile it covers.
  auto runs = [](float a, float b, float size, auto&& emit) {
    // From 0 to 25 in steps of 10 the spans are 0..10, 10..20 and 20..25, the last with fraction
    // 0.5.
    for (float p = a; p < b; p += size) emit(p, std::min(p + size, b), (std::min(p + size, b) - p) / size);
  };
  if (m_FillCenter) {
    runs(lo.y, hi.y, tile.y, [&](float y0, float y1, float fy) {
      runs(lo.x, hi.x, tile.x, [&](float x0, float x1, float fx) {
        // The far uv stops at the covered fraction, so a tile cut short shows part of the picture
        // at its normal scale.
        add_quad(vh, {x0, y0}, {x1, y1}, c, {inner.x, inner.y},
                 {inner.x + (inner.z - inner.x) * fx, inner.y + (inner.w - inner.y) * fy});
      });
    });
  }
  if (!hasBorder()) return;
  // Side borders repeat with the same step as the centre rows, which keeps their patterns in line.
  runs(lo.y, hi.y, tile.y, [&](float y0, float y1, float fy) {
    const float v1 = inner.y + (inner.w - inner.y) * fy;
    add_quad(vh, {r.x, y0}, {lo.x, y1}, c, {outer.x, inner.y}, {inner.x, v1});
    add_quad(vh, {hi.x, y0}, {r.xMax(), y1}, c, {inner.z, inner.y}, {outer.z, v1});
  });
  runs(lo.x, hi.x, tile.x, [&](float x0, float x1, float fx) {
    const float u1 = inner.x + (inner.z - inner.x) * fx;
    add_quad(vh, {x0, r.y}, {x1, lo.y}, c, {inner.x, outer.y}, {u1, inner.y});
    add_quad(vh, {x0, hi.y}, {x1, r.yMax()}, c, {inner.x, inner.w}, {u1, outer.w});
  });
  add_quad(vh, {r.x, r.y}, lo, c, {outer.x, outer.y}, {inner.x, inner.y});
  add_quad(vh, {r.x, hi.y}, {lo.x, r.yMax()}, c, {outer.x, inner.w}, {inner.x, outer.w});
  add_quad(vh, hi, {r.xMax(), r.yMax()}, c, {inner.z, inner.w}, {outer.z, outer.w});
  add_quad(vh, {hi.x, r.y}, {r.xMax(), lo.y}, c, {inner.z, outer.y}, {outer.z, inner.y});
}

void Image::filled(VertexHelper& vh) const {
  if (m_FillAmount < 0.001f) return;
  glm::vec4 v = drawing_dimensions(m_PreserveAspect);
  const glm::vec4 outer = outer_uv();
  float tx0 = outer.x, ty0 = outer.y, tx1 = outer.z, ty1 = outer.w;
  if (m_FillMethod == FillMethod::Horizontal) {
    const float fill = (tx1 - tx0) * m_FillAmount;
    if (m_FillOrigin == 1) {
      // Moves the left edge and keeps the right one. At 0.25 over 0..100 the quad spans 75..100,
      // and its uvs shrink by the same share.
      v.x = v.z - (v.z - v.x) * m_FillAmount;
      tx0 = tx1 - fill;
    } else {
      v.z = v.x + (v.z - v.x) * m_FillAmount;
      tx1 = tx0 + fill;
    }
  } else if (m_FillMethod == FillMethod::Vertical) {
    const float fill = (ty1 - ty0) * m_FillAmount;
    if (m_FillOrigin == 1) {
      v.y = v.w - (v.w - v.y) * m_FillAmount;
      ty0 = ty1 - fill;
    } else {
      v.w = v.y + (v.w - v.y) * m_FillAmount;
      ty1 = ty0 + fill;
    }
  }
  const Color32 c(m_Color);
  Quad xy{glm::vec2(v.x, v.y), {v.x, v.w}, {v.z, v.w}, {v.z, v.y}};
  Quad uv{glm::vec2(tx0, ty0), {tx0, ty1}, {tx1, ty1}, {tx1, ty0}};
  const bool radial = m_FillMethod != FillMethod::Horizontal && m_FillMethod != FillMethod::Vertical;
  if (!radial || m_FillAmount >= 1) {
    add_quad(vh, xy, c, uv);
    return;
  }
  // One quad of the rectangle: the part (fx0, fy0)..(fx1, fy1) of it.
  auto part = [&](float fx0, float fx1, float fy0, float fy1) {
    xy[0].x = xy[1].x = lerp_unclamped(v.x, v.z, fx0);
    xy[2].x = xy[3].x = lerp_unclamped(v.x, v.z, fx1);
    xy[0].y = xy[3].y = lerp_unclamped(v.y, v.w, fy0);
    xy[1].y = xy[2].y = lerp_unclamped(v.y, v.w, fy1);
    uv[0].x = uv[1].x = lerp_unclamped(tx0, tx1, fx0);
    uv[2].x = uv[3].x = lerp_unclamped(tx0, tx1, fx1);
    uv[0].y = uv[3].y = lerp_unclamped(ty0, ty1, fy0);
    uv[1].y = uv[2].y = lerp_unclamped(ty0, ty1, fy1);
  };
  if (m_FillMethod == FillMethod::Radial90) {
    if (radial_cut(xy, uv, m_FillAmount, m_FillClockwise, m_FillOrigin)) add_quad(vh, xy, c, uv);
  } else if (m_FillMethod == FillMethod::Radial180) {
    for (int side = 0; side < 2; ++side) {
      // Decides which half side 0 stands for, so that a clockwise fill starts with side 0 at each
      // of the four origins.
      const int even = m_FillOrigin > 1 ? 1 : 0;
      if (m_FillOrigin == 0 || m_FillOrigin == 2)
        side == even ? part(0, 0.5f, 0, 1) : part(0.5f, 1, 0, 1);
      else
        side == even ? part(0, 1, 0.5f, 1) : part(0, 1, 0, 0.5f);
      // Each half covers half of the amount: clockwise at 0.75 gives 1.5, clamped to 1, for side 0
      // and 0.5 for side 1. The corner passed below is the one at the middle of the origin edge.
      const float value = m_FillClockwise ? m_FillAmount * 2 - side : m_FillAmount * 2 - (1 - side);
      if (radial_cut(xy, uv, std::clamp(value, 0.f, 1.f), m_FillClockwise, (side + m_FillOrigin + 3) % 4))
        add_quad(vh, xy, c, uv);
    }
  } else {
    for (int corner = 0; corner < 4; ++corner) {
      const float fx0 = corner < 2 ? 0 : 0.5f, fx1 = corner < 2 ? 0.5f : 1;
      const float fy0 = (corner == 0 || corner == 3) ? 0 : 0.5f,
                  fy1 = (corner == 0 || corner == 3) ? 0.5f : 1;
      part(fx0, fx1, fy0, fy1);
      // Place of this quadrant in the clockwise order from the origin. At 0.6 from the bottom the
      // values are 2.4 minus the turn: two full quadrants, one at 0.4 and one empty. The cut turns
      // about the opposite corner, which lies at the centre.
      const int turn = (corner + m_FillOrigin) % 4;
      const float value = m_FillClockwise ? m_FillAmount * 4 - turn : m_FillAmount * 4 - (3 - turn);
      if (radial_cut(xy, uv, std::clamp(value, 0.f, 1.f), m_FillClockwise, (corner + 2) % 4))
        add_quad(vh, xy, c, uv);
    }
  }
}

void RawImage::set_texture(const reflect::Ref<Texture>& texture) {
  if (texture == m_Texture) return;
  m_Texture = texture;
  // Image gets by with one call to SetAllDirty; here the layout is left alone.
  SetVerticesDirty();
  SetMaterialDirty();
}

void RawImage::set_uvRect(Rect rect) {
  if (rect == m_UVRect) return;
  m_UVRect = rect;
  SetVerticesDirty();
}

reflect::Ref<Texture> RawImage::mainTexture() const {
  if (m_Texture) return m_Texture;
  return materialTextureOrWhite();
}

void RawImage::SetNativeSize() {
  const auto t = mainTexture();
  if (!t) return;
  RectTransform& r = rectTransform();
  r.set_anchor_max(r.anchor_min());
  // The uv rectangle scales the size: a 256 pixel wide texture shown over a uv width of 0.5
  // becomes 128 wide. No pixels-per-unit conversion takes part, unlike in Image.
  r.set_size_delta({std::round(t->width() * m_UVRect.width), std::round(t->height() * m_UVRect.height)});
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  const Rect r = GetPixelAdjustedRect();
  const Rect u = m_UVRect;
  add_quad(vh, {r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, Color32(m_Color), {u.xMin(), u.yMin()},
           {u.xMax(), u.yMax()});
}

}  // namespace engine
