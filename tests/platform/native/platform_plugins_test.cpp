// The native pickers' scene object and the iOS receiver: answers by message, a waiting callback
// answered once.
#include <gtest/gtest.h>

#include "device/gateway.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "platform/native/platform_ios_plugins.h"
#include "platform/native/platform_plugins_manager.h"

namespace {

// Sends date answers to the picker object by name, as the native side would, and checks when a
// waiting callback is used up, then checks the identity of both singletons. An answer takes effect
// in the next world frame; an empty one leaves the callback waiting, and the first real date calls
// and clears it.
TEST(PlatformPlugins, ADateAnswerReachesTheWaitingCallbackOnceAndEmptyAnswersAreIgnored) {
  engine::World world;
  auto manager = PlatformPluginsManager::Instance();
  EXPECT_EQ(manager->object()->name(), "PlatformPluginsManager");
  std::vector<std::string> heard;
  using Callback = reflect::Delegate<void(std::string)>;
  // Set directly, because PickDate does not keep a callback here, as the end of this test shows.
  manager->m_DatePickerCallback = Callback::from([&](std::string date) { heard.push_back(std::move(date)); });

  device::Gateway::answer("PlatformPluginsManager", "OnRecieveDateTime", "");
  world.frame(0.016);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(static_cast<bool>(manager->m_DatePickerCallback));  // still waiting

  device::Gateway::answer("PlatformPluginsManager", "OnRecieveDateTime", "2026-12-29");
  world.frame(0.016);
  // Arrives when no callback is waiting, so it must be dropped without adding to the list.
  device::Gateway::answer("PlatformPluginsManager", "OnRecieveDateTime", "2027-01-01");
  world.frame(0.016);
  EXPECT_EQ(heard, std::vector<std::string>{"2026-12-29"});
  EXPECT_FALSE(static_cast<bool>(manager->m_DatePickerCallback));

  manager->PickDate("2026-12-29",
                    Callback::from([&](std::string date) { heard.push_back(std::move(date)); }));
  manager->OnRecieveDateTime("2027-02-02");
  EXPECT_EQ(heard.size(), 1u);  // no picker here: the request is not kept
  EXPECT_EQ(PlatformPluginsManager::Instance(), manager);
  EXPECT_FALSE(manager->GetNativeCountryCode().has_value());
}

TEST(PlatformPlugins, TheIOSReceiverIsOneObjectNamedByAGuid) {
  engine::World world;
  auto receiver = PlatformIOSPlugins::Instance();
  // A GUID in text form has 32 hexadecimal digits and 4 hyphens, 36 characters in all.
  EXPECT_EQ(receiver->object()->name().size(), 36u);
  EXPECT_EQ(PlatformIOSPlugins::Instance(), receiver);
}

}  // namespace
