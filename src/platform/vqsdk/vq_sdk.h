#pragma once
// The publisher's voice-room service, an SDK outside the system. The system only relays: the scripts
// start, stop and control its audio and ask for its data; the SDK answers with "OnVQCallback"
// messages to the scene object "VQSdkManager", which hands them to the scripts' notification table.
#include <string>

#include "device/gateway.h"
#include "engine/scene/component.h"

/// The SDK's static calls.
class AndroidVQSdk {
 public:
  static inline const std::string SDK_CLASS = "com.corvane.toolsdk.vqsdk.VQSdkWrapper";

  static void VQStartAudioSvc();
  static void VQStopAudioSvc();
  /// `module` names the scene object that receives the answers.
  static void VQSetCallbackModule(const std::string& module);
  /// The data comes back as an answer message.
  static void VQGetJsonData();
  /// One JSON command, passed through unchanged.
  static void VQControlAudioSvc(const std::string& json);

 private:
  /// A failing call goes on to the caller.
  static void callRawSdkApi(const std::string& apiName, const device::Arguments& args);
};

/// The iOS edition has no voice room.
class IOSVQSdk {};

class VQSdkManager : public engine::Component {
 public:
  static inline const std::string VQControlCallback = "ControlCallback";
  static inline const std::string VQGetJsonDataCallback = "GetJsonDataCallback";

  static reflect::Ref<VQSdkManager> get_Inst() { return _instance; }

  void VQStartAudioSvc();
  void VQStopAudioSvc();
  void VQGetJsonData();
  void VQControlAudioSvc(const std::string& json);

  /// An answer of the SDK: "callType" picks the script callback, which gets the whole text. Other
  /// types, and texts that are not JSON objects, are ignored.
  void OnVQCallback(const std::string& json);

  void Awake() override;
  void OnDestroy() override;

 private:
  void SetCallbackModule(const std::string& module);

  static inline reflect::Ref<VQSdkManager> _instance;
};
