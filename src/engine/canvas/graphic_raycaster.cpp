/*
 * Finds the graphics of one canvas that lie under a screen point and reports them topmost first.
 * Both public entry points lead to raycast_at, which puts each graphic the canvas visits through a
 * chain of tests, gathers the survivors in found_, then sorts them and appends them to the
 * caller's list. The two priorities give the sorting order of a screen-space overlay and INT32_MIN
 * in other cases.
 */
#include "engine/canvas/graphic_raycaster.h"

#include <algorithm>

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform_utility.h"
#include "engine/scene/scene_object.h"

namespace engine {

Canvas* GraphicRaycaster::canvas() const {
  return object() ? object()->GetComponent<Canvas>().get() : nullptr;
}

reflect::Ref<Camera> GraphicRaycaster::eventCamera() const {
  const Canvas* c = canvas();
  return reflect::Ref<Camera>(c ? c->eventCamera() : nullptr);
}

int32_t GraphicRaycaster::sortOrderPriority() const {
  const Canvas* c = canvas();
  return c && c->renderMode() == RenderMode::ScreenSpaceOverlay ? c->sortingOrder() : INT32_MIN;
}

int32_t GraphicRaycaster::renderOrderPriority() const {
  const Canvas* c = canvas();
  return c && c->rootCanvas()->renderMode() == RenderMode::ScreenSpaceOverlay
             ? c->rootCanvas()->sortingOrder()
             : INT32_MIN;
}

// Falls back to this raycaster when the canvas is its own root or the root carries none, so the
// result is never null.
const BaseRaycaster* GraphicRaycaster::rootRaycaster() const {
  const Canvas* c = canvas();
  const Canvas* root = c ? c->rootCanvas() : nullptr;
  if (!root || root == c || !root->object()) return this;
  const auto top = root->object()->GetComponent<GraphicRaycaster>();
  return top ? top.get() : this;
}

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& hits) {
  raycast_at(data.position, hits);
}

std::vector<RaycastResult> GraphicRaycaster::RaycastAll(Vector2 screen_point) {
  std::vector<RaycastResult> hits;
  raycast_at(screen_point, hits);
  return hits;
}

void GraphicRaycaster::raycast_at(Vector2 point, std::vector<RaycastResult>& hits) {
  Canvas* c = canvas();
  if (!c || !c->isActiveAndEnabled() || !isActiveAndEnabled()) return;
  const Camera* camera = c->eventCamera();
  const reflect::Ref<GraphicRaycaster> self(this);
  // A member so that its storage is reused between calls. A graphic's Raycast must not re-enter
  // this raycaster, or the hits gathered so far would be wiped.
  found_.clear();
  c->each_graphic(
      [&](const Canvas::Entry& e) {
        Graphic& g = *e.graphic;
        if (!g.raycastTarget()) return;
        auto* rect = dynamic_cast<RectTransform*>(g.get_transform());
        if (!rect || !RectTransformUtility::RectangleContainsScreenPoint(rect, point, camera)) return;
        if (camera && camera->farClipPlane > 0) {
          // Distance along the view direction, taken at the rect's position and not at the touched
          // point, so a tilted graphic is kept or dropped as a whole.
          const float ahead = glm::dot(rect->position() - camera->transform().position(),
                                       camera->transform().rotation() * glm::vec3(0, 0, 1));
          if (ahead > camera->farClipPlane) return;
        }
        if (!g.Raycast(point, camera)) return;
        const glm::vec3 forward = rect->rotation() * glm::vec3(0, 0, 1);
        if (m_IgnoreReversedGraphics) {
          const glm::vec3 view =
              camera ? camera->transform().rotation() * glm::vec3(0, 0, 1) : glm::vec3(0, 0, 1);
          // Zero counts as reversed: a graphic seen exactly edge-on is dropped too.
          if (glm::dot(view, forward) <= 0) return;
        }
        RaycastResult r;
        r.gameObject = reflect::Ref<SceneObject>(g.object());
        r.module = self;
        r.depth = e.depth;
        r.sortingLayer = c->sortingLayerID();
        r.sortingOrder = c->sortingOrder();
        r.screenPosition = point;
        r.worldNormal = Vector3(-forward);
        if (const auto at = RectTransformUtility::screen_to_world(*rect, point, camera)) {
          r.worldPosition = Vector3(*at);
          if (camera) r.distance = glm::length(*at - camera->transform().position());
        }
        found_.push_back(r);
      },
      true);
  // Stable, so graphics of equal depth keep the order in which the canvas visited them.
  std::stable_sort(found_.begin(), found_.end(),
                   [](const auto& a, const auto& b) { return a.depth > b.depth; });
  for (auto& r : found_) {
    // Numbering goes on from the results already in the list: after 3 earlier hits the first one
    // here gets index 3.
    r.index = static_cast<float>(hits.size());
    hits.push_back(r);
  }
  found_.clear();  // keeps the room, lets go of the objects (and of this raycaster)
}

}  // namespace engine
