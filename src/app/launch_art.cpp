/*
 * Renders the launch pictures on the CPU, one pixel at a time. Each draw function gives paint a
 * callback that maps a pixel centre to a colour, and paint wraps the filled texture in a sprite.
 * The two logos build their colour in layers: a signed distance to a shape becomes a coverage, and
 * over blends the shape's colour in by that much. Layer order matters, since a later shape hides
 * what lies under it.
 */
#include "app/launch_art.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace app {

namespace {

using Shade = std::function<engine::Color(float x, float y)>;

// The shade gets pixel centres, hence the added half: a 256-wide picture has its middle at 128,
// between the centres 127.5 and 128.5, so symmetric shapes come out symmetric.
reflect::Ref<engine::Sprite> paint(const char* name, int width, int height, const Shade& shade) {
  auto texture = reflect::make<engine::Texture2D>(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) texture->SetPixel(x, y, shade(x + 0.5f, y + 0.5f));
  texture->Apply();
  auto sprite = reflect::make<engine::Sprite>();
  sprite->name = name;
  sprite->texture = texture;
  sprite->rect = engine::Vector4(0, 0, float(width), float(height));
  return sprite;
}

/// Coverage of a shape from its signed distance in pixels: one pixel of soft edge.
float coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Signed distance from the origin-centred box's edge, negative inside. With half sizes 8 and 5 and
// radius 2, the point (10, 0) gives qx 4 and qy -3, so 4 + 0 - 2 = 2 pixels outside.
float rounded_box(float x, float y, float halfWidth, float halfHeight, float radius) {
  const float qx = std::abs(x) - halfWidth + radius, qy = std::abs(y) - halfHeight + radius;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

/// A diamond with half-diagonals a (across) and b (up), as a distance in pixels.
float diamond(float x, float y, float a, float b) {
  // Both half-diagonals must be above zero. With a 3 and b 4 the centre gives -1 * 12 / 5 = -2.4,
  // its distance to the slanted edge.
  return (std::abs(x) / a + std::abs(y) / b - 1) * (a * b) / std::hypot(a, b);
}

// Alpha takes the larger of the two values, so a half-covered edge over kClear ends at alpha 0.5,
// while one over an opaque layer stays opaque.
engine::Color over(engine::Color under, engine::Color top, float alpha) {
  const float a = top.a * alpha;
  return engine::Color(under.r + (top.r - under.r) * a, under.g + (top.g - under.g) * a,
                       under.b + (top.b - under.b) * a, std::max(under.a, a));
}

// White, though invisible, because over mixes the soft outer edge with this colour.
const engine::Color kClear(1, 1, 1, 0);
const engine::Color kCard(0.97f, 0.96f, 0.92f, 1);
const engine::Color kRim(0.95f, 0.67f, 0.18f, 1);
const engine::Color kRed(0.80f, 0.12f, 0.16f, 1);

}  // namespace

reflect::Ref<engine::Sprite> draw_card_logo(int size) {
  const float s = float(size), half = s / 2;
  return paint("LaunchCardLogo", size, size, [=](float x, float y) {
    const float cx = x - half, cy = y - half;
    engine::Color out = over(kClear, kRim, coverage(rounded_box(cx, cy, s * 0.34f, s * 0.46f, s * 0.06f)));
    // The card is 0.03 of the size smaller on each side than the box below it, which leaves a rim
    // of about 7.7 pixels at size 256.
    out = over(out, kCard, coverage(rounded_box(cx, cy, s * 0.31f, s * 0.43f, s * 0.045f)));
    out = over(out, kRed, coverage(diamond(cx, cy, s * 0.17f, s * 0.26f)));
    // One sign serves both offsets, so the two small diamonds land in diagonally opposite corners.
    for (const float corner : {-1.0f, 1.0f})
      out = over(out, kRed,
                 coverage(diamond(cx - corner * s * 0.22f, cy - corner * s * 0.33f, s * 0.04f, s * 0.06f)));
    return out;
  });
}

reflect::Ref<engine::Sprite> draw_suit_band_logo(int height) {
  const float h = float(height), w = 2 * h;
  const engine::Color band(0.12f, 0.14f, 0.20f, 1);
  const engine::Color tones[] = {kRed, kRim, {0.30f, 0.62f, 0.95f, 1}, {0.35f, 0.80f, 0.45f, 1}};
  return paint("LaunchSuitBandLogo", int(w), height, [=](float x, float y) {
    engine::Color out =
        over(kClear, band, coverage(rounded_box(x - w / 2, y - h / 2, w * 0.48f, h * 0.30f, h * 0.08f)));
    // Centres fall at 0.2, 0.4, 0.6 and 0.8 of the width.
    for (int i = 0; i < 4; ++i)
      out = over(out, tones[i], coverage(diamond(x - w * (0.2f + 0.2f * i), y - h / 2, h * 0.09f, h * 0.2f)));
    return out;
  });
}

reflect::Ref<engine::Sprite> draw_loading_background(int width, int height) {
  // The colour ignores x, so a narrow texture carries the whole gradient.
  return paint("LaunchLoadingBackground", width, height, [=](float, float y) {
    const float t = y / float(height);
    return engine::Color(0.03f + 0.07f * t, 0.04f + 0.08f * t, 0.07f + 0.13f * t, 1);
  });
}

}  // namespace app
