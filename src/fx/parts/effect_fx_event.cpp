#include "fx/parts/effect_fx_event.h"

#include "engine/time/time.h"
#include "reflect/builder.h"

void EffectFxEvent::SetStringParameter(const std::string& stringParam, int32_t Idx) {
  if (Idx == -1) {
    for (auto& event : customEvents) event.stringParameter = stringParam;
  } else if (Idx >= 0 && static_cast<size_t>(Idx) < customEvents.size()) {
    customEvents[static_cast<size_t>(Idx)].stringParameter = stringParam;
  }
}

void EffectFxEvent::OnEnable() {
  _isStart = true;
  _startPlayTime = engine::Time::current().time();
  // The first check covers (0, now]; at a start at game time 0 that would leave out an event at 0.
  _lastTime = _startPlayTime > 0 ? 0.0f : -1e-8f;
}

void EffectFxEvent::OnDisable() { _isStart = false; }

void EffectFxEvent::Update() {
  if (!_isStart || customEvents.empty()) return;
  const float now = engine::Time::current().time();
  const auto owner = gameObject();
  // A handler may replace the list: index it afresh after each event.
  for (size_t i = 0; i < customEvents.size(); ++i)
    customEvents[i].TriggerIfPast(_startPlayTime, now, _lastTime, owner);
  _lastTime = now;
}

VUSK_CLASS(EffectFxEvent, engine::Component) {
  type.field("duration", &Self::duration);
  type.field("customEvents", &Self::customEvents);
  type.field("_isStart", &Self::_isStart);
  type.field("_startPlayTime", &Self::_startPlayTime);
  type.field("_lastTime", &Self::_lastTime);
  type.method("SetStringParameter", &Self::SetStringParameter).defaults(std::string(), -1);
}
