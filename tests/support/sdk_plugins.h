#pragma once
// Small stand-ins for the publisher SDK's three device classes, in place while this lives; the
// plug-ins they replaced come back afterwards. A test changes a method with sdk().on_instance(...).
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "device/gateway.h"

namespace test_support {

class SdkPlugins {
 public:
  static constexpr const char* kSdk = "com.corvane.cvhubsdk.base.SdkV3d";
  static constexpr const char* kOrderInfo = "com.corvane.cvhubsdk.base.OrderInfo";
  static constexpr const char* kPlugin = "com.corvane.cvhubsdk.hubsdk4VelloPlugin.AndroidPlugin";

  SdkPlugins();
  ~SdkPlugins();
  SdkPlugins(const SdkPlugins&) = delete;
  SdkPlugins& operator=(const SdkPlugins&) = delete;

  device::MethodTable& sdk() { return *sdk_; }
  device::MethodTable& order_info() { return *order_info_; }
  device::MethodTable& plugin() { return *plugin_; }

  /// The property store behind getPropStr/setPropStr/getPropInt/setPropInt.
  std::map<std::string, std::string> props;
  std::map<std::string, int32_t> int_props;
  bool logged_in = true;
  std::set<std::string> features;
  std::string channel = "desk_channel";
  /// Every call that reached one of the three classes, in order, as "Method(arg,arg)".
  std::vector<std::string> calls;
  /// The texts handed to AndroidPlugin.QMTR.
  std::vector<std::string> reports;

 private:
  std::shared_ptr<device::MethodTable> sdk_, order_info_, plugin_;
  std::shared_ptr<device::Plugin> previous_sdk_, previous_order_info_, previous_plugin_;
};

}  // namespace test_support
