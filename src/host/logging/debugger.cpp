/*
 * Keeps recent log lines in a fixed ring and hands each one on to the engine's log. LogOutput
 * fills a slot and GetLogContext joins the slots, both under ring_lock.
 */
#include "host/logging/debugger.h"

#include "engine/log/log.h"
#include "engine/time/clock.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

// Call with ring_lock held until the returned slot is filled. With tail at 99 and head at 0, tail
// wraps to 0 and head moves to 1, dropping the oldest line.
std::string& Debugger::GetFreeLogBuilder() {
  std::string& builder = logs[static_cast<size_t>(__tail)];
  __tail = (__tail + 1) % __MAX_LOG_NUM;
  if (__tail == __head) __head = (__head + 1) % __MAX_LOG_NUM;  // the slot at the tail stays free
  builder.clear();
  return builder;
}

void Debugger::LogOutput(const reflect::Value& message, reflect::Ref<reflect::Object> context) {
  std::string line = engine::local_now().format("yyyy-MM-dd hh:mm:ss ") + D::text_of(message);
  {
    std::lock_guard lock(ring_lock);
    GetFreeLogBuilder() = line;
  }
  // The slot already has its copy, so the line can be moved; the lock is released before the
  // engine runs.
  engine::Log::write(engine::LogType::Log, std::move(line), std::move(context));
}

std::string Debugger::GetLogContext() {
  std::lock_guard lock(ring_lock);
  std::string text;
  text.reserve(10240);
  for (int i = __head; i != __tail; i = (i + 1) % __MAX_LOG_NUM) {
    text += logs[static_cast<size_t>(i)];
    text += '\n';
  }
  return text;
}

VUSK_CLASS(Debugger, void) {
  type.method("LogOutput", &Self::LogOutput).defaults(nullptr);
  type.method("GetLogContext", &Self::GetLogContext);
  type.static_field("EnableLog", &Self::EnableLog);
}
