/*
 * Stands in for three device classes during a test by installing method tables in the current
 * gateway. Calls from the client reach handlers that note them as text, and answer from fields the
 * test can set beforehand or change midway. The tables are filled first and installed last, and
 * the destructor puts back whatever was installed before.
 */
#include "support/sdk_plugins.h"

#include "host/logging/d.h"

namespace test_support {

namespace {

using device::Arguments;
using reflect::Value;

// Joins the arguments with commas, for the text between the brackets of a recorded call.
std::string text_of(const Arguments& args) {
  std::string out;
  for (const auto& arg : args) out += (out.empty() ? "" : ",") + D::text_of(arg);
  return out;
}

}  // namespace

SdkPlugins::SdkPlugins()
    : sdk_(std::make_shared<device::MethodTable>(kSdk)),
      order_info_(std::make_shared<device::MethodTable>(kOrderInfo)),
      plugin_(std::make_shared<device::MethodTable>(kPlugin)) {
  // Makes a handler that records the call and returns a fixed value, an empty Value unless one is
  // given. The name and result are copied into the handler, since the parameters are gone when it
  // runs; the object itself is held by pointer and must stay at its address.
  const auto noting = [this](std::string name, Value result = {}) {
    return [this, name, result](const Arguments& args) {
      calls.push_back(name + "(" + text_of(args) + ")");
      return result;
    };
  };
  for (const char* name : {"cvLogin", "cvLogout", "exit", "cvOpenExitView", "cvSetFloatBtnVisible",
                           "cvCreateQRCode", "cvPresentQRCodeScanner", "cvUpdateRank"})
    sdk_->on_instance(name, noting(name));
  for (const char* name : {"setCallbackModule", "cvCheckOrder", "cvConsume", "cvQueryRank", "cvShare"})
    sdk_->on(name, noting(name));
  sdk_->on_instance("getPropStr",
                    [this](const Arguments& a) {
                      calls.push_back("getPropStr(" + text_of(a) + ")");
                      // A property never set reads as an empty string. Reads are recorded as well
                      // as writes.
                      const auto found = props.find(a.at(0).as_text());
                      return Value(found == props.end() ? std::string() : found->second);
                    })
      .on_instance("setPropStr",
                   [this](const Arguments& a) {
                     calls.push_back("setPropStr(" + text_of(a) + ")");
                     // Stored in the same map that getPropStr reads, so a value written by the
                     // client comes back to it, and the test can inspect it there.
                     props[a.at(0).as_text()] = a.at(1).as_text();
                     return Value();
                   })
      .on_instance(
          "getPropInt",
          [this](const Arguments& a) {
            // Falls back to the caller's default in the second argument. With nothing stored,
            // asking with a default of 5 gives 5. Unlike getPropStr, this read leaves no entry in
            // calls.
            const auto found = int_props.find(a.at(0).as_text());
            return Value(found == int_props.end() ? static_cast<int>(a.at(1).as_int()) : found->second);
          })
      .on_instance("setPropInt",
                   [this](const Arguments& a) {
                     calls.push_back("setPropInt(" + text_of(a) + ")");
                     // Narrowed to 32 bits before it is stored.
                     int_props[a.at(0).as_text()] = static_cast<int32_t>(a.at(1).as_int());
                     return Value();
                   })
      .on_instance("hasLogin", [this](const Arguments&) { return Value(logged_in); })
      .on_instance("hasFeature",
                   [this](const Arguments& a) {
                     calls.push_back("hasFeature(" + text_of(a) + ")");
                     // True only for names the test has put in features.
                     return Value(features.count(a.at(0).as_text()) > 0);
                   })
      .on_instance("cvHasNotification", [](const Arguments&) { return Value(false); })
      .on_instance("getAppChannel", [this](const Arguments&) { return Value(channel); })
      .on_instance("getChannel", [this](const Arguments&) { return Value(channel); })
      .on_instance("getFFChannel", [this](const Arguments&) { return Value(channel); })
      .on_instance("getPlatform", [](const Arguments&) { return Value(std::string("android")); })
      .on_instance("getUdid", [](const Arguments&) { return Value(std::string("udid-7")); });
  order_info_->on("regProduct", noting("regProduct")).on("hasProduct", [this](const Arguments& a) {
    // Every product counts as registered, whatever regProduct was given before.
    calls.push_back("hasProduct(" + text_of(a) + ")");
    return Value(true);
  });
  plugin_->on("init", noting("init"))
      .on("getMobileIMEI",
          [this](const Arguments& a) {
            calls.push_back("getMobileIMEI(" + text_of(a) + ")");
            return Value(std::string("imei-7"));
          })
      .on("QMTR", [this](const Arguments& a) {
        // Only the first argument is kept, in reports instead of calls, so these entries do not
        // disturb a check of the call order.
        reports.push_back(a.at(0).as_text());
        return Value();
      });
  auto& gateway = device::Gateway::current();
  // install hands back the table it replaces, kept for the destructor.
  previous_sdk_ = gateway.install(kSdk, sdk_);
  previous_order_info_ = gateway.install(kOrderInfo, order_info_);
  previous_plugin_ = gateway.install(kPlugin, plugin_);
}

SdkPlugins::~SdkPlugins() {
  auto& gateway = device::Gateway::current();
  // The handlers point at this object, so its tables must leave the gateway before it is gone.
  // Where two of these objects overlap, the later one has to end first; otherwise it would put
  // back the tables of one already destroyed.
  gateway.install(kSdk, previous_sdk_);
  gateway.install(kOrderInfo, previous_order_info_);
  gateway.install(kPlugin, previous_plugin_);
}

}  // namespace test_support
