#pragma once
// A binding of a widget event to a script callback, kept by the facade under an integer key.
#include <cstdint>
#include <utility>

#include "engine/canvas/selectable.h"
#include "reflect/delegate.h"
#include "reflect/object.h"

namespace VUSK::UI {

class VelloActionDataBase : public reflect::Object {
 public:
  /// Attaches the listener to the event.
  virtual void RegistAction() = 0;
  /// Detaches the same listener.
  virtual void UnregistAction() = 0;

  /// Keys over the whole life of the process: 1, 2, 3, ... never reused, never 0.
  static inline int32_t m_FuncIndex = 1;
  static int32_t GenNewFuncIndex() { return m_FuncIndex++; }
};

/// `VelloActionData<T>`: an event carrying one value, whose listener is the script callback itself.
/// `VelloActionData<>` below is the record of events without arguments. Without an event or a
/// callback a record attaches nothing.
template <class... A>
class VelloActionData;

template <class T>
class VelloActionData<T> : public VelloActionDataBase {
 public:
  using Event = engine::UIEvent<T>;
  using Callback = reflect::Delegate<void(T)>;

  VelloActionData(reflect::Ref<Event> event, Callback callback)
      : m_Callback(std::move(callback)), m_Event(std::move(event)) {}

  void RegistAction() override {
    if (m_Event && m_Callback) m_Event->AddListener(m_Callback);
  }
  void UnregistAction() override {
    if (m_Event && m_Callback) m_Event->RemoveListener(m_Callback);
  }

  Callback m_Callback;
  reflect::Ref<Event> m_Event;
};

/// Listens through its own OnCallback, which raises the click-recording flag around a recorded
/// click's callback.
template <>
class VelloActionData<> : public VelloActionDataBase {
 public:
  using Event = engine::UIEvent<>;
  using Callback = reflect::Delegate<void()>;

  VelloActionData() = default;
  VelloActionData(reflect::Ref<Event> event, Callback callback, bool recordClickedState)
      : m_Callback(std::move(callback)),
        m_Event(std::move(event)),
        m_RecordClickedState(recordClickedState) {}

  void RegistAction() override;
  void UnregistAction() override;
  /// Runs the callback; `UIManager::InInUIClickedRecording` is true during a recorded one and false
  /// afterwards, also when the callback raises.
  void OnCallback();

  bool get_RecordClickedState() const { return m_RecordClickedState; }
  void set_RecordClickedState(bool on) { m_RecordClickedState = on; }

  Callback m_Callback;
  reflect::Ref<Event> m_Event;
  bool m_RecordClickedState = false;

 private:
  /// Holds the record, so that an event still dispatching after an unbind reaches a live object.
  Callback listener_;
};

}  // namespace VUSK::UI
