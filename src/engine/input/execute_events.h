#pragma once
// Sending one event to the handlers of an object, or of its nearest ancestor that has any.
#include <deque>
#include <exception>
#include <vector>

#include "engine/input/event_data.h"
#include "engine/scene/scene_object.h"

namespace engine {

/// Every kind of event, numbered as templates and scripts name them.
enum class EventTriggerType : int32_t {
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  Drag = 5,
  Drop = 6,
  Scroll = 7,
  UpdateSelected = 8,
  Select = 9,
  Deselect = 10,
  Move = 11,  ///< arrow-key navigation
  InitializePotentialDrag = 12,
  BeginDrag = 13,
  EndDrag = 14,
  Submit = 15,
  Cancel = 16,
};

namespace execute_detail {
using Accepts = bool (*)(const Component&);
/// The active and enabled components of `target` that `accepts`, in component order.
void handlers(const SceneObject& target, Accepts accepts, std::vector<reflect::Ref<Component>>& out);
/// `root` and its ancestors, nearest first.
void chain(SceneObject* root, std::vector<reflect::Ref<SceneObject>>& out);

/// A list borrowed for one call, so that sending events allocates nothing once warm. Handlers send
/// events of their own, so each nesting level has its own list. Main thread only.
template <class T>
class Scratch {
 public:
  Scratch() : list_(acquire()) {}
  ~Scratch() {
    list_.clear();
    --depth();
  }
  Scratch(const Scratch&) = delete;
  std::vector<reflect::Ref<T>>& operator*() { return list_; }
  std::vector<reflect::Ref<T>>* operator->() { return &list_; }

 private:
  static std::deque<std::vector<reflect::Ref<T>>>& pool() {
    static std::deque<std::vector<reflect::Ref<T>>> lists;  // a deque keeps its elements in place
    return lists;
  }
  static size_t& depth() {
    static size_t d = 0;
    return d;
  }
  static std::vector<reflect::Ref<T>>& acquire() {
    if (depth() == pool().size()) pool().emplace_back();
    return pool()[depth()++];
  }
  std::vector<reflect::Ref<T>>& list_;
};
/// A failing handler is logged; the others still get the event.
void report(const std::exception& failure);
template <class H>
bool accepts(const Component& c) {
  return dynamic_cast<const H*>(&c) != nullptr;
}
}  // namespace execute_detail

/// The event functions are the handler interfaces' methods: `ExecuteEvents::Execute(object, data,
/// ExecuteEvents::pointerDownHandler)`. Handlers may change the scene, the event data and the
/// selection while they run; each gets the event if it is not destroyed by then.
class ExecuteEvents {
 public:
  static constexpr auto pointerEnterHandler = &IPointerEnterHandler::OnPointerEnter;
  static constexpr auto pointerExitHandler = &IPointerExitHandler::OnPointerExit;
  static constexpr auto pointerDownHandler = &IPointerDownHandler::OnPointerDown;
  static constexpr auto pointerUpHandler = &IPointerUpHandler::OnPointerUp;
  static constexpr auto pointerClickHandler = &IPointerClickHandler::OnPointerClick;
  static constexpr auto initializePotentialDrag = &IInitializePotentialDragHandler::OnInitializePotentialDrag;
  static constexpr auto beginDragHandler = &IBeginDragHandler::OnBeginDrag;
  static constexpr auto dragHandler = &IDragHandler::OnDrag;
  static constexpr auto endDragHandler = &IEndDragHandler::OnEndDrag;
  static constexpr auto dropHandler = &IDropHandler::OnDrop;
  static constexpr auto scrollHandler = &IScrollHandler::OnScroll;
  static constexpr auto selectHandler = &ISelectHandler::OnSelect;
  static constexpr auto deselectHandler = &IDeselectHandler::OnDeselect;
  static constexpr auto submitHandler = &ISubmitHandler::OnSubmit;
  static constexpr auto cancelHandler = &ICancelHandler::OnCancel;
  static constexpr auto moveHandler = &IMoveHandler::OnMove;
  static constexpr auto updateSelectedHandler = &IUpdateSelectedHandler::OnUpdateSelected;

  /// Every active and enabled handler of the kind on `target`, in component order. True when
  /// there was at least one.
  template <class H, class D, class E>
  static bool Execute(SceneObject* target, E& data, void (H::*function)(D&)) {
    if (!target || target->destroyed()) return false;
    execute_detail::Scratch<Component> found;
    execute_detail::handlers(*target, &execute_detail::accepts<H>, *found);
    for (const auto& c : *found) {
      if (c->destroyed()) continue;
      try {
        (dynamic_cast<H*>(c.get())->*function)(data);
      } catch (const std::exception& failure) {
        execute_detail::report(failure);
      }
    }
    return !found->empty();
  }

  /// Execute on `root`, else on its nearest ancestor that handles the kind; that object, or null.
  template <class H, class D, class E>
  static SceneObject* ExecuteHierarchy(SceneObject* root, E& data, void (H::*function)(D&)) {
    execute_detail::Scratch<SceneObject> chain;
    execute_detail::chain(root, *chain);
    for (const auto& object : *chain) {
      if (Execute(object.get(), data, function)) return object.get();
    }
    return nullptr;
  }

  template <class H>
  static bool CanHandleEvent(const SceneObject* target) {
    if (!target || target->destroyed()) return false;
    for (const auto& c : target->components()) {
      if (c->isActiveAndEnabled() && execute_detail::accepts<H>(*c)) return true;
    }
    return false;
  }

  /// `root` or its nearest ancestor with an active handler of the kind; null when none has one.
  template <class H>
  static SceneObject* GetEventHandler(SceneObject* root) {
    for (SceneObject* o = root; o && !o->destroyed(); o = o->transform().parent_object()) {
      if (CanHandleEvent<H>(o)) return o;
    }
    return nullptr;
  }
  template <class H, class D>
  static SceneObject* GetEventHandler(SceneObject* root, void (H::*)(D&)) {
    return GetEventHandler<H>(root);
  }

  // The same by kind, for scripts. Pointer kinds need pointer event data, Move axis event data
  // (else Argument).
  static bool ExecuteKind(const reflect::Ref<SceneObject>& target, const reflect::Ref<reflect::Object>& data,
                          EventTriggerType kind);
  static reflect::Ref<SceneObject> ExecuteHierarchyKind(const reflect::Ref<SceneObject>& root,
                                                        const reflect::Ref<reflect::Object>& data,
                                                        EventTriggerType kind);
  static reflect::Ref<SceneObject> GetEventHandlerKind(const reflect::Ref<SceneObject>& root,
                                                       EventTriggerType kind);
};

}  // namespace engine
