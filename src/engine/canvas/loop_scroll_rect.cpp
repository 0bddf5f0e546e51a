#include "engine/canvas/loop_scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/layout_fitters.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/rect_edits.h"
#include "reflect/builder.h"

namespace engine {

namespace {

// A list whose rows report no size would otherwise take every item trying to cover the view.
constexpr int kMaxRows = 2000;

struct Flag {
  bool& flag;
  explicit Flag(bool& f) : flag(f) { flag = true; }
  ~Flag() { flag = false; }
};

}  // namespace

// The anchored edge: the top or left of the viewport, the bottom or right for a reversed list.
float LoopScrollRect::sign() const {
  if (horizontal_list()) return reverseDirection ? -1.f : 1.f;
  return reverseDirection ? 1.f : -1.f;
}

float LoopScrollRect::anchored_edge() const {
  if (horizontal_list()) return reverseDirection ? 1.f : 0.f;
  return reverseDirection ? 0.f : 1.f;
}

bool LoopScrollRect::prepare() {
  if (!m_Content || !prefabSource || !prefabSource->templateGo) return false;
  if (prepared_) return true;
  RectTransform& content = *m_Content;
  // The list places its rows itself; a layout group there only lends its spacing and padding.
  if (auto group = content.object()->GetComponent<HorizontalOrVerticalLayoutGroup>()) {
    spacing_ = group->spacing();
    const RectOffset pad = group->padding();
    const float top = static_cast<float>(pad.top), bottom = static_cast<float>(pad.bottom);
    const float left = static_cast<float>(pad.left), right = static_cast<float>(pad.right);
    if (horizontal_list()) {
      pad_near_ = reverseDirection ? right : left;
      pad_far_ = reverseDirection ? left : right;
    } else {
      pad_near_ = reverseDirection ? bottom : top;
      pad_far_ = reverseDirection ? top : bottom;
    }
    group->set_enabled(false);
  }
  if (auto fitter = content.object()->GetComponent<ContentSizeFitter>()) fitter->set_enabled(false);
  const int a = along();
  glm::vec2 min = content.anchor_min(), max = content.anchor_max(), pivot = content.pivot();
  min[a] = max[a] = pivot[a] = anchored_edge();
  rect_edits::set_anchors(content, min, max, pivot);
  prepared_ = true;
  return true;
}

float LoopScrollRect::view_length() const {
  const RectTransform* view = viewRect();
  if (!view) return 0;
  const glm::vec4 r = view->rect();
  return along() == 0 ? r.z : r.w;
}

float LoopScrollRect::row_size(const RectTransform& row) const {
  const int a = along();
  // A placed row hangs from a point along the axis: its size there is its own.
  const float size = row.anchor_min()[a] == row.anchor_max()[a] ? row.size_delta()[a] : row.size()[a];
  return size * std::abs(row.local_scale()[a]);
}

void LoopScrollRect::pin(RectTransform& row) const {
  const int a = along();
  const float edge = anchored_edge();  // rows hang from the content's anchored edge
  glm::vec2 min = row.anchor_min(), max = row.anchor_max(), pivot = row.pivot();
  // Rows placed before are pinned already: read the axis, without building the vectors anew.
  const auto on_axis = [a](glm::vec2 v) { return a == 0 ? v.x : v.y; };
  if (on_axis(min) == edge && on_axis(max) == edge && on_axis(pivot) == edge) return;
  min[a] = max[a] = pivot[a] = edge;
  rect_edits::set_anchors(row, min, max, pivot);
}

float LoopScrollRect::row_offset(const RectTransform& row) const {
  return sign() * row.local_position()[along()];  // a pinned row's
}

float LoopScrollRect::content_offset() const { return sign() * m_Content->anchored_position()[along()]; }

void LoopScrollRect::move_content(float by) {
  if (by == 0) return;
  glm::vec2 delta(0, 0);
  delta[along()] = sign() * by;
  m_Content->set_anchored_position(m_Content->anchored_position() + delta);
  ShiftContentReferences(delta);
}

int LoopScrollRect::row_count() const {
  return m_Content ? m_Content->childCount() - spare_front_ - spare_back_ : 0;
}

RectTransform& LoopScrollRect::row_at(int i) const { return m_Content->GetChild(spare_front_ + i).upgrade(); }

RectTransform* LoopScrollRect::near_row(int k) const {
  const int n = row_count();
  return &row_at(reverseDirection ? n - 1 - k : k);
}

RectTransform* LoopScrollRect::far_row(int k) const { return near_row(row_count() - 1 - k); }

void LoopScrollRect::layout(const RectTransform* keep) {
  const float before = keep ? row_offset(*keep) : 0;
  const int a = along(), n = row_count();
  const float toward = sign();
  sizes_.resize(static_cast<size_t>(n));
  float at = pad_near_;
  for (int k = 0; k < n; ++k) {
    const int i = reverseDirection ? n - 1 - k : k;
    RectTransform& row = row_at(i);
    pin(row);
    // Pinned to the content's edge, where the content's own pivot sits, a row's anchored place
    // along the axis is its local one: no walk up the parents' rectangles.
    glm::vec3 position = row.local_position();
    float& along_axis = a == 0 ? position.x : position.y;
    if (along_axis != toward * at) {
      along_axis = toward * at;
      row.set_local_position(position);
    }
    const float size = row_size(row);
    sizes_[static_cast<size_t>(i)] = size;
    at += size + spacing_;
  }
  content_length_ = n > 0 ? at - spacing_ + pad_far_ : pad_near_ + pad_far_;
  rect_edits::set_size_along(*m_Content, a, content_length_);
  if (keep) move_content(before - row_offset(*keep));
}

bool LoopScrollRect::sizes_changed() const {
  const int n = row_count();
  if (static_cast<size_t>(n) != sizes_.size()) return true;
  for (int i = 0; i < n; ++i) {
    if (row_size(row_at(i)) != sizes_[static_cast<size_t>(i)]) return true;
  }
  return false;
}

reflect::Ref<SceneObject> LoopScrollRect::TakeRow() {
  if (!prefabSource || !m_Content) return {};
  reflect::Ref<SceneObject> row;
  if (spare_back_ > 0) {
    // The row given back last in this pass: the one the pool would hand out, still in place.
    row = reflect::Ref<SceneObject>(m_Content->GetChild(m_Content->childCount() - 1).object());
    --spare_back_;
  } else if (spare_front_ > 0) {
    row = reflect::Ref<SceneObject>(m_Content->GetChild(0).object());
    --spare_front_;
  } else {
    row = prefabSource->GetObject();
    if (!row) return {};
    row->transform().SetParent(m_Content.get(), false);
    row->SetActive(true);
  }
  // New rows come after the others, before the rows given back at that end.
  row->transform().SetSiblingIndex(m_Content->childCount() - 1 - spare_back_);
  return row;
}

reflect::Ref<LoopScrollCell> LoopScrollRect::cell_of(SceneObject& row) {
  reflect::Ref<LoopScrollCell>& known = cells_[&row];
  // Components are only ever added after the others: one still on the row and not on its way out
  // is still the first.
  if (known && known->object() == &row && !known->destroy_pending()) return known;
  known = row.GetComponent<LoopScrollCell>();
  return known;
}

void LoopScrollRect::ProvideData(RectTransform& row, int32_t itemIdx) {
  row.object()->SendMessage("ScrollCellIndex", reflect::Value(itemIdx));
}

reflect::Ref<RectTransform> LoopScrollRect::InstantiateNextItem(int32_t itemIdx, bool) {
  const auto row = TakeRow();
  if (!row) return {};
  RectTransform& rect = row->transform().upgrade();
  if (auto cell = cell_of(*row)) cell->id = itemIdx;
  ProvideData(rect, itemIdx);
  return reflect::Ref<RectTransform>(&rect);
}

bool LoopScrollRect::retire(SceneObject& row) {
  const reflect::Ref<SceneObject> object(&row);
  if (auto cell = cell_of(*object)) cell->ResetID();
  object->SendMessage("ScrollCellReturn");
  return static_cast<bool>(object);  // the row's own handler may have destroyed it
}

void LoopScrollRect::park(SceneObject& row) {
  LoopScrollPool::Instance().ReturnObjectToPool(prefabSource ? prefabSource->PoolName() : std::string(), row);
}

void LoopScrollRect::ReturnObject(Transform& row) {
  SceneObject* object = row.object();
  if (!object || object->destroyed()) return;
  if (retire(*object)) park(*object);
}

void LoopScrollRect::park_spares() {
  while (m_Content && spare_back_ > 0) {
    --spare_back_;
    park(*m_Content->GetChild(m_Content->childCount() - 1).object());
  }
  while (m_Content && spare_front_ > 0) {
    --spare_front_;
    park(*m_Content->GetChild(0).object());
  }
  spare_front_ = spare_back_ = 0;
}

LoopScrollRect::Step LoopScrollRect::add_next(bool animate) {
  if (itemTypeEnd >= totalCount || row_count() >= kMaxRows) return Step::End;
  const auto mine = ++epoch_;
  const auto row = InstantiateNextItem(itemTypeEnd, animate);
  if (epoch_ != mine) return Step::Lost;
  if (!row) return Step::End;
  pin(*row);
  sizes_.push_back(row_size(*row));
  ++itemTypeEnd;
  return Step::Done;
}

LoopScrollRect::Step LoopScrollRect::add_previous(bool animate) {
  if (itemTypeStart <= 0 || row_count() >= kMaxRows) return Step::End;
  const auto mine = ++epoch_;
  const auto row = InstantiateNextItem(itemTypeStart - 1, animate);
  if (epoch_ != mine) return Step::Lost;
  if (!row) return Step::End;
  row->SetSiblingIndex(spare_front_);
  pin(*row);
  sizes_.insert(sizes_.begin(), row_size(*row));
  --itemTypeStart;
  return Step::Done;
}

// A row leaving while the content moves is given back at once but parked only at the end of the
// pass: a row needed at the other end in the same pass takes it as it is, without being switched
// off and on.
bool LoopScrollRect::remove_first() {
  const auto mine = ++epoch_;
  ++itemTypeStart;
  SceneObject& row = *row_at(0).object();
  if (!sizes_.empty()) sizes_.erase(sizes_.begin());
  const bool kept = retire(row);
  if (epoch_ != mine) return false;
  if (kept && row.transform().parent() == m_Content.get()) ++spare_front_;
  return true;
}

bool LoopScrollRect::remove_last() {
  const auto mine = ++epoch_;
  --itemTypeEnd;
  SceneObject& row = *row_at(row_count() - 1).object();
  if (!sizes_.empty()) sizes_.pop_back();
  const bool kept = retire(row);
  if (epoch_ != mine) return false;
  if (kept && row.transform().parent() == m_Content.get()) ++spare_back_;
  return true;
}

bool LoopScrollRect::return_all() {
  std::erase_if(cells_, [](const auto& entry) { return !entry.second; });  // rows gone meanwhile
  park_spares();
  while (m_Content && row_count() > 0) {
    const auto mine = ++epoch_;
    ReturnObject(row_at(row_count() - 1));
    if (epoch_ != mine) return false;
  }
  sizes_.clear();
  return true;
}

bool LoopScrollRect::fill(bool animate, bool next_first) {
  const float view = view_length();
  float length = pad_near_ + pad_far_;
  for (const bool next : {next_first, !next_first}) {
    while (length < view) {
      const Step step = next ? add_next(animate) : add_previous(animate);
      if (step == Step::Lost) return false;
      if (step == Step::End) break;
      length += (next ? sizes_.back() : sizes_.front()) + (row_count() > 1 ? spacing_ : 0.f);
    }
  }
  return true;
}

void LoopScrollRect::place_at_start(float initX) {
  glm::vec2 position = m_Content->anchored_position();
  const glm::vec2 before = position;
  position[along()] = horizontal_list() ? initX : 0.f;
  m_Content->set_anchored_position(position);
  ShiftContentReferences(position - before);
}

void LoopScrollRect::RefillCells(int32_t offset, bool animate, float initX) {
  if (!prepare()) return;
  StopMovement();
  offset = std::clamp(offset, 0, std::max(totalCount, 0));
  itemTypeStart = itemTypeEnd = reverseDirection ? totalCount - offset : offset;
  if (!return_all() || !fill(animate, !reverseDirection)) return;
  layout(nullptr);
  place_at_start(initX);
  UpdateBounds();
}

void LoopScrollRect::RefillCellsFromEnd(int32_t offset, bool animate) {
  if (!prepare()) return;
  StopMovement();
  offset = std::clamp(offset, 0, std::max(totalCount, 0));
  itemTypeStart = itemTypeEnd = reverseDirection ? offset : totalCount - offset;
  if (!return_all() || !fill(animate, reverseDirection)) return;
  layout(nullptr);
  // The content's far edge on the view's far edge, unless the rows do not reach it.
  place_at_start(0);
  move_content(std::min(0.f, view_length() - content_length_));
  UpdateBounds();
}

void LoopScrollRect::RefreshCells() {
  RebindRows([this](RectTransform& row, int32_t itemIdx) { ProvideData(row, itemIdx); });
}

void LoopScrollRect::ClearCells() {
  totalCount = 0;
  RefillCells();
}

void LoopScrollRect::DeletePool() {
  if (prefabSource && prefabSource->templateGo)
    LoopScrollPool::Instance().DeletePool(prefabSource->PoolName());
}

void LoopScrollRect::follow() {
  if (in_follow_ || !prepare()) return;
  const Flag busy(in_follow_);
  if (sizes_changed()) layout(row_count() > 0 ? near_row(0) : nullptr);
  // The pass reckons the content's place and length as rows come and go, and places them once.
  const float view = view_length();
  float near_edge = content_offset(), length = content_length_;
  bool changed = false;
  for (int steps = 0; steps < 4 * kMaxRows; ++steps) {
    const int n = row_count();
    const float near_size = n > 0 ? sizes_[static_cast<size_t>(reverseDirection ? n - 1 : 0)] : 0;
    const float far_size = n > 0 ? sizes_[static_cast<size_t>(reverseDirection ? 0 : n - 1)] : 0;
    const bool more_near = reverseDirection ? itemTypeEnd < totalCount : itemTypeStart > 0;
    const bool more_far = reverseDirection ? itemTypeStart > 0 : itemTypeEnd < totalCount;
    bool kept = true;
    if (n >= 2 && near_edge + near_size + spacing_ <= 0) {
      // The nearest row lies wholly before the view: the content moves so that the others stay.
      kept = reverseDirection ? remove_last() : remove_first();
      near_edge += near_size + spacing_;
      length -= near_size + spacing_;
    } else if (n >= 2 && near_edge + length - far_size - spacing_ >= view) {
      kept = reverseDirection ? remove_first() : remove_last();
      length -= far_size + spacing_;
    } else if (near_edge + length < view && more_far) {
      const Step step = reverseDirection ? add_previous(false) : add_next(false);
      if (step == Step::Lost) return;
      if (step == Step::End) break;
      const int m = row_count();
      length += sizes_[static_cast<size_t>(reverseDirection ? 0 : m - 1)] + (m > 1 ? spacing_ : 0.f);
    } else if (near_edge > 0 && more_near) {
      const Step step = reverseDirection ? add_next(false) : add_previous(false);
      if (step == Step::Lost) return;
      if (step == Step::End) break;
      const int m = row_count();
      const float grown =
          sizes_[static_cast<size_t>(reverseDirection ? m - 1 : 0)] + (m > 1 ? spacing_ : 0.f);
      length += grown;
      if (m > 1) near_edge -= grown;
    } else {
      break;
    }
    if (!kept) return;
    changed = true;
  }
  park_spares();
  if (!changed) return;
  layout(nullptr);
  move_content(near_edge - content_offset());
}

void LoopScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
  if (!MoveContent(position)) return;
  follow();
  UpdateBounds();
}

