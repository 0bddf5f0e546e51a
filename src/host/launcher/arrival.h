#pragma once
// What a load hands to the start-up step that waits for it, shared between the two, so that an
// answer arriving after the step has gone writes into nothing that was freed.
#include "reflect/object.h"

namespace VUSK::Engine {

template <class T>
struct Arrival {
  bool done = false;
  reflect::Ref<T> value;  ///< none when the load failed
};

}  // namespace VUSK::Engine
