/*
 * Measures the frame rate over windows of at least half a second and broadcasts when its level
 * changes. Scene events switch Enable, which IsBusy tests first, so work is not held back while a
 * scene loads.
 */
#include "host/core/performance_mgr.h"

#include "engine/time/time.h"
#include "host/events/event_manager.h"
#include "reflect/builder.h"

CPerformanceMgr& CPerformanceMgr::Inst() {
  static const reflect::Ref<CPerformanceMgr> inst(new CPerformanceMgr());  // for the process
  return *inst;
}

CPerformanceMgr::CPerformanceMgr() {
  EventManager::AddListener<std::string>(
      EnumEventType::StartLoadScene,
      reflect::Delegate<void(std::string)>::from([this](std::string) { Enable = false; }));
  EventManager::AddListener(EnumEventType::LoadingSceneFinished,
                            reflect::Delegate<void()>::from([this] { Enable = true; }));
}

void CPerformanceMgr::OnUpdate(uint32_t) {
  ++m_FPS;
  const float t = engine::Time::current().time();
  const float w = t - m_FPSStartTime;
  if (w >= 0.5f) {
    // Dividing by the real window length keeps a late frame from distorting the rate: 10 frames in
    // 0.5 s give 20, and 10 frames in 0.8 s give 12.5.
    const float fps = static_cast<float>(m_FPS) / w;
    EnumFPSLevel level = FPSLevel;
    // The thresholds for rising lie above those for falling, so a rate near a limit does not flip
    // the level back and forth. At 20, NORMAL stays NORMAL and LOW stays LOW.
    switch (FPSLevel) {
      case EnumFPSLevel::NORMAL:
        if (fps < 9) {
          level = EnumFPSLevel::VERY_LOW;
        } else if (fps < 18) {
          level = EnumFPSLevel::LOW;
        }
        break;
      case EnumFPSLevel::LOW:
        if (fps > 22) {
          level = EnumFPSLevel::NORMAL;
        } else if (fps < 9) {
          level = EnumFPSLevel::VERY_LOW;
        }
        break;
      case EnumFPSLevel::VERY_LOW:
        if (fps > 22) {
          level = EnumFPSLevel::NORMAL;
        } else if (fps > 11) {
          level = EnumFPSLevel::LOW;
        }
        break;
    }
    if (level != FPSLevel) {
      // Stored before the broadcast so that listeners asking for the level get the new one.
      FPSLevel = level;
      EventManager::Broadcast(EnumEventType::FPSLevelChanged);
    }
    m_FPSStartTime = t;
    m_FPS = 0;
  }
  // Outside the window test, because the budget restarts on every update.
  m_Consume = 0;
}

VUSK_ENUM(EnumFPSLevel) {
  type.value("NORMAL", EnumFPSLevel::NORMAL);
  type.value("LOW", EnumFPSLevel::LOW);
  type.value("VERY_LOW", EnumFPSLevel::VERY_LOW);
}

VUSK_CLASS(CPerformanceMgr, reflect::Object) {
  type.static_property(
      "Inst", +[] { return reflect::Ref<CPerformanceMgr>(&CPerformanceMgr::Inst()); });
  type.method("Consume", &Self::Consume);
  type.method("IsBusy", &Self::IsBusy);
  type.property("FPSLevel", &Self::get_FPSLevel);
  type.property("Enable", &Self::get_Enable, &Self::set_Enable);
  type.static_field("m_MaxConsumePerFrame", &Self::m_MaxConsumePerFrame);
}
