#pragma once
// A once-timer of the wheel for the placed effects. Cancelling it also drops what its action holds:
// the wheel keeps a cancelled timer until its due time, and must not keep an effect alive that long.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "host/tick/tick_mgr.h"

namespace VUSK::Engine {

inline reflect::Delegate<void()> ScheduleOnce(std::function<void()> action, uint64_t ms) {
  auto slot = std::make_shared<std::function<void()>>(std::move(action));
  auto cancel = CTickMgr::Register(reflect::Delegate<void()>::from([slot] {
                                     if (auto run = std::exchange(*slot, nullptr)) run();
                                   }),
                                   static_cast<uint32_t>(ms), ETickType::Once);
  return reflect::Delegate<void()>::from([slot, cancel] {
    *slot = nullptr;
    cancel();
  });
}

}  // namespace VUSK::Engine
