#pragma once
// Switches and the file log of the touch-debugging aids.
#include <cstdint>
#include <string>

class BugLogRecorder {
 public:
  static inline bool RecordRenderObjLog = true;
  static inline float ChooseColorTimePeriod = 1;
  static inline int32_t ChooseColorMinCount = 3;
  static inline float DragCardTimePeriod = 3;
  static inline int32_t DragCardMinCount = 3;
  static inline bool EnableWriteLog = true;
  static inline bool OpenUIPressEventFix = true;
  static inline bool DebugCardDetailInfo = false;

  /// Hands the line to the scripts' OnDebugLog slot when a switch is on and the slot is set.
  static void LogDebugInfo(int32_t infoType, const std::string& info);
  /// Appends to "log_<name>.txt" in the persistent folder; blanks in the name are dropped. A name
  /// holding a path separator or a step up is refused (Argument); file failures throw IO.
  static void WriteLog(const std::string& fileName, const std::string& logTxt);

 private:
  static inline std::string mSb = [] {
    std::string s;
    s.reserve(1024);
    return s;
  }();
};
