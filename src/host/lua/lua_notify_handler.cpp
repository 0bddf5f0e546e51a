/*
 * Exposes the fields of LuaNotifyHandler to the reflection layer, each under a string key equal to
 * its member name. A registration only ties a name to a member pointer: it installs no function
 * and calls none. A script reaches a slot by its key, and the client later invokes the delegate
 * stored in that same field. The rows follow the order of the declarations, so the two lists can
 * be compared side by side.
 */
#include "host/lua/lua_notify_handler.h"

#include "reflect/builder.h"

// The second argument is the C++ base, reflect::Object; Debugger and MessageLogHandler pass void
// there because they derive from nothing. The compiler checks every `&Self::` pointer below, but
// the quoted keys are plain text that it cannot check.
VUSK_CLASS(VUSK::Engine::Common::LuaNotifyHandler, reflect::Object) {
  // Allows creation without arguments. No slot is given a function here, so a new table starts
  // with whatever state the delegates' default constructor leaves.
  type.constructor<>();
  // This row shows the pattern for the rest: the key is what a script writes, and the member
  // pointer supplies both the place and the delegate type. Changing a parameter list therefore
  // needs no edit here, while renaming a member means changing key, pointer and the scripts that
  // use the key.
  type.field("GameMain_m_lfOnApplicationFocus", &Self::GameMain_m_lfOnApplicationFocus);
  type.field("GameMain_m_lfOnApplicationQuit", &Self::GameMain_m_lfOnApplicationQuit);
  type.field("GameMain_m_lfOnApplicationPause", &Self::GameMain_m_lfOnApplicationPause);
  // Registered like the events around it, yet this slot asks a question: the assigned function
  // must hand back a string. The difference shows only in the delegate type.
  type.field("GameMain_GetMainPlayerId", &Self::GameMain_GetMainPlayerId);
  type.field("OnLuaInitPlayer", &Self::OnLuaInitPlayer);
  type.field("NetworkStateChange", &Self::NetworkStateChange);
  type.field("OnDebugLog", &Self::OnDebugLog);
  type.field("OnFocusByNotificationCallback", &Self::OnFocusByNotificationCallback);
  type.field("OnGetSpecialTextForAR", &Self::OnGetSpecialTextForAR);
  type.field("ChatRequestWnd_OnItemClick", &Self::ChatRequestWnd_OnItemClick);
  type.field("ChatRequestWnd_OnBagItemUpdate", &Self::ChatRequestWnd_OnBagItemUpdate);
  // ProfileBagWnd_ and ProfileWnd_ are different prefixes: the item click belongs to the first,
  // the bag update below to the second. A prefix has no meaning to the code, since the whole
  // string is the key.
  type.field("ProfileBagWnd_OnItemClick", &Self::ProfileBagWnd_OnItemClick);
  type.field("ProfileWnd_OnBagItemUpdate", &Self::ProfileWnd_OnBagItemUpdate);
  type.field("ProfileWnd_OnAchvItemUpdate", &Self::ProfileWnd_OnAchvItemUpdate);
  type.field("ProfileWnd_OnMailItemClick", &Self::ProfileWnd_OnMailItemClick);
  type.field("GameMainDeckWnd_OnVykVolumeReachLimit", &Self::GameMainDeckWnd_OnVykVolumeReachLimit);
  type.field("GameMainDeckWnd_OnPlayerHeadImageClick", &Self::GameMainDeckWnd_OnPlayerHeadImageClick);
  type.field("GameMainDeckWnd_OnCardPilePointerDown", &Self::GameMainDeckWnd_OnCardPilePointerDown);
  type.field("GameMainDeckWnd_OnCardPilePointerClick", &Self::GameMainDeckWnd_OnCardPilePointerClick);
  type.field("GameShopWnd_OnAdClick", &Self::GameShopWnd_OnAdClick);
  type.field("GameShopWnd_OnItemClick", &Self::GameShopWnd_OnItemClick);
  // The member pointers of this row and the next carry int32_t& parameters, which is what makes
  // them out values. With plain int32_t in the declaration the row would still compile, but the
  // two further results would be lost.
  type.field("GameShopWnd_OnNotifyGetCoinAdsInfo", &Self::GameShopWnd_OnNotifyGetCoinAdsInfo);
  type.field("GameShopWnd_OnNotifyGetDiamondAdsInfo", &Self::GameShopWnd_OnNotifyGetDiamondAdsInfo);
  type.field("PromoteAniWnd_OnUpdateItem", &Self::PromoteAniWnd_OnUpdateItem);
  type.field("UpdateSpectatorFBFriendIcon", &Self::UpdateSpectatorFBFriendIcon);
  type.field("RankWnd_OnUpdateRankItemRewardGroup", &Self::RankWnd_OnUpdateRankItemRewardGroup);
  // The rows from here to UpdateTitleInfo bind delegates of one identical type. A key paired with
  // a neighbour's pointer would compile and send the event to the wrong function, so compare both
  // halves of a row when editing.
  type.field("UpdateVip", &Self::UpdateVip);
  type.field("UpdateHeadMedal", &Self::UpdateHeadMedal);
  type.field("UpdateHeadImage", &Self::UpdateHeadImage);
  type.field("UpdateMainTexHeadImage", &Self::UpdateMainTexHeadImage);
  type.field("UpdateHeadFrame", &Self::UpdateHeadFrame);
  type.field("UpdateHeadFrameEffect", &Self::UpdateHeadFrameEffect);
  type.field("UpdateTitleInfo", &Self::UpdateTitleInfo);
  type.field("LocalizeText_GetLocalizeDesignData", &Self::LocalizeText_GetLocalizeDesignData);
  type.field("RichText_OnRichTextHrefClick", &Self::RichText_OnRichTextHrefClick);
  type.field("KAGUSoundEffectUnit_OnSoundEffectTriggerHandle",
             &Self::KAGUSoundEffectUnit_OnSoundEffectTriggerHandle);
  type.field("OnUISelect", &Self::OnUISelect);
  type.field("InputHandler_OnTapOnScreen", &Self::InputHandler_OnTapOnScreen);
  // Takes no arguments, although InputHandler_OnTapOnScreen passes a text, a position and an
  // object. One script function set under both keys has to cope with getting nothing.
  type.field("InputHandler_OnTapOnScreenAfterMove", &Self::InputHandler_OnTapOnScreenAfterMove);
  type.field("InputHandler_OnTapOnObject", &Self::InputHandler_OnTapOnObject);
  type.field("InputHandler_OnTouchOnScreen", &Self::InputHandler_OnTouchOnScreen);
  type.field("InputHandler_OnTouchMoveOnNonUI", &Self::InputHandler_OnTouchMoveOnNonUI);
  type.field("InputHandler_OnTouchOnObject", &Self::InputHandler_OnTouchOnObject);
  type.field("InputHandler_OnTapOnObjectAfterMove", &Self::InputHandler_OnTapOnObjectAfterMove);
  type.field("InputHandler_OnClickNavigationBack", &Self::InputHandler_OnClickNavigationBack);
  type.field("InputHandler_OnPointerClickObject", &Self::InputHandler_OnPointerClickObject);
  type.field("InputHandler_OnPointerDownObject", &Self::InputHandler_OnPointerDownObject);
  type.field("OnDragEndDetect_Action", &Self::OnDragEndDetect_Action);
  type.field("CCoreSceneMgrHandler_OnMainSceneCreated", &Self::CCoreSceneMgrHandler_OnMainSceneCreated);
  type.field("CCoreSceneMgrHandler_OnDestroyMainScene", &Self::CCoreSceneMgrHandler_OnDestroyMainScene);
  type.field("CMetaSceneHandler_OnLoading", &Self::CMetaSceneHandler_OnLoading);
  type.field("CMetaSceneHandler_OnFinishedLoadVelloScene", &Self::CMetaSceneHandler_OnFinishedLoadVelloScene);
  type.field("CMetaSceneHandler_OnTryHideLoading", &Self::CMetaSceneHandler_OnTryHideLoading);
  type.field("CMetaSceneHandler_BeforeFinishedLoadVelloScene",
             &Self::CMetaSceneHandler_BeforeFinishedLoadVelloScene);
  // The key repeats the member's spelling letter for letter, `Destory` here against `Destroy` in
  // CCoreSceneMgrHandler_OnDestroyMainScene. A script has to use the same letters to reach the
  // slot, so the spelling can only change together with the scripts.
  type.field("CMetaSceneHandler_BeforeDestoryVelloScene", &Self::CMetaSceneHandler_BeforeDestoryVelloScene);
  type.field("CMetaSceneHandler_OnDestoryVelloScene", &Self::CMetaSceneHandler_OnDestoryVelloScene);
  type.field("CMetaSceneHandler_IsMainPlayerReady", &Self::CMetaSceneHandler_IsMainPlayerReady);
  type.field("CMetaSceneHandler_IsExtraResReady", &Self::CMetaSceneHandler_IsExtraResReady);
  type.field("CMetaSceneHandler_OnLoadingHide", &Self::CMetaSceneHandler_OnLoadingHide);
  type.field("CMetaSceneHandler_OnCardTextureLoadComplete",
             &Self::CMetaSceneHandler_OnCardTextureLoadComplete);
  type.field("CMetaSceneHandler_OnStoryModeLoadingLoadComplete",
             &Self::CMetaSceneHandler_OnStoryModeLoadingLoadComplete);
  type.field("VersionCheckManager_OnVersionCheckCallback", &Self::VersionCheckManager_OnVersionCheckCallback);
  type.field("TimelinePlayableEvent_OnTriggerEvent", &Self::TimelinePlayableEvent_OnTriggerEvent);
  type.field("TimelineParticlePlay_OnLoadFinish", &Self::TimelineParticlePlay_OnLoadFinish);
  type.field("OnAnimationEvent", &Self::OnAnimationEvent);
  type.field("OnGeneralAnimationEvent", &Self::OnGeneralAnimationEvent);
  type.field("OnGeneralEffectFxEvent", &Self::OnGeneralEffectFxEvent);
  // The rows down to PagoraManager_ToLumoCallback share a prefix but not a parameter list: some
  // pass nothing, others a bool or up to three strings. Look up the declaration before reusing one
  // script function for several of them.
  type.field("PagoraManager_OnNotifyWebViewLoadComplete", &Self::PagoraManager_OnNotifyWebViewLoadComplete);
  type.field("PagoraManager_OnNotifyClosePagoraWnd", &Self::PagoraManager_OnNotifyClosePagoraWnd);
  type.field("PagoraManager_OnNotifyShowWaitingState", &Self::PagoraManager_OnNotifyShowWaitingState);
  type.field("PagoraManager_OnNotifyRequestSwitchAccount", &Self::PagoraManager_OnNotifyRequestSwitchAccount);
  type.field("PagoraManager_OnNotifyRequestGetLike", &Self::PagoraManager_OnNotifyRequestGetLike);
  type.field("PagoraManager_OnNotifySurverySubmitSucc", &Self::PagoraManager_OnNotifySurverySubmitSucc);
  // The digits are part of the key, not an argument. This slot and
  // PagoraManager_OnNotifySurverySubmitSucc are independent, so filling one leaves the other as it
  // was.
  type.field("PagoraManager_OnNotify1005SurverySubmitSucc",
             &Self::PagoraManager_OnNotify1005SurverySubmitSucc);
  type.field("PagoraManager_OnNotifyMarketSurveySucc", &Self::PagoraManager_OnNotifyMarketSurveySucc);
  type.field("PagoraManager_OnRequestGetOpTgActivitesData",
             &Self::PagoraManager_OnRequestGetOpTgActivitesData);
  type.field("PagoraManager_OnGetOpActivitesTgReward", &Self::PagoraManager_OnGetOpActivitesTgReward);
  type.field("PagoraManager_OnRequestTgActivitesPageFinish",
             &Self::PagoraManager_OnRequestTgActivitesPageFinish);
  type.field("PagoraManager_OnRequstTgForwardToMatch", &Self::PagoraManager_OnRequstTgForwardToMatch);
  type.field("PagoraManager_OnFestivalH5ShareUpdated", &Self::PagoraManager_OnFestivalH5ShareUpdated);
  type.field("PagoraManager_OnCloseTgWebPage", &Self::PagoraManager_OnCloseTgWebPage);
  type.field("PagoraManager_GetLanguageData", &Self::PagoraManager_GetLanguageData);
  type.field("PagoraManager_OnRequestTableData", &Self::PagoraManager_OnRequestTableData);
  type.field("PagoraManager_OnRequestCallRPC", &Self::PagoraManager_OnRequestCallRPC);
  type.field("PagoraManager_OnRequestPlayData", &Self::PagoraManager_OnRequestPlayData);
  type.field("PagoraManager_OnRequestMoneyData", &Self::PagoraManager_OnRequestMoneyData);
  type.field("PagoraManager_OnBatchProcessCommand", &Self::PagoraManager_OnBatchProcessCommand);
  type.field("PagoraManager_ToLumoCallback", &Self::PagoraManager_ToLumoCallback);
  // This row interrupts the PagoraManager_ keys, which go on below as far as
  // PagoraManager_ShowWebView. Search by prefix rather than reading to the first break.
  type.field("Facebook_FetchDeferredAppLinkDataCallback", &Self::Facebook_FetchDeferredAppLinkDataCallback);
  type.field("PagoraManager_FuncGetConsenboxType", &Self::PagoraManager_FuncGetConsenboxType);
  type.field("PagoraManager_FuncIsUrlInWeb", &Self::PagoraManager_FuncIsUrlInWeb);
  type.field("PagoraManager_FuncShouldCloseWeb", &Self::PagoraManager_FuncShouldCloseWeb);
  type.field("PagoraManager_ShowWebView", &Self::PagoraManager_ShowWebView);
  // Start, progress, end and failure are four separate slots with nothing tying them together; a
  // script that fills only some of them hears only of those.
  type.field("OnDLCDownloadStart", &Self::OnDLCDownloadStart);
  type.field("OnDLCDownloading", &Self::OnDLCDownloading);
  type.field("OnDLCDownloadEnd", &Self::OnDLCDownloadEnd);
  type.field("OnDLCDownloadFailed", &Self::OnDLCDownloadFailed);
  // Both device-notch keys are registered without a platform condition, so a script can fill the
  // two of them wherever it runs.
  type.field("Android_FuncIsDeviceNotch", &Self::Android_FuncIsDeviceNotch);
  type.field("IOS_FuncIsDeviceNotch", &Self::IOS_FuncIsDeviceNotch);
  type.field("Android_FuncGetPermissionLanguage", &Self::Android_FuncGetPermissionLanguage);
  type.field("LocationCallbackHandler_OnUpdateLocationInfo",
             &Self::LocationCallbackHandler_OnUpdateLocationInfo);
  type.field("LocationCallbackHandler_OnUpdateLocationResult",
             &Self::LocationCallbackHandler_OnUpdateLocationResult);
  type.field("CClientCardTableMgr_OnClosePermissionServiceWnd",
             &Self::CClientCardTableMgr_OnClosePermissionServiceWnd);
  type.field("PermissionRequestFinished", &Self::PermissionRequestFinished);
  type.field("OnAdDidFailWithError", &Self::OnAdDidFailWithError);
  type.field("OnAdDidLoad", &Self::OnAdDidLoad);
  type.field("OnAdWillLogImpressio", &Self::OnAdWillLogImpressio);
  type.field("OnAdDidClose", &Self::OnAdDidClose);
  type.field("OnAdFailToPresent", &Self::OnAdFailToPresent);
  type.field("OnAdMediationAdapterName", &Self::OnAdMediationAdapterName);
  type.field("OnAdOpening", &Self::OnAdOpening);
  type.field("OnAdStarted", &Self::OnAdStarted);
  // The five Interstitial keys are not an older or shorter way to reach OnInterstitialAdEvent
  // below: that is a slot of its own with other parameters.
  type.field("InterstitialLoaded", &Self::InterstitialLoaded);
  type.field("InterstitialFailedToLoad", &Self::InterstitialFailedToLoad);
  type.field("InterstitialOpened", &Self::InterstitialOpened);
  type.field("InterstitialClosed", &Self::InterstitialClosed);
  type.field("InterstitialLeftApplication", &Self::InterstitialLeftApplication);
  type.field("OnRewardAdEvent", &Self::OnRewardAdEvent);
  type.field("OnInterstitialAdEvent", &Self::OnInterstitialAdEvent);
  // From here on some keys begin with a small letter and others, such as ScreenShotCallback, with
  // a capital. Lua names are case-sensitive, so the first letter must be copied exactly.
  type.field("onNatvieShareCallback", &Self::onNatvieShareCallback);
  type.field("onDeepLinkCallback", &Self::onDeepLinkCallback);
  type.field("ScreenShotCallback", &Self::ScreenShotCallback);
  type.field("NewSoundManager_PlaySound", &Self::NewSoundManager_PlaySound);
  type.field("NewSoundManager_StopSound", &Self::NewSoundManager_StopSound);
  type.field("hubsdkCallback", &Self::hubsdkCallback);
  type.field("onFinishInit", &Self::onFinishInit);
  type.field("onLoginDone", &Self::onLoginDone);
  type.field("onLogOutDone", &Self::onLogOutDone);
  type.field("OnOrderCheck", &Self::OnOrderCheck);
  type.field("onProtocolFinish", &Self::onProtocolFinish);
  type.field("onExtendFuncCall", &Self::onExtendFuncCall);
  type.field("onShareCall", &Self::onShareCall);
  type.field("onControlCallback", &Self::onControlCallback);
  type.field("onGetJsonDataCallback", &Self::onGetJsonDataCallback);
  type.field("PraxSDK_OnPraxSDKEvent", &Self::PraxSDK_OnPraxSDKEvent);
  type.field("PraxPromotion_OnPromotionEvent", &Self::PraxPromotion_OnPromotionEvent);
  type.field("PraxVoice_OnVoiceEvent", &Self::PraxVoice_OnVoiceEvent);
  // A further slot needs a declaration and a row. With the declaration alone the client compiles
  // and can test the slot, but scripts have no key to fill it; a row alone does not compile, as
  // its pointer names no member.
  type.field("GoogleMeet_OnSDKEvent", &Self::GoogleMeet_OnSDKEvent);
}
