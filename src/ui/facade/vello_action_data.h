#pragma once
// A binding of a widget event to a script callback, kept by the facade under an integer key.
#include <cstdint>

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

}  // namespace VUSK::UI
