/*
 * Computes rectangles from the parent's size, the anchors, the pivot and the size delta, and keeps
 * them consistent when one of these changes. Sizes and anchor points are worked out on demand by
 * asking the parent, so nothing derived is stored. The frame setters go through reshape, which
 * records the affected subtree, applies the change, rewrites local positions from the recorded
 * anchored ones and then notifies components whose rectangle changed size. The offset setters are
 * built from the size and position setters.
 */
#include "engine/scene/rect_transform.h"

#include <vector>

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scratch_lists.h"
#include "reflect/builder.h"

namespace engine {

namespace {

// One rectangle's state before a change: the position to restore and the size to compare with
// afterwards.
struct Kept {
  RectTransform* rect;
  glm::vec3 anchored;
  glm::vec2 size;
};

// Records a rectangle before its children. The walk stops at a child with a plain transform,
// because rectangles below it see a parent size of zero and an anchor point at the origin whatever
// happens above.
void keep(RectTransform& rect, std::vector<Kept>& out) {
  out.push_back({&rect, rect.anchored_position3d(), rect.size()});
  for (const auto& child : rect.children()) {
    if (auto* r = child->transform().as_rect()) keep(*r, out);
  }
}

void dimensions_changed(RectTransform& rect) {
  SceneObject* object = rect.object();
  if (!object) return;
  thread_local ScratchLists<reflect::Ref<Component>> lists;
  const ScratchLists<reflect::Ref<Component>>::Lease components(lists);
  // A copy, since a callback may add or remove components and so invalidate iterators into the
  // object's own list.
  components->assign(object->components().begin(), object->components().end());
  for (const auto& c : *components) {
    if (!c->isActiveAndEnabled()) continue;
    try {
      c->OnRectTransformDimensionsChange();
    } catch (const std::exception& e) {
      Log::write(LogType::Exception, e.what());
    }
  }
}

}  // namespace

// The old anchored positions must be read before the change, as they depend on the old frame.
// Example: a parent with pivot 0.5 grows from width 100 to 200; a child anchored at 1 with
// anchored x 10 has its reference point move from 50 to 100, so its local x goes from 60 to 110.
template <class Change>
void RectTransform::reshape(const Change& change) {
  // Many rectangles are reshaped each frame: the list of the subtree stays warm.
  thread_local ScratchLists<Kept> lists;
  const ScratchLists<Kept>::Lease kept(lists);
  keep(*this, *kept);
  change();
  for (const Kept& k : *kept) k.rect->set_anchored_position3d(k.anchored);  // parents first
  // A separate pass, so that the first callback already finds the whole subtree repositioned. A
  // child whose anchors coincide keeps its size and is not notified.
  for (const Kept& k : *kept) {
    if (k.rect->size() != k.size) dimensions_changed(*k.rect);
  }
}

// The point lies between the two anchors at the share given by this rectangle's own pivot. With a
// parent rectangle starting at x -100 and 200 wide, anchors 0 and 0.5 and pivot 0.5, it is -100 +
// 200 * 0.25 = -50.
glm::vec2 RectTransform::anchor_reference() const {
  const auto* parent_rect = (parent() ? parent()->as_rect() : nullptr);
  if (!parent_rect) return glm::vec2(0);
  const glm::vec4 area = parent_rect->rect();
  return glm::vec2(area.x, area.y) +
         glm::vec2(area.z, area.w) * (r_.anchor_min + (r_.anchor_max - r_.anchor_min) * r_.pivot);
}

// Recurses up through the rect parents on each call. Anchors 0 and 1 under a parent 200 wide with
// a size delta of -20 give 180; with coinciding anchors the size is the size delta itself.
glm::vec2 RectTransform::size() const {
  const auto* parent_rect = (parent() ? parent()->as_rect() : nullptr);
  const glm::vec2 parent_size = parent_rect ? parent_rect->size() : glm::vec2(0);
  return parent_size * (r_.anchor_max - r_.anchor_min) + r_.size_delta;
}

// The pivot is the local origin, so a width of 100 with pivot 0.25 starts at x -25.
glm::vec4 RectTransform::rect() const {
  const glm::vec2 s = size();
  const glm::vec2 origin = -r_.pivot * s;
  return {origin.x, origin.y, s.x, s.y};
}

std::array<glm::vec3, 4> RectTransform::world_corners() const {
  const glm::vec4 r = rect();
  const glm::mat4 m = local_to_world();
  auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0, 1)); };
  return {at(r.x, r.y), at(r.x, r.y + r.w), at(r.x + r.z, r.y + r.w), at(r.x + r.z, r.y)};
}

