// The overseas controllers and holders as scripts see them: one instance each, event names that are
// their own text, a replaceable instance, and plain records.
#include <gtest/gtest.h>

#include "host/lua/lumo_manager.h"
#include "platform/sdk/overseas/google_meet_controller.h"
#include "platform/sdk/overseas/prax_sdk_controller.h"
#include "platform/sdk/overseas/prax_voice_controller.h"

namespace {

using Lumo = VUSK::Engine::Common::LumoManager;

// GoogleTest builds this fixture anew for each test, so the script environment is created before
// the body and disposed after it, even when a fatal assertion ends the body early.
struct OverseasShells : ::testing::Test {
  OverseasShells() {
    Lumo::CreateLuaEnv();
    Lumo::RegisterCFunction();
  }
  ~OverseasShells() override { Lumo::DisposeLuaEnv(); }
  // Values come back in the order of the script's return list, so at(0) is the first. Scripts
  // without a return are run for their effects alone.
  static reflect::ValueList lua(const std::string& code) { return Lumo::DoLuaScript(code); }
};

TEST_F(OverseasShells, ScriptsReachOneInstanceEachAndTheirEventNames) {
  // The comparison is made once before the stage tag is set and once after it. Two separate reads
  // of Instance must compare equal in Lua, which would fail if each read gave the script a new,
  // unequal object.
  const auto got = lua(R"(
    local sdk = Host.PRAXSDKController
    local same = sdk.Instance == sdk.Instance and Host.PraxPromotionManager.Instance == Host.PraxPromotionManager.Instance
    sdk.SetSentryTag("client_app_all_start_point")
    return same, sdk.Instance == sdk.Instance, sdk.EnableMainThreadCheck,
           sdk.ConstantEvent.WebViewCallJSFun, Host.PRAXVoiceController.ConstantEvent.RemoteAudioVolumeIndic,
           Host.PraxPromotionManager.ConstantEvent.RewardClick, Host.GoogleMeetController.ConstantEvent.CoDoing,
           sdk.ConstantEvent.KEY_EVENT)");
  EXPECT_TRUE(got.at(0).as_bool());
  EXPECT_TRUE(got.at(1).as_bool());  // a stage tag changes nothing
  EXPECT_TRUE(got.at(2).as_bool());
  EXPECT_EQ(got.at(3).as_text(), "WebViewCallJSFun");
  EXPECT_EQ(got.at(4).as_text(), "RemoteAudioVolumeIndic");
  EXPECT_EQ(got.at(5).as_text(), "RewardClick");
  EXPECT_EQ(got.at(6).as_text(), "CoDoing");
  EXPECT_EQ(got.at(7).as_text(), "KEY_EVENT");
  EXPECT_EQ(PRAXSDKController::ConstantEvent::GetLawRegion, "GetLawRegion");
  EXPECT_EQ(PRAXSDKController::Instance().get(), PRAXSDKController::Instance().get());
}

TEST_F(OverseasShells, AScriptCanReplaceTheVoiceAndMeetingInstances) {
  // Taken before the replacement, so that the instance seen after it is lifted can be compared
  // with the original.
  const auto native_voice = PRAXVoiceController::Instance();
  // The variable other has no local keyword on purpose: as a global it outlives this chunk and can
  // be read by the last script.
  lua(R"(
    other = Host.GoogleMeetController.Instance
    bridge.hotfix(Host.PRAXVoiceController, "get_Instance", function() return nil end))");
  EXPECT_FALSE(PRAXVoiceController::Instance());  // native callers are diverted too
  // Passing nil as the function takes the replacement away, and the getter yields its former
  // object again.
  lua(R"(bridge.hotfix(Host.PRAXVoiceController, "get_Instance", nil))");
  EXPECT_EQ(PRAXVoiceController::Instance().get(), native_voice.get());
  EXPECT_TRUE(lua("return other == Host.GoogleMeetController.Instance").at(0).as_bool());
}

TEST_F(OverseasShells, HoldersAreRecordsForScripts) {
  // Lua pairs the four fields with the four values by position, so their order on both sides must
  // match. The event name is read after Dispose and must still be there.
  const auto got = lua(R"(
    local goods = Host.GoodsInfo()
    goods.productID, goods.currencyCode, goods.storePrice, goods.symbolPrice = "gems_60", "EUR", "0.99", "€0.99"
    local mark = Host.PRAXLog("OnAdDidLoad")
    mark:Dispose()
    return goods.symbolPrice, mark._eventName, Host.IOSProcessInfo() ~= nil)");
  EXPECT_EQ(got.at(0).as_text(), "€0.99");
  EXPECT_EQ(got.at(1).as_text(), "OnAdDidLoad");
  EXPECT_TRUE(got.at(2).as_bool());
}

}  // namespace
