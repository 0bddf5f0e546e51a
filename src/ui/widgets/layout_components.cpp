/*
 * Holds the bodies of separate layout helpers that share no state with each other. Two of them
 * gate one pass of a layout group, two measure a box around other rectangles and resize their own
 * to it, one narrows a text and one fits a background. The measuring helpers gather a low and a
 * high corner first and write sizes only afterwards, so their own changes do not disturb the
 * measurement.
 */
#include "ui/widgets/layout_components.h"

#include <algorithm>

#include "engine/canvas/layout_fitters.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"
#include "ui/facade/ui_manager.h"

void AutoVerticalLayoutGroup::SetLayoutHorizontal() {
  if (lockHorizontal) VerticalLayoutGroup::SetLayoutHorizontal();
}

void AutoHorizontalLayoutGroup::SetLayoutVertical() {
  if (lockVertical) HorizontalLayoutGroup::SetLayoutVertical();
}

void AutoCalcSizeDelta::Update() {
  auto* own = transform().as_rect();
  if (!own) return;
  // Both corners start at the origin, so the box reaches it: a lone child centred at x 100 and 20
  // wide spans 90 to 110, yet the box is 110 wide.
  glm::vec2 low(0), high(0);
  for (const auto& rect : object()->GetComponentsInChildren<engine::RectTransform>()) {
    // The search also returns this object's own rectangle; counting it would feed the old size
    // back in and keep the box from shrinking.
    if (rect.get() == own) continue;
    const glm::vec2 centre(rect->local_position()), half = rect->size_delta() / 2.f;
    low = glm::min(low, centre - half);
    high = glm::max(high, centre + half);
  }
  const glm::vec2 box = high - low;
  own->set_size_delta({std::max(MinSize.x, box.x), std::max(MinSize.y, box.y)});
}

void AutoLayoutBackground::Update() {
  if (!m_Dirty) return;
  // Start raises the flag, so the first Update wraps once; raising the field again asks for one
  // more pass.
  m_Dirty = false;
  ForceCalcOnce();
}

void AutoLayoutBackground::ForceCalcOnce() {
  // Looked up on demand, because ForceCalcOnce can be called before the first Update.
  if (!m_CacheRect) m_CacheRect = reflect::Ref<engine::RectTransform>(transform().as_rect());
  if (!m_CacheRect) return;
  auto& own = *m_CacheRect;
  glm::vec2 low(0), high(0);
  for (const auto& child : own.children()) {
    const auto* rect = child->transform().as_rect();
    if (!rect) continue;
    const auto world = rect->world_corners();
    for (size_t i = 0; i < world.size(); ++i) {
      // World corners brought into own space take account of a child's scale and rotation, which
      // its size alone would not show.
      const glm::vec3 local = own.InverseTransformPoint(world[i]);
      m_Corners[i] = engine::Vector3(local);
      low = glm::min(low, glm::vec2(local));
      high = glm::max(high, glm::vec2(local));
    }
  }
  const engine::RectOffset& pad = m_Padding;
  // The padding differences are halved as integers.
  const glm::vec2 centre = (low + high) / 2.f;
  // Shift from the present position to the middle of the padded box. With x from -20 to 100, left
  // padding 10 and right padding 20, the centre is 40 and o.x is 45; the width below becomes 120 +
  // 30 = 150, which around 45 runs from -30 to 120. The vertical term is top less bottom because y
  // grows upwards.
  const glm::vec2 o(centre.x + float((pad.right - pad.left) / 2),
                    centre.y + float((pad.top - pad.bottom) / 2));
  // The children go back by o and the rectangle goes forward by o at the end; leaving out either
  // half would move the content.
  for (const auto& child : own.children()) {
    if (auto* rect = child->transform().as_rect()) rect->set_anchored_position(rect->anchored_position() - o);
  }
  const glm::vec2 box = high - low;
  own.set_size_delta({box.x + float(pad.horizontal()), box.y + float(pad.vertical())});
  own.set_anchored_position(own.anchored_position() + o);
}

