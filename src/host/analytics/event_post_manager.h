#pragma once
// Named player events for the publisher's data reporting: each gets the standard keys and goes to
// the SDK's data-report queue as a record of type "PlayFab". Main thread only: the two body maps
// are shared, so an event is posted before the next one is prepared.
#include <cstdint>
#include <map>
#include <string>

#include "reflect/object.h"
#include "reflect/table.h"
#include "reflect/value.h"

class EventPostManager : public reflect::Object {
 public:
  using Body = std::map<std::string, reflect::Value>;

  static EventPostManager& Inst();

  /// The one map for native callers, emptied; fill it and pass it back at once.
  Body& GetCacheDict();
  void RequestWriteClientPlayerEventForHosk(const std::string& eventName, Body& body);
  void RequestWriteClientPlayerEventForLua(const std::string& eventName,
                                           const reflect::Ref<reflect::Table>& table);
  /// Made once per process on first request.
  std::string GetMemoryTimeUUID();
  /// The main player's id from the scripts, "" when they do not give one.
  static std::string GetRoleId();

  static inline uint64_t APP_START_TIME_STAMP = 0;
  static inline std::string _memoryTimeUUID;
  static inline bool DISABLE_LOG = false;
  static inline bool ENABLE_PRAX_BI = true;  ///< the overseas channel's switch; unused in this edition

  Body _cacheBodyDict;
  Body _cacheDict;

  EventPostManager();  ///< use Inst()

 private:
  void post(const std::string& eventName, Body& body);
};
