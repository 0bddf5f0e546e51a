/*
 * Turns screen size or DPI into a scale factor and puts it on the root canvas of the same object,
 * leaving nested and world-space canvases alone.
 */
#include "engine/canvas/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"

namespace engine {

float CanvasScaler::compute_scale() const {
  const float w = float(Screen::width()), h = float(Screen::height());
  switch (m_UiScaleMode) {
    case ScaleMode::ConstantPixelSize:
      return m_ScaleFactor;
    case ScaleMode::ScaleWithScreenSize: {
      // The floor keeps a zero reference side from dividing by zero.
      const float rw = std::max(m_ReferenceResolution.x, 1e-3f),
                  rh = std::max(m_ReferenceResolution.y, 1e-3f);
      switch (m_ScreenMatchMode) {
        case ScreenMatchMode::Expand:
          return std::min(w / rw, h / rh);
        case ScreenMatchMode::Shrink:
          return std::max(w / rw, h / rh);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
          // Blended in log space, so that halving one side and doubling the other cancel out.
          const float lw = std::log2(w / rw), lh = std::log2(h / rh);
          const float t = std::clamp(m_MatchWidthOrHeight, 0.f, 1.f);
          // With a 1920x1080 reference, a 3840x1080 screen and a match of 0.5, lw is 1 and lh 0,
          // giving 2^0.5, about 1.41.
          return std::exp2(lw + (lh - lw) * t);
        }
      }
    }
    case ScaleMode::ConstantPhysicalSize:
      // 192 DPI over a default of 96 gives 2; the floor of 1 guards the division.
      return Screen::dpi() / std::max(m_DefaultSpriteDPI, 1.f);
  }
  return 1;
}

void CanvasScaler::Handle() {
  if (!object()) return;
  auto canvas = object()->GetComponent<Canvas>();
  if (!canvas || !canvas->isRootCanvas()) return;
  if (canvas->renderMode() == RenderMode::WorldSpace) return;
  const float scale = compute_scale();
  if (scale != canvas->scaleFactor()) canvas->set_scaleFactor(scale);
  canvas->set_referencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::OnDisable() {
  if (!object()) return;
  // Back to one pixel a unit, so no stale scale outlives the scaler.
  if (auto canvas = object()->GetComponent<Canvas>()) canvas->set_scaleFactor(1);
}

}  // namespace engine