glm::vec2 LoopScrollRect::CalculateOffset(glm::vec2 delta) const {
  glm::vec2 offset = ScrollRect::CalculateOffset(delta);
  const int a = along();
  if (offset[a] == 0 || !prepared_) return offset;
  // Past an edge of the rows there may be more items: their rows come as the content moves on.
  const glm::vec2 lo = content_bounds_.min + delta, hi = content_bounds_.max + delta;
  const bool gap_before_first = a == 1 ? hi.y < view_bounds_.max.y : lo.x > view_bounds_.min.x;
  if (gap_before_first ? itemTypeStart > 0 : itemTypeEnd < totalCount) offset[a] = 0;
  return offset;
}

void LoopScrollRect::virtual_extent(float& first, float& last) const {
  // From the view's top or left edge, inwards: where the whole list would begin and end, reckoning
  // the items without rows at the mean stride of those with one.
  const float view = view_length();
  const int n = row_count();
  const float near_edge = content_offset();
  float begin = reverseDirection ? view - near_edge - content_length_ : near_edge;
  float end = begin + content_length_;
  const float stride =
      n > 0 ? (content_length_ - pad_near_ - pad_far_ + spacing_) / static_cast<float>(n) : 0;
  begin -= stride * static_cast<float>(itemTypeStart);
  end += stride * static_cast<float>(std::max(0, totalCount - itemTypeEnd));
  // A list shorter than the view counts as the view's length, from its anchored edge.
  if (end - begin < view) {
    if (reverseDirection)
      begin = end - view;
    else
      end = begin + view;
  }
  first = begin;
  last = end;
}

