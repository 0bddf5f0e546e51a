/*
 * Answers which UI lies under a screen point and how far a touch moved in frame time. It keeps no
 * state of its own: callers pass in the hit and canvas lists, which are emptied and refilled on
 * each call. A raycast comes first, and the top canvas is then worked out from its hits.
 */
#include "scene/input/ui_hits.h"

#include <algorithm>
#include <cmath>

#include "engine/input/event_system.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "host/config/layer_define.h"

namespace ui_hits {

namespace {

bool is_ui_layer(int layer) {
  const auto& layers = VUSK::Engine::LayerDefine::Get();
  return layer == layers.UI || layer == layers.UIAlways || layer == layers.CustomUI;
}

bool canvas_on_top(const reflect::Ref<engine::Canvas>& a, const reflect::Ref<engine::Canvas>& b) {
  if (a->sortingLayerID() != b->sortingLayerID()) return a->sortingLayerID() > b->sortingLayerID();
  return a->sortingOrder() > b->sortingOrder();
}

}  // namespace

bool raycast(engine::Vector2 position, std::vector<engine::RaycastResult>& hits) {
  // Emptied before the event system check, so a false return leaves no hits from an earlier call.
  hits.clear();
  const auto events = engine::EventSystem::current();
  if (!events) return false;
  const auto pointer = reflect::make<engine::PointerEventData>();
  pointer->position = position;
  events->RaycastAll(*pointer, hits);
  return true;
}

std::string top_canvas_name(const std::vector<engine::RaycastResult>& hits,
                            std::vector<reflect::Ref<engine::Canvas>>& canvases) {
  canvases.clear();
  for (const auto& hit : hits) {
    if (!hit.gameObject || !is_ui_layer(hit.gameObject->layer())) continue;
    const auto canvas = nearest_canvas(&hit.gameObject->transform());
    if (canvas && std::find(canvases.begin(), canvases.end(), canvas) == canvases.end())
      canvases.push_back(canvas);
  }
  if (canvases.empty()) return {};
  // The sort is stable, so canvases equal in layer and order stay in hit order and the first one
  // hit wins.
  std::stable_sort(canvases.begin(), canvases.end(), canvas_on_top);
  return canvases.front()->object()->name();
}

reflect::Ref<engine::Canvas> nearest_canvas(engine::Transform* t) {
  if (!t) return {};
  return t->object()->GetComponentInParent<engine::Canvas>();
}

engine::Vector2 fixed_touch_delta(const engine::Touch& touch) {
  // Touch times are unscaled, so the frame is measured unscaled too.
  float factor = engine::Time::current().unscaled_delta_time() / touch.deltaTime;
  // A deltaTime of 0 gives infinity or NaN, and the raw movement is returned. Otherwise 10 pixels
  // over 0.02 s become 5 in a 0.01 s frame.
  if (!std::isfinite(factor)) factor = 1;
  return {touch.deltaPosition.x * factor, touch.deltaPosition.y * factor};
}

}  // namespace ui_hits
