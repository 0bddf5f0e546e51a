/*
 * Plays the cards' animations one after another and pages the row along. PlayAutoDisplayEffect
 * resets the row and plays card 0; play starts a card and waits through AniPlay; done then moves
 * on to next, which plays the following card directly or after page has moved the row. After the
 * last card, done unlocks scrolling and calls back. Each new presentation raises run_, and waits
 * that carry an older number do nothing when they end.
 */
#include "ui/widgets/task_display_scroll_view.h"

#include <algorithm>
#include <utility>

#include "engine/canvas/layout_group.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

namespace VUSK::UI {

void TaskDisplayScrollView::Start() {
  if (!scrollRect || !viewPointTransform || !contentTransform || !cellGo) {
    D::LogError("Please check the param");
    return;
  }
  scrollRect->set_horizontal(false);
  scrollRect->set_vertical(false);
  scrollRect->set_movementType(engine::ScrollRect::MovementType::Clamped);
}

void TaskDisplayScrollView::PlayAutoDisplayEffect(const reflect::Delegate<void()>& callback) {
  if (!contentTransform) return;
  m_TotalCount = contentTransform->childCount();
  // With nothing to show, the callback is dropped and a presentation already under way goes on,
  // since run_ has not changed yet.
  if (m_TotalCount == 0 || pageCount <= 0) return;
  // A new presentation: what the last one still waits for comes to nothing.
  ++run_;
  // A move still in progress would otherwise go on shifting the content after the reset below.
  if (move_) move_->Kill();
  move_ = nullptr;
  if (pageCount < m_TotalCount && viewPointTransform) {
    glm::vec3 at = contentTransform->local_position();
    // Puts the left ends together when both pivots are central: content 1000 and viewport 400 give
    // x = 300, so both left edges lie at -200.
    at.x = (contentTransform->size().x - viewPointTransform->size().x) * 0.5f;
    contentTransform->set_local_position(at);
  }
  m_CurrentDisplayNum = pageCount;
  play(0);
  m_Callback = callback;
}

void TaskDisplayScrollView::AniPlay(const reflect::Ref<engine::Animator>& animator,
                                    const AniCallBack& callback, int32_t index) {
  if (!animator) return;
  StartCoroutine(wait(animator->GetCurrentAnimatorStateInfo(0).length, callback, index));
}

// The callback is taken by value because the coroutine goes on after AniPlay, and the reference it
// was given, are gone.
engine::Step TaskDisplayScrollView::wait(float seconds, AniCallBack callback, int32_t index) {
  co_await engine::WaitForSeconds{seconds};
  if (callback) callback(index);
}

AniCallBack TaskDisplayScrollView::when_done() {
  // The number is copied now and compared when the wait ends, which tells a wait of an earlier
  // presentation from a current one.
  return AniCallBack::from([this, run = run_](int32_t index) {
    if (run == run_) done(index);
  });
}

void TaskDisplayScrollView::play(int32_t index) {
  m_CurrentIndex = index;
  if (index < 0 || index >= contentTransform->childCount()) return;
  const auto animator = contentTransform->GetChild(index).gameObject()->GetComponent<engine::Animator>();
  if (!animator) return;
  animator->SetInteger("Play", 1);
  AniPlay(animator, when_done(), index);
}

void TaskDisplayScrollView::done(int32_t index) {
  if (index + 1 < m_TotalCount) {
    next(index + 1);
    return;
  }
  if (scrollRect) {
    scrollRect->set_movementType(engine::ScrollRect::MovementType::Elastic);
    // Dragging is allowed only if there are more cards than fit on one page.
    scrollRect->set_horizontal(pageCount < m_TotalCount);
  }
  // Taken first: the callback may start the next presentation with a callback of its own.
  const auto callback = std::exchange(m_Callback, nullptr);
  if (callback) callback();
}

void TaskDisplayScrollView::next(int32_t index) {
  // m_CurrentDisplayNum counts the cards paged into view so far, so a lower index needs no move.
  if (index < pageCount || index < m_CurrentDisplayNum) {
    play(index);
    return;
  }
  // A whole page at a time, the last partial page by what is left of it.
  const int32_t step = index >= (m_TotalCount / pageCount) * pageCount ? m_TotalCount % pageCount : pageCount;
  // Raised before the move, so that the other cards of this page play without paging again.
  m_CurrentDisplayNum += step;
  StartCoroutine(page(reflect::Ref<TaskDisplayScrollView>(this), run_, index, step));
}

engine::Step TaskDisplayScrollView::page(reflect::Ref<TaskDisplayScrollView> self, uint32_t run,
                                         int32_t index, int32_t step) {
  engine::RectTransform& content = *self->contentTransform;
  const auto layout = content.gameObject()->GetComponent<engine::HorizontalLayoutGroup>();
  const float spacing = layout ? layout->spacing() : 0;
  const auto* card = self->cellGo ? self->cellGo->transform().as_rect() : nullptr;
  const float width = card ? card->size().x : 0;
  glm::vec3 at = content.local_position();
  const float slack = content.size().x - (self->viewPointTransform ? self->viewPointTransform->size().x : 0);
  // Spacing 10 and card width 190 move the content 600 to the left for a step of 3.
  float x = at.x - (spacing + width) * static_cast<float>(step);
  // A content narrower than its viewport has no range to hold it in.
  if (slack >= 0) x = std::clamp(x, -slack, slack);
  // The time grows with the cards passed: 3 cards at 0.2 seconds take 0.6.
  const float seconds = self->moveCellTime * static_cast<float>(step);
  self->move_ = engine::Tweens::LocalMove(&content, engine::Vector3(x, at.y, 0), seconds);
  // Waits for the tween's duration rather than for the tween itself, so the two must use the same
  // number of seconds.
  co_await engine::WaitForSeconds{seconds};
  if (run == self->run_) self->play(index);
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::TaskDisplayScrollView, engine::Component) {
  type.field("scrollRect", &Self::scrollRect);
  type.field("viewPointTransform", &Self::viewPointTransform);
  type.field("contentTransform", &Self::contentTransform);
  type.field("moveCellTime", &Self::moveCellTime);
  type.field("cellGo", &Self::cellGo);
  type.field("pageCount", &Self::pageCount);
  type.field("m_CurrentIndex", &Self::m_CurrentIndex);
  type.field("m_TotalCount", &Self::m_TotalCount);
  type.field("m_CurrentDisplayNum", &Self::m_CurrentDisplayNum);
  type.field("m_Callback", &Self::m_Callback);
  type.method("PlayAutoDisplayEffect", &Self::PlayAutoDisplayEffect);
  type.method("AniPlay", &Self::AniPlay);
}
