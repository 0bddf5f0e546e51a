#pragma once
// The publisher SDK's data-report queue: records are made here and sent in order, the first at
// once, the next after a 3 s wait, then one each frame.
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "reflect/value.h"

class HubSdkManager {
 public:
  using Body = std::map<std::string, reflect::Value>;

  /// Builds the record: "project", "source" (the channel), "type", "imei", "udid", "app_ver" (the
  /// game version number), then every body key not already present; queues its JSON text.
  static void QMTR(const std::string& type, const Body* body);
  /// The record text for a type and body, as queued.
  static std::string MakeRecord(const std::string& type, const Body* body);
  /// The body alone as JSON text, as logs show it.
  static std::string BodyText(const Body& body);
  /// Once per frame with the engine's real time: the next record when one is due, else "".
  static std::string TakeDue(double now_seconds);

  static inline std::deque<std::string> m_QmtrQueue;
  static inline int m_SentCount = 0;
  static inline double m_FirstSentAt = 0;
};
