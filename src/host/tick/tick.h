#pragma once
// The entries of the timer wheel and of its per-frame list.
#include <cstdint>

#include "reflect/delegate.h"
#include "reflect/object.h"

enum class ETickType : int32_t { Loop = 1, Once = 2 };

/// A timer. Referenced from one slot list at a time; an invalid one is dropped when the wheel meets it.
class CTick : public reflect::Object {
 public:
  reflect::Delegate<void()> m_Action;
  uint32_t Interval = 0;
  uint64_t NextTickTime = 0;
  bool Valid = true;
  ETickType Type = ETickType::Loop;

  /// Runs the action (a failure is logged), then moves the due time on by Interval.
  virtual void OnTick();
};

/// A script timer; its function is tickFunc, m_Action stays empty.
class CLuaTick : public CTick {
 public:
  uint32_t tickindex = 0;
  reflect::Delegate<void()> tickFunc;
  void OnTick() override;
};

/// A per-frame callback, given the frame's milliseconds.
class UpdateTick : public reflect::Object {
 public:
  reflect::Delegate<void(uint32_t)> m_Action;
  ETickType m_Type = ETickType::Loop;
  bool Valid = true;
  virtual void OnTick(uint32_t deltaTime);
};

/// A script per-frame callback; the function is called without arguments.
class CLuaUpdateTick : public UpdateTick {
 public:
  uint32_t tickindex = 0;
  reflect::Delegate<void()> tickFunc;
  void OnTick(uint32_t deltaTime) override;
};