float LoopScrollRect::normalized(int axis) const {
  if (axis != along() || !prepared_) {
    const float plain = ScrollRect::normalized(axis);
    return axis == 1 ? 1 - plain : plain;
  }
  float first = 0, last = 0;
  virtual_extent(first, last);
  const float hidden = last - first - view_length();
  if (hidden <= 1e-4f) {
    // As the plain view reads a short content: by which side sticks out.
    if (axis == 1) return last > view_length() ? 0.f : 1.f;
    return first < 0 ? 1.f : 0.f;
  }
  return -first / hidden;
}

void LoopScrollRect::SetNormalizedPosition(float value, int axis) {
  if (axis != along()) {
    ScrollRect::SetNormalizedPosition(axis == 1 ? 1 - value : value, axis);
    return;
  }
  if (!prepare() || row_count() == 0) {
    ScrollRect::SetNormalizedPosition(axis == 1 ? 1 - value : value, axis);
    return;
  }
  float first = 0, last = 0;
  virtual_extent(first, last);
  const float view = view_length();
  const float hidden = std::max(0.f, last - first - view);
  const float by = -value * hidden - first;  // how far the list must move towards the bottom or right
  velocity_[along()] = 0;
  if (std::abs(by) <= 2 * view) {
    move_content(reverseDirection ? -by : by);
    follow();
    UpdateBounds();
    return;
  }
  // Far away: start again from the item that will be at the view's top or left edge.
  const int n = row_count();
  const float stride = (content_length_ - pad_near_ - pad_far_ + spacing_) / static_cast<float>(n);
  const float pad_first = reverseDirection ? pad_far_ : pad_near_;
  const float into = value * hidden - pad_first;
  const int32_t item =
      stride > 0 ? std::clamp(static_cast<int32_t>(std::floor(into / stride)), 0, std::max(0, totalCount - 1))
                 : 0;
  itemTypeStart = itemTypeEnd = item;
  if (!return_all() || !fill(false, true)) return;
  layout(nullptr);
  const float rest = into - stride * static_cast<float>(item);
  // The content's top or left edge goes `rest` before the view's.
  const float top = -rest - pad_first;
  place_at_start(0);
  move_content((reverseDirection ? view - content_length_ - top : top) - content_offset());
  follow();
  UpdateBounds();
}

void LoopScrollRect::LateUpdate() {
  follow();
  ScrollRect::LateUpdate();
}

void LoopScrollRect::OnDestroy() {
  ++epoch_;
  if (m_Content && !m_Content->destroyed()) return_all();
}

}  // namespace engine

VUSK_CLASS(engine::LoopScrollRect, engine::ScrollRect) {
  type.field("prefabSource", &Self::prefabSource);
  type.field("totalCount", &Self::totalCount);
  type.field("reverseDirection", &Self::reverseDirection);
  type.field("itemTypeStart", &Self::itemTypeStart);
  type.field("itemTypeEnd", &Self::itemTypeEnd);
  type.method("RefillCells", &Self::RefillCells);
  type.method("RefillCellsFromEnd", &Self::RefillCellsFromEnd);
  type.method("RefreshCells", &Self::RefreshCells);
  type.method("ClearCells", &Self::ClearCells);
  type.method("DeletePool", &Self::DeletePool);
  type.method("ReturnObject", &Self::s_ReturnObject);
  type.method("InstantiateNextItem", &Self::InstantiateNextItem);
  type.method("LateUpdate", &Self::LateUpdate).hidden();
}