void AutoShrunkTextWidth::Awake() {
  m_Rect = reflect::Ref<engine::RectTransform>(transform().as_rect());
  m_Text = object()->GetComponent<engine::Text>();
  // Taken once, before any shrinking: it is the upper limit for the text's width and the height
  // written back with each new width.
  if (m_Rect) m_OriginSize = engine::Vector2(m_Rect->size_delta());
  if (!m_Text) return;
  textGenerator = m_Text->cachedTextGeneratorForLayout();
  textGenerationSettings = m_Text->GetGenerationSettings({0, 0});
}

void AutoShrunkTextWidth::Vello_ForceShrunk() {
  if (!m_Rect || !m_Text || !textGenerator) return;
  allTextWidth = textGenerator->GetPreferredWidth(m_Text->get_text(), textGenerationSettings);
  // An empty measurement or a string wider than the original leaves the rectangle as it stands:
  // with an original width of 200, a text needing 250 changes nothing.
  if (allTextWidth <= 0 || allTextWidth > m_OriginSize.x) return;
  if (m_Rect->size_delta().x != allTextWidth) m_Rect->set_size_delta({allTextWidth + 2, m_OriginSize.y});
}

void BigBackgroundAdapter::DoFitScreen() {
  const auto* own = transform().as_rect();
  if (!own) return;
  const glm::vec2 size = own->size_delta();
  const float rw = float(VUSK::UI::UIManager::referenceWidth),
              rh = float(VUSK::UI::UIManager::referenceHeight);
  // A flat background or reference has no aspect ratio to keep.
  if (size.x <= 0 || size.y <= 0 || rw <= 0 || rh <= 0 || engine::Screen::height() <= 0) return;
  // The two bounds pair the background's width with the reference height and the reference width
  // with its height. A 2400 x 1200 background at a 1920 x 1080 reference gives 1.6 to 2.22, so a
  // 2340 x 1080 screen (2.17) needs nothing, while a 4:3 screen (1.33) gets a fitter with ratio 2.
  // Either bound can be the larger, hence min and max.
  const float lo = std::min(size.x / rh, rw / size.y), hi = std::max(size.x / rh, rw / size.y);
  const float screen = float(engine::Screen::width()) / float(engine::Screen::height());
  if (screen >= lo && screen <= hi) return;
  // Reusing the fitter keeps repeated calls from stacking components. One added earlier stays in
  // place when a later call returns above.
  auto fitter = object()->GetComponent<engine::AspectRatioFitter>();
  if (!fitter) fitter = object()->AddComponent<engine::AspectRatioFitter>();
  fitter->set_aspectMode(engine::AspectRatioFitter::AspectMode::EnvelopeParent);
  fitter->set_aspectRatio(size.x / size.y);
}

VUSK_CLASS(AutoVerticalLayoutGroup, engine::VerticalLayoutGroup) {
  type.field("lockHorizontal", &Self::lockHorizontal);
}

VUSK_CLASS(AutoHorizontalLayoutGroup, engine::HorizontalLayoutGroup) {
  type.field("lockVertical", &Self::lockVertical);
}

VUSK_CLASS(AutoCalcSizeDelta, engine::Component) { type.field("MinSize", &Self::MinSize); }

VUSK_CLASS(AutoLayoutBackground, engine::Component) {
  type.field("m_Dirty", &Self::m_Dirty);
  type.field("m_Padding", &Self::m_Padding);
  type.field("m_CacheRect", &Self::m_CacheRect).hidden();
  type.method("ForceCalcOnce", &Self::ForceCalcOnce);
}

VUSK_CLASS(AutoShrunkTextWidth, engine::Component) {
  type.field("m_Text", &Self::m_Text).hidden();
  type.field("allTextWidth", &Self::allTextWidth);
  type.field("m_Rect", &Self::m_Rect).hidden();
  type.field("m_OriginSize", &Self::m_OriginSize).hidden();
  type.field("textGenerator", &Self::textGenerator).hidden();
  type.field("textGenerationSettings", &Self::textGenerationSettings).hidden();
  type.method("Vello_ForceShrunk", &Self::Vello_ForceShrunk);
}

VUSK_CLASS(BigBackgroundAdapter, engine::Component) { type.method("DoFitScreen", &Self::DoFitScreen); }
