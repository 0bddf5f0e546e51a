#include "host/tick/tick.h"

#include "host/logging/d.h"
#include "reflect/builder.h"

namespace {

constexpr const char* kNoFunction = "Trying to call a tick function, but function is nil";

}  // namespace

void CTick::OnTick() {
  D::Guarded([&] { m_Action(); });
  NextTickTime += Interval;  // a loop timer keeps its phase
  if (Type == ETickType::Once) Valid = false;
}

void CLuaTick::OnTick() {
  if (!tickFunc) {
    D::LogError(reflect::Value(kNoFunction));
    return;
  }
  D::Guarded([&] { tickFunc(); });
  NextTickTime += Interval;
  if (Type == ETickType::Once) {
    tickFunc = nullptr;
    Valid = false;
  }
}

void UpdateTick::OnTick(uint32_t deltaTime) {
  D::Guarded([&] { m_Action(deltaTime); });
  if (m_Type == ETickType::Once) Valid = false;
}

void CLuaUpdateTick::OnTick(uint32_t) {
  if (!tickFunc) {
    D::LogError(reflect::Value(kNoFunction));
    return;
  }
  D::Guarded([&] { tickFunc(); });
  if (m_Type == ETickType::Once) {
    tickFunc = nullptr;
    Valid = false;
  }
}

VUSK_ENUM(ETickType) {
  type.value("Loop", ETickType::Loop);
  type.value("Once", ETickType::Once);
}

VUSK_CLASS(CTick, reflect::Object) {
  type.field("m_Action", &Self::m_Action);
  type.field("Interval", &Self::Interval);
  type.field("NextTickTime", &Self::NextTickTime);
  type.field("Valid", &Self::Valid);
  type.field("Type", &Self::Type);
  type.method("OnTick", &Self::OnTick);
}

VUSK_CLASS(CLuaTick, CTick) {
  type.field("tickindex", &Self::tickindex);
  type.field("tickFunc", &Self::tickFunc);
}

VUSK_CLASS(UpdateTick, reflect::Object) {
  type.field("m_Action", &Self::m_Action);
  type.field("m_Type", &Self::m_Type);
  type.field("Valid", &Self::Valid);
  type.method("OnTick", &Self::OnTick);
}

VUSK_CLASS(CLuaUpdateTick, UpdateTick) {
  type.field("tickindex", &Self::tickindex);
  type.field("tickFunc", &Self::tickFunc);
}
