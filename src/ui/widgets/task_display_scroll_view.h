#pragma once
// A one-off presentation of a row of task cards: each card's animation plays in turn, and the
// row pages sideways when the next card is out of view; at the end the scripts are called back.
#include <cstdint>

#include "engine/animation/animator.h"
#include "engine/canvas/scroll_rect.h"
#include "engine/scene/component.h"
#include "engine/tween/tweener.h"
#include "reflect/delegate.h"

namespace VUSK::UI {

/// Called with the index of the card whose animation ended.
using AniCallBack = reflect::Delegate<void(int32_t)>;

/// The scroll view is locked from the start until a presentation ends. Each card plays by setting
/// its animator's integer "Play" to 1 and lasts as long as the state it is in right then.
class TaskDisplayScrollView final : public engine::Component {
 public:
  reflect::Ref<engine::ScrollRect> scrollRect;
  reflect::Ref<engine::RectTransform> viewPointTransform;
  reflect::Ref<engine::RectTransform> contentTransform;  ///< its children are the cards
  float moveCellTime = 0.2f;                             ///< seconds of paging per card
  reflect::Ref<engine::SceneObject> cellGo;              ///< a card, whose width is every card's
  int32_t pageCount = 3;                                 ///< cards in view at once
  int32_t m_CurrentIndex = 0;
  int32_t m_TotalCount = 0;
  int32_t m_CurrentDisplayNum = 0;
  reflect::Delegate<void()> m_Callback;

  void Start() override;
  /// Starts again from the first card; `callback` is called once, when the last card is done. A
  /// card without an animator ends the presentation without calling back.
  void PlayAutoDisplayEffect(const reflect::Delegate<void()>& callback);
  /// Calls `callback` with `index` once the animator's current state has played through.
  void AniPlay(const reflect::Ref<engine::Animator>& animator, const AniCallBack& callback, int32_t index);

 private:
  void play(int32_t index);
  void done(int32_t index);
  void next(int32_t index);
  AniCallBack when_done();
  engine::Step page(reflect::Ref<TaskDisplayScrollView> self, uint32_t run, int32_t index, int32_t step);
  static engine::Step wait(float seconds, AniCallBack callback, int32_t index);

  uint32_t run_ = 0;  ///< which presentation the pending waits belong to
  reflect::Ref<engine::Tweener> move_;
};

}  // namespace VUSK::UI
