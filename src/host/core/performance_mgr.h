#pragma once
// The frame budget that deferrable work spends, and the frame-rate level. Main thread only.
#include <cstdint>

#include "reflect/object.h"

enum class EnumFPSLevel : int32_t { NORMAL = 0, LOW = 1, VERY_LOW = 2 };

class CPerformanceMgr : public reflect::Object {
 public:
  /// Made on first use; listens to scene loads, during which the budget is off.
  static CPerformanceMgr& Inst();

  /// Once per frame, before the timer wheel: classifies the frame rate at each half-second window
  /// end and starts the new frame's budget empty.
  void OnUpdate(uint32_t deltaTime);
  void Consume(int32_t cost) { m_Consume += cost; }
  bool IsBusy() const { return Enable && m_Consume >= m_MaxConsumePerFrame; }

  EnumFPSLevel get_FPSLevel() const { return FPSLevel; }
  bool get_Enable() const { return Enable; }
  void set_Enable(bool enable) { Enable = enable; }

  static inline int32_t m_MaxConsumePerFrame = 640;
  int32_t m_Consume = 0;
  EnumFPSLevel FPSLevel = EnumFPSLevel::NORMAL;
  int32_t m_FPS = 0;
  float m_FPSStartTime = 0;
  bool Enable = true;

 private:
  CPerformanceMgr();
};
