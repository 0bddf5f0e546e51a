/*
 * Stands in for a voice room by checking each call's argument count and then doing nothing,
 * storing the callback module's name or sending a refusal to it. The handlers share one
 * VoiceRoomStandIn, kept alive by the pointers they capture. A module has to be set before a
 * request, or that request's refusal goes nowhere.
 */
#include "device/desktop/vq_sdk_plugin.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "base/failure.h"
#include "base/json.h"

namespace device {

namespace {

constexpr const char* kVQClass = "com.corvane.toolsdk.vqsdk.VQSdkWrapper";
constexpr const char* kUnavailable = "voice room not available on this desktop client";

class VoiceRoomStandIn {
 public:
  void set_module(std::string module) {
    std::lock_guard guard(lock_);
    module_ = std::move(module);
  }
  /// The refusal, as the SDK's answer of `call_type`, to the callback module when one is set.
  void refuse(const char* call_type) {
    // The name is copied under the lock and used after it, so the lock is not held while the
    // gateway is called.
    std::string module;
    {
      std::lock_guard guard(lock_);
      module = module_;
    }
    // With no module set, or an empty name, the refusal is dropped silently.
    if (module.empty()) return;
    // Pairs that start with a text become a JSON object, so a control request is answered with
    // callType "ControlCallback", code -1 and the message.
    const base::Json answer = {{"callType", call_type}, {"code", -1}, {"message", kUnavailable}};
    Gateway::answer(module, "OnVQCallback", answer.dump());
  }

 private:
  std::mutex lock_;
  std::string module_;
};

void expect(const Arguments& args, size_t count, std::string_view method) {
  if (args.size() != count)
    base::fail(base::FailureKind::Argument, "{}.{} takes {} arguments, not {}", kVQClass, method, count,
               args.size());
}

}  // namespace

std::shared_ptr<Plugin> make_vq_sdk_plugin() {
  auto room = std::make_shared<VoiceRoomStandIn>();
  auto table = std::make_shared<MethodTable>(kVQClass);
  table->on("__vqSetCallbackModule", [room](const Arguments& args) {
    expect(args, 1, "__vqSetCallbackModule");
    room->set_module(unbox<std::string>(args[0], "__vqSetCallbackModule"));
    return reflect::Value();
  });
  // Starting and stopping succeed and do nothing: there is no room to join.
  table->on("__vqStartAudioSvc", [](const Arguments& args) {
    expect(args, 0, "__vqStartAudioSvc");
    return reflect::Value();
  });
  table->on("__vqStopAudioSvc", [](const Arguments& args) {
    expect(args, 0, "__vqStopAudioSvc");
    return reflect::Value();
  });
  table->on("__vqGetJsonData", [room](const Arguments& args) {
    expect(args, 0, "__vqGetJsonData");
    room->refuse("GetJsonDataCallback");
    return reflect::Value();
  });
  table->on("__vqControlAudioSvc", [room](const Arguments& args) {
    expect(args, 1, "__vqControlAudioSvc");
    // The result is unused: the call is here for its check, which fails on anything but text
    // before a refusal is sent.
    unbox<std::string>(args[0], "__vqControlAudioSvc");
    room->refuse("ControlCallback");
    return reflect::Value();
  });
  return table;
}

}  // namespace device
