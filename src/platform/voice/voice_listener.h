#pragma once
// The scene object the voice service answers to: each message passes its one text on to the
// matching event of VoiceManager. The object "VoiceListener" is part of the launch scene.
#include <string>

#include "engine/scene/component.h"

class VoiceListener final : public engine::Component {
 public:
  static inline reflect::Ref<VoiceListener> Instance;

  void Awake() override;
  void OnDestroy() override;

  void OnRecordStart(const std::string& arg);
  void OnRecordSuccess(const std::string& arg);
  void OnRecordFailed(const std::string& arg);
  void OnRecordCancel(const std::string& arg);
  void OnRecordReachedMaxTime(const std::string& arg);
  void OnPlayPrepare(const std::string& arg);
  void OnPlayCompletion(const std::string& arg);
  void OnPlayInterrupt(const std::string& arg);
  void OnPlayError(const std::string& arg);
  void LogMsg(const std::string& arg);
  void OnAvaterCallBack(const std::string& arg);
  void OnUpdateRecordVolume(const std::string& arg);
  void OnUpdateRecordPermission(const std::string& arg);
};