glm::vec3 RectTransform::anchored_position3d() const {
  const glm::vec3 local = local_position();
  return {glm::vec2(local) - anchor_reference(), local.z};
}

void RectTransform::set_anchored_position3d(glm::vec3 v) {
  set_local_position(glm::vec3(anchor_reference() + glm::vec2(v), v.z));
}

void RectTransform::set_anchored_position(glm::vec2 v) {
  set_anchored_position3d(glm::vec3(v, local_position().z));
}

// An equal value returns early, which spares the subtree walk; the other frame setters do the
// same.
void RectTransform::set_anchor_min(glm::vec2 v) {
  if (v != r_.anchor_min) reshape([&] { r_.anchor_min = v; });
}
void RectTransform::set_anchor_max(glm::vec2 v) {
  if (v != r_.anchor_max) reshape([&] { r_.anchor_max = v; });
}
void RectTransform::set_pivot(glm::vec2 v) {
  if (v != r_.pivot) reshape([&] { r_.pivot = v; });
}
void RectTransform::set_size_delta(glm::vec2 v) {
  if (v != r_.size_delta) reshape([&] { r_.size_delta = v; });
}

void RectTransform::copy_frame(const RectTransform& other) {
  const glm::vec3 anchored = other.anchored_position3d();
  reshape([&] { r_ = other.r_; });
  // Has to follow reshape, which puts back this transform's own former anchored position.
  set_anchored_position3d(anchored);
}

// With anchored x 10, size delta 100 and pivot 0.5, the offsets are -40 and 60.
glm::vec2 RectTransform::offset_min() const { return anchored_position() - r_.size_delta * r_.pivot; }
glm::vec2 RectTransform::offset_max() const {
  return anchored_position() + r_.size_delta * (glm::vec2(1) - r_.pivot);
}

// Moves the lower-left corner and leaves the upper-right in place. From anchored 0, size delta 100
// and pivot 0.5, changing -50 to -30 shifts by 20: the size delta becomes 80 and the anchored
// position 10, so the upper offset is still 50.
void RectTransform::set_offset_min(glm::vec2 v) {
  const glm::vec2 shift = v - offset_min();
  set_size_delta(r_.size_delta - shift);
  set_anchored_position(anchored_position() + shift * (glm::vec2(1) - r_.pivot));
}

// The mirror case: with the same start, changing 50 to 70 gives size delta 120 and anchored
// position 10, so the lower offset stays at -50.
void RectTransform::set_offset_max(glm::vec2 v) {
  const glm::vec2 shift = v - offset_max();
  set_size_delta(r_.size_delta + shift);
  set_anchored_position(anchored_position() + shift * r_.pivot);
}

}  // namespace engine

VUSK_CLASS(engine::RectTransform, engine::Transform) {
  type.property("anchorMin", &Self::get_anchorMin, &Self::put_anchorMin);
  type.property("anchorMax", &Self::get_anchorMax, &Self::put_anchorMax);
  type.property("pivot", &Self::get_pivot, &Self::put_pivot);
  type.property("sizeDelta", &Self::get_sizeDelta, &Self::put_sizeDelta);
  type.property("anchoredPosition", &Self::get_anchoredPosition, &Self::put_anchoredPosition);
  type.property("anchoredPosition3D", &Self::get_anchoredPosition3D, &Self::put_anchoredPosition3D);
  type.property("offsetMin", &Self::get_offsetMin, &Self::put_offsetMin);
  type.property("offsetMax", &Self::get_offsetMax, &Self::put_offsetMax);
}
