#pragma once
// A scoped marker that the advert code opens around each advert callback. The overseas edition
// traces the callback with it; this one only keeps the event's name.
#include <string>

struct PRAXLog {
  using IsReflectedValue = void;
  explicit PRAXLog(std::string eventName) : _eventName(std::move(eventName)) {}
  void Dispose() {}

  std::string _eventName;
};
