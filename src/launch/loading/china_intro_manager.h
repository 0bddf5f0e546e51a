#pragma once
// The intro video is offered once per device: a stored preference records the client version of
// the run that finished or skipped it, and any value there means it was seen.
#include <string>

#include "reflect/object.h"

class ChinaIntroManager : public reflect::Object {
 public:
  static inline const std::string KEY_LAST_PLAY_INTRO_VERSION = "KEY_LAST_PLAY_INTRO_VERSION";

  /// Made at first use.
  static ChinaIntroManager& Instance();

  /// True while nothing is stored; the stored version is never compared with the running one.
  bool NeedPlayIntro() const;
  std::string GetLastPlayIntroVersion() const;
  void SetLastPlayIntroVersion(const std::string& version);
};
