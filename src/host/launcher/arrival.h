#pragma once
// What a load hands to the start-up step that waits for it, shared between the two, so that an
// answer arriving after the step has gone writes into nothing that was freed.
#include <functional>
#include <memory>

#include "host/promise/promise.h"
#include "reflect/object.h"
#include "resource/resource_manager.h"

namespace VUSK::Engine {

template <class T>
struct Arrival {
  bool done = false;
  reflect::Ref<T> value;  ///< none when the load failed
};

/// Waits for a load: the arrival is done once it answers, and a failure is logged as an exception.
/// `settled` then hears whether something came back.
template <class T>
std::shared_ptr<Arrival<T>> ArrivalOf(const std::shared_ptr<Promise<reflect::Ref<T>>>& load,
                                      std::function<void(bool arrived)> settled = {}) {
  auto arrival = std::make_shared<Arrival<T>>();
  load->Then(
      [arrival, settled](const reflect::Ref<T>& value) {
        arrival->value = value;
        arrival->done = true;
        if (settled) settled(static_cast<bool>(value));
      },
      [arrival, settled](PromiseFailure failure) {
        RoviraDezeri::Engine::ResourceManager::LogException(failure);
        arrival->done = true;
        if (settled) settled(false);
      });
  return arrival;
}

}  // namespace VUSK::Engine
