#pragma once
// What every widget event shows scripts; each event class's registration block calls this once.
#include "reflect/builder.h"

namespace engine {

template <class E>
void describe_ui_event(reflect::TypeBuilder<E>& type) {
  type.template constructor<>();
  type.method("AddListener", &E::AddListener);
  type.method("RemoveListener", &E::RemoveListener);
  type.method("RemoveAllListeners", &E::RemoveAllListeners);
  type.method("GetListenerCount", &E::GetListenerCount);
  type.method("Invoke", &E::Invoke);
}

}  // namespace engine
