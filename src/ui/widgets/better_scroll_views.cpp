/*
 * Turns drags on the recycling list and grid into pull notices for the scripts, and passes view
 * fills and recycling to the same notification object. A view's Awake attaches the detector; drag
 * events then go to the engine's base class first and to the detector second. The detector waits
 * from the start of a drag, switches to pulling once the content fits the viewport or stands at
 * the end matching the drag direction, and reports amounts measured from the press. The functions
 * in better_views hold what list and grid share, and the registrations at the bottom expose the
 * classes to scripts by name.
 */
#include "ui/widgets/better_scroll_views.h"

#include <cmath>

#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "host/pools/scratch.h"
#include "reflect/builder.h"
#include "resource/web_texture_image.h"

namespace VUSK::UI {

namespace {

int32_t sign_of(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

}  // namespace

// Keeps what the drag handlers need later: the notification object, the view's rectangle, the mean
// screen side and the scroll proxy. The screen size is read once here, so a later change of
// resolution counts only after another Attach. Without a scene object the proxy stays null, and
// then no pull can begin.
void BetterScrollViewRefreshComponent::Attach(engine::Transform& scrollTransform,
                                              const reflect::Ref<KAGULoopListViewHelper>& handler) {
  notifyHandler = handler;
  _RT = reflect::Ref<engine::RectTransform>(scrollTransform.as_rect());
  _ResolvedAVGScreenSize = static_cast<float>(engine::Screen::width() + engine::Screen::height()) * 0.5f;
  externalScrollRectProxy = nullptr;
  if (!scrollTransform.object()) return;
  // The proxy is found by its interface, whatever the component's class, and the first match wins.
  // The pointer is a plain one that does not keep the component alive.
  for (const auto& component : scrollTransform.object()->components())
    if (auto* proxy = dynamic_cast<engine::IScrollRectProxy*>(component.get())) {
      externalScrollRectProxy = proxy;
      break;
    }
}

// Asked at drag time and not in Attach, because Attach runs before the view's base Awake.
bool BetterScrollViewRefreshComponent::ProxyReady() const {
  return externalScrollRectProxy && externalScrollRectProxy->IsInitialized();
}

// Divides the pointer's way by _PullAmountNormalized times the mean screen side. On a 1920 by 1080
// screen the mean is 1500, so with 0.25 a way of 375 pixels is an amount of 1 and 750 pixels make
// 2. The vertical difference is negated, so a pointer whose y has dropped by 375 since the press
// gives +1.
double BetterScrollViewRefreshComponent::DragAmount(const engine::PointerEventData& data) const {
  const bool horizontal = externalScrollRectProxy && externalScrollRectProxy->IsHorizontal();
  const double total = horizontal ? static_cast<double>(data.position.x) - data.pressPosition.x
                                  : -(static_cast<double>(data.position.y) - data.pressPosition.y);
  return total / (static_cast<double>(_PullAmountNormalized) * _ResolvedAVGScreenSize);
}

// Compares lengths along the scroll axis only. Content exactly as long as the viewport does not
// count as bigger, and neither does a view without proxy or rectangle; Open() then holds at any
// scroll position.
bool BetterScrollViewRefreshComponent::ContentBiggerThanViewport() const {
  if (!externalScrollRectProxy || !_RT) return false;
  const glm::vec2 view = _RT->size();
  return externalScrollRectProxy->GetContentSize() >
         (externalScrollRectProxy->IsHorizontal() ? view.x : view.y);
}

// Brings both axes to one scale on which 1 is the start of the list and 0 its end. A horizontal
// position of 0 is flipped to 1, so a positive sign finds it at the target end. Overshoot beyond 0
// or 1 still counts as the end, and sign 0 matches neither.
bool BetterScrollViewRefreshComponent::AtTargetEnd(int32_t sign) const {
  if (!externalScrollRectProxy || sign == 0) return false;
  double position = externalScrollRectProxy->GetNormalizedPosition();
  if (externalScrollRectProxy->IsHorizontal()) position = 1 - position;
  return sign < 0 ? position <= 0 : position >= 1;
}

void BetterScrollViewRefreshComponent::OnBeginDrag(engine::PointerEventData& data) {
  if (notifyHandler && notifyHandler->OnBeginDragCallback) notifyHandler->OnBeginDragCallback();
  // A pull starts only from NONE, so a state left by an earlier drag is not overwritten. The plain
  // drag notice above has gone out by then in either case.
  if (_State != StateEnum::NONE || !ProxyReady()) return;
  const double total = DragAmount(data);
  // Leaving the state at NONE shuts pulls out for this whole drag, since OnDrag does not leave
  // NONE by itself.
  if (!_AllowPullFromEnd && total < 0) return;
  // The direction is fixed here for the whole gesture; Open() and the sign checks in OnDrag and
  // OnEndDrag compare against it.
  _CurrentDragSign = sign_of(total);
  _State = StateEnum::DRAGGING_WAITING_FOR_PULL;
  if (notifyHandler && notifyHandler->OnBeginPullDragCallback) notifyHandler->OnBeginPullDragCallback();
}

void BetterScrollViewRefreshComponent::OnDrag(engine::PointerEventData& data) {
  if (notifyHandler && notifyHandler->OnDragCallback) notifyHandler->OnDragCallback();
  // Any state other than pulling can go on only if it is the waiting one and the list is open in
  // the drag's direction. The event that opens the pull also reports its first amount below.
  if (_State != StateEnum::PULLING_WAITING_FOR_RELEASE) {
    if (_State != StateEnum::DRAGGING_WAITING_FOR_PULL || !Open()) return;
    _State = StateEnum::PULLING_WAITING_FOR_RELEASE;
  }
  // The list can move away from its end in mid-drag; the detector then waits again and can resume
  // within the same gesture.
  if (!Open()) {
    _State = StateEnum::DRAGGING_WAITING_FOR_PULL;
    return;
  }
  // The amount counts from the press, not from where the end was reached. A drag that spent 375
  // pixels scrolling to the end, in the example of DragAmount, begins its reports near 1.
  const double pull = DragAmount(data);
  // A pointer that has crossed back over the press position sends no amount, but the pull stays
  // open and reports again once the pointer returns.
  if (sign_of(pull) != _CurrentDragSign) return;
  if (notifyHandler && notifyHandler->OnPullDragCallback) notifyHandler->OnPullDragCallback(pull);
}

void BetterScrollViewRefreshComponent::OnEndDrag(engine::PointerEventData& data) {
  if (notifyHandler && notifyHandler->OnEndDragCallback) notifyHandler->OnEndDragCallback();
  if (!ProxyReady()) return;
  if (_State == StateEnum::PULLING_WAITING_FOR_RELEASE) {
    const double total = DragAmount(data);
    // The release is reported only if the view is still active, still open and still pulled in the
    // starting direction. Otherwise the pull is dropped without an end notice.
    if (isActiveAndEnabled() && Open() && sign_of(total) == _CurrentDragSign) {
      if (notifyHandler && notifyHandler->OnEndPullDragCallback) notifyHandler->OnEndPullDragCallback(total);
      return;
    }
    _State = StateEnum::NONE;
  } else if (_State == StateEnum::DRAGGING_WAITING_FOR_PULL) {
    _State = StateEnum::NONE;
  }
}

namespace better_views {

// Pictures are cleared before the check for a notification object, so views come back empty even
// without scripts listening. The recycle notice carries the old index and goes out before the
// notice for the new one, and its root may be null.
void BeforeRecycle(const reflect::Ref<KAGULoopListViewHelper>& notify, engine::ItemViewsHolder& holder,
                   int32_t newItemIndex) {
  const auto root = holder.Root();
  if (root) {
    // Pictures on inactive children stay: those children show nothing and keep what they had.
    for (const auto& picture : ComponentListCache::Instance().InChildren<WebTextureImage>(*root, false))
      picture->CleanMaterialAndImage();
  }
  if (!notify) return;
  if (notify->OnRecycleCallback) notify->OnRecycleCallback(root, holder.GetItemIndex());
  // An index of -1 means that no new item takes over the view, so only the recycle notice is sent.
  if (newItemIndex != -1 && notify->OnNewItemShowCallback) notify->OnNewItemShowCallback(newItemIndex);
}

// The view keeps its reference after the detector component is destroyed, so both null and
// destroyed are tested before the event is passed on, as in the two functions below.
void BeginDrag(BetterScrollViewRefreshComponent* pull, engine::PointerEventData& data) {
  if (pull && !pull->destroyed()) pull->OnBeginDrag(data);
}
void Drag(BetterScrollViewRefreshComponent* pull, engine::PointerEventData& data) {
  if (pull && !pull->destroyed()) pull->OnDrag(data);
}
void EndDrag(BetterScrollViewRefreshComponent* pull, engine::PointerEventData& data) {
  if (pull && !pull->destroyed()) pull->OnEndDrag(data);
}

reflect::Ref<BetterScrollViewRefreshComponent> AddPullDetector(
    engine::Component& view, const reflect::Ref<KAGULoopListViewHelper>& notify) {
  if (!view.object()) return nullptr;
  // A copy of a view comes with the copy of its detector.
  auto pull = view.object()->GetComponent<BetterScrollViewRefreshComponent>();
  // A detector that is already there is attached again all the same, so that it points to this
  // view's rectangle and notification object.
  if (!pull) pull = view.object()->AddComponent<BetterScrollViewRefreshComponent>();
  pull->Attach(view.transform(), notify);
  return pull;
}

}  // namespace better_views

reflect::Ref<engine::RectTransform> BetterGridItemViewsHolder::GetViews() const {
  if (!root) return nullptr;
  // A "Views" child that is no rectangle does not end the search; "ScalePivot" is still tried.
  for (const char* name : {"Views", "ScalePivot"})
    if (auto* child = root->Find(name); child && child->as_rect())
      return reflect::Ref<engine::RectTransform>(child->as_rect());
  return nullptr;
}

void BetterGridView::Awake() {
  pullToRefreshComponent = better_views::AddPullDetector(*this, notifyCallback);
  Base::Awake();
}

// The reset comes first, so that the scroll works on the new item count. The two halves put the
// item's middle at the viewport's middle. Unlike the list's InitialJump, this one does not hold
// back fill notices during the reset.
void BetterGridView::InitialJump(int32_t itemIndex, int32_t totalCount) {
  ResetItems(totalCount);
  GridScrollTo(itemIndex, 0.5f, 0.5f);
}

void BetterGridView::Refresh(int32_t itemIndex) {
  if (auto holder = GetItemViewsHolderIfVisible(itemIndex)) UpdateViewsHolder(*holder);
}

void BetterGridView::GridScrollTo(int32_t itemIndex, float normalizedOffsetFromViewportStart,
                                  float normalizedPositionOfItemPivotToUse) {
  ScrollTo(itemIndex, normalizedOffsetFromViewportStart, normalizedPositionOfItemPivotToUse);
}

bool BetterGridView::GridSmoothScrollTo(int32_t itemIndex, float duration,
                                        float normalizedOffsetFromViewportStart,
                                        float normalizedPositionOfItemPivotToUse, ProgressCallback onProgress,
                                        DoneCallback onDone, bool overrideCurrentScrollingAnimation) {
  return SmoothScrollTo(itemIndex, duration * 2, normalizedOffsetFromViewportStart,
                        normalizedPositionOfItemPivotToUse, std::move(onProgress), std::move(onDone),
                        overrideCurrentScrollingAnimation);
}

// Gives null for a cell that has no visible view, so callers must check the result.
reflect::Ref<engine::SceneObject> BetterGridView::GetCellViewGo(int32_t idx) const {
  const auto holder = GetCellViewsHolderIfVisible(idx);
  return holder ? holder->Root() : nullptr;
}

void BetterGridView::OnBeginDrag(engine::PointerEventData& data) {
  Base::OnBeginDrag(data);
  better_views::BeginDrag(pullToRefreshComponent.get(), data);
}
void BetterGridView::OnDrag(engine::PointerEventData& data) {
  Base::OnDrag(data);
  better_views::Drag(pullToRefreshComponent.get(), data);
}
void BetterGridView::OnEndDrag(engine::PointerEventData& data) {
  Base::OnEndDrag(data);
  better_views::EndDrag(pullToRefreshComponent.get(), data);
}

// The cast relies on the adapter creating the holder type named in its template argument.
void BetterGridView::UpdateViewsHolder(engine::ItemViewsHolder& holder) {
  auto& cell = static_cast<BetterGridItemViewsHolder&>(holder);
  if (notifyCallback && notifyCallback->UpdateGridItem)
    notifyCallback->UpdateGridItem(reflect::Ref<engine::ItemViewsHolder>(&cell));
  // Set after the callback, so the scripts still read false during the first fill and can do their
  // one-time setup then. It is set even when no callback is there.
  cell.HasInit = true;
}

void BetterGridView::OnBeforeRecycleOrDisableViewsHolder(engine::ItemViewsHolder& holder,
                                                         int32_t newItemIndex) {
  Base::OnBeforeRecycleOrDisableViewsHolder(holder, newItemIndex);
  better_views::BeforeRecycle(notifyCallback, holder, newItemIndex);
}

}  // namespace VUSK::UI

namespace {
using ListAdapterBase = engine::ListAdapter<VUSK::UI::BetterListParams, VUSK::UI::BetterListItemViewsHolder>;
using ListViewBase =
    VUSK::UI::AbstractBetterListView<VUSK::UI::BetterListParams, VUSK::UI::BetterListItemViewsHolder>;
using RefreshState = VUSK::UI::BetterScrollViewRefreshComponent::StateEnum;
using GridAdapterBase = engine::GridAdapter<engine::GridParams, VUSK::UI::BetterGridItemViewsHolder>;
}  // namespace

VUSK_ENUM(RefreshState) {
  type.value("NONE", RefreshState::NONE);
  type.value("DRAGGING_WAITING_FOR_PULL", RefreshState::DRAGGING_WAITING_FOR_PULL);
  type.value("PULLING_WAITING_FOR_RELEASE", RefreshState::PULLING_WAITING_FOR_RELEASE);
  type.value("AFTER_RELEASE_WAITING_FOR_GIZMO_TO_HIDE",
             RefreshState::AFTER_RELEASE_WAITING_FOR_GIZMO_TO_HIDE);
}

// externalScrollRectProxy is not registered; it is a bare pointer that Attach looks up anew.
VUSK_CLASS(VUSK::UI::BetterScrollViewRefreshComponent, engine::Component) {
  type.field("notifyHandler", &Self::notifyHandler);
  type.field("_State", &Self::_State);
  type.field("_PullAmountNormalized", &Self::_PullAmountNormalized);
  type.field("_ResolvedAVGScreenSize", &Self::_ResolvedAVGScreenSize);
  type.field("_RT", &Self::_RT);
  type.field("_CurrentDragSign", &Self::_CurrentDragSign);
  type.field("_AllowPullFromEnd", &Self::_AllowPullFromEnd);
}

VUSK_CLASS(VUSK::UI::BetterListItemViewsHolder, engine::ItemViewsHolder) {
  type.constructor<>();
  type.field("HasInit", &Self::HasInit);
}

VUSK_CLASS(VUSK::UI::BetterListParams, engine::BaseParamsWithPrefab) { type.constructor<>(); }

// The alias is needed because the comma between the template arguments would split the macro's
// argument.
VUSK_CLASS(ListAdapterBase, engine::RecyclingAdapter) { type.property("Parameters", &Self::get_Parameters); }

VUSK_CLASS(ListViewBase, ListAdapterBase) {
  type.field("notifyCallback", &Self::notifyCallback);
  type.field("_inInitialState", &Self::_inInitialState);
  type.field("pullToRefreshComponent", &Self::pullToRefreshComponent);
  type.method("Fill", &Self::Fill);
  type.method("InitialJump", &Self::InitialJump);
  type.method("Refresh", &Self::Refresh);
}

// Adds no members of its own; the script-facing ones are registered on ListViewBase.
VUSK_CLASS(VUSK::UI::BetterListView, ListViewBase) {}

VUSK_CLASS(VUSK::UI::BetterGridItemViewsHolder, engine::CellViewsHolder) {
  type.constructor<>();
  type.field("HasInit", &Self::HasInit);
}

VUSK_CLASS(GridAdapterBase, engine::RecyclingAdapter) {
  type.property("Parameters", &Self::get_Parameters);
  type.method("GetCellViewsHolderIfVisible", &Self::GetCellViewsHolderIfVisible);
}

VUSK_CLASS(VUSK::UI::BetterGridView, GridAdapterBase) {
  type.field("notifyCallback", &Self::notifyCallback);
  type.field("pullToRefreshComponent", &Self::pullToRefreshComponent);
  type.method("Fill", &Self::Fill);
  type.method("InitialJump", &Self::InitialJump);
  type.method("Refresh", &Self::Refresh);
  // Left-out arguments become 0, which aligns the item's start with the viewport's start, unlike
  // the centred InitialJump.
  type.method("GridScrollTo", &Self::GridScrollTo).defaults(0.f, 0.f);
  // Index and duration must be given; the other five arguments may be left out, which means no
  // callbacks and no override of a running animation.
  type.method("GridSmoothScrollTo", &Self::GridSmoothScrollTo).defaults(0.f, 0.f, nullptr, nullptr, false);
  type.method("GetCellViewGo", &Self::GetCellViewGo);
  type.method("GetHolder", &Self::GetHolder);
}
