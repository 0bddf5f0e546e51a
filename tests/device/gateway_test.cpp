// The device gateway: plug-ins by class name, typed results, failures that reach the caller (also
// through the scripts' own door), recording, and answers delivered as messages to named objects.
#include <gtest/gtest.h>

#include "base/failure.h"
#include "device/gateway.h"
#include "engine/scene/world.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"
#include "script/state.h"

namespace {

using device::Gateway;
using device::MethodTable;

// Receives Gateway::answer: the gateway names object and method by text, the world delivers during
// a frame, and heard keeps each message in order of arrival.
class Listener : public engine::Component {
 public:
  std::vector<std::string> heard;
  void OnSdkMsgCallback(std::string message) { heard.push_back(std::move(message)); }
};

}  // namespace

VUSK_CLASS(Listener, engine::Component) {
  type.constructor<>();
  // The text registered here has to equal the method name passed to Gateway::answer, since a
  // message carries only that name.
  type.method("OnSdkMsgCallback", &Self::OnSdkMsgCallback);
}

namespace {

struct Gateways : ::testing::Test {
  Gateways() {
    auto utility = std::make_shared<MethodTable>("com.test.Utility");
    utility->on("Twice", [](const device::Arguments& a) { return reflect::Value(2 * a.at(0).as_int()); })
        .on("Name", [](const device::Arguments&) { return reflect::Value(std::string("desk")); })
        .on_instance("IsReady", [](const device::Arguments&) { return reflect::Value(true); });
    // The gateway is shared through current(), so what a test installs outlasts it unless the
    // destructor takes it out again.
    Gateway::current().install("com.test.Utility", utility);
  }
  ~Gateways() override {
    Gateway::current().install("com.test.Utility", nullptr);
    // The recorder in the first test captures a local vector by reference. Clearing it here, after
    // the test body, keeps later calls from writing to a vector that is gone.
    Gateway::current().set_recorder({});
  }
};

TEST_F(Gateways, CallsReachTheirPluginWithTypedResultsAndFailuresReachTheCaller) {
  auto& gateway = Gateway::current();
  std::vector<std::string> seen;
  gateway.set_recorder([&](const Gateway::Call& c) { seen.push_back(c.class_name + "." + c.method); });
  EXPECT_EQ(gateway.call_as<int32_t>("com.test.Utility", "Twice", {reflect::Value(21)}), 42);
  EXPECT_EQ(gateway.call_as<std::string>("com.test.Utility", "Name", {}), "desk");
  EXPECT_TRUE(gateway.call_as<bool>("com.test.Utility", "IsReady", {}, true));

  const struct {
    const char* class_name;
    const char* method;
    // The third row asks for "Twice" on an instance although it is registered as a static: the two
    // forms are looked up apart.
    bool on_instance;
  } missing[] = {{"com.test.Nothing", "Twice", false},
                 {"com.test.Utility", "Thrice", false},
                 {"com.test.Utility", "Twice", true}};
  for (const auto& m : missing)
    EXPECT_THROW(gateway.call(m.class_name, m.method, {reflect::Value(1)}, m.on_instance), base::Failure)
        << m.class_name << "." << m.method;
  EXPECT_THROW(gateway.call_as<bool>("com.test.Utility", "Name", {}), base::Failure);  // text is not a bool
  // Three typed calls, three missing ones and the one with the wrong result type make 7, so index
  // 3 is the first missing call.
  EXPECT_EQ(seen.size(), 7u);  // unknown classes are recorded too
  EXPECT_EQ(seen.at(3), "com.test.Nothing.Twice");
}

TEST_F(Gateways, ScriptsCallThroughUtilitiesAndHearAFailureAsAnError) {
  script::ScriptState lua;
  // The Lua table becomes the argument list, so {4} arrives as a.at(0) and gives 2 * 4 = 8.
  EXPECT_EQ(lua.run(R"(return Host.Utilities.GetStatic("com.test.Utility", "Twice", {4}))").at(0).as_int(),
            8);
  // pcall turns the raised failure into false and an error value, and tostring makes that value
  // text whatever its type.
  const auto failed = lua.run(R"(
    local ok, err = pcall(Host.Utilities.CallStatic, "com.test.Gone", "Run", {})
    return ok, tostring(err))");
  EXPECT_FALSE(failed.at(0).as_bool());
  EXPECT_NE(failed.at(1).as_text().find("no device class com.test.Gone"), std::string::npos);
}

TEST_F(Gateways, AnAnswerArrivesAsAMessageToTheNamedObjectAtTheNextFrame) {
  engine::World world;
  auto listener = world.create_object("HubSdkManager")->AddComponent<Listener>();
  // Joining before the frame makes sure the answer from the other thread is already waiting when
  // the world runs.
  std::thread([] { Gateway::answer("HubSdkManager", "OnSdkMsgCallback", R"({"code": 0})"); }).join();
  Gateway::answer("Nobody", "OnSdkMsgCallback", "lost");
  EXPECT_TRUE(listener->heard.empty());
  world.frame(0.016);
  EXPECT_EQ(listener->heard, std::vector<std::string>{R"({"code": 0})"});
}

}  // namespace
