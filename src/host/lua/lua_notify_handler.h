/*
 * Holds one delegate for each event the client reports or question it asks, as public fields
 * without logic of their own. The signature is the whole agreement between the calling code and
 * the assigned function: values go in by position, and a return type or a reference brings an
 * answer back. Parameters are unnamed, so where neighbours share a type only their order tells
 * them apart. Nothing here synchronises filling a slot with calling it; that order is up to the
 * users.
 */
#pragma once
// The notification table: the named callbacks through which the client calls into the scripts. The
// scripts fill the slots; the client calls a slot only when it is set, and a slot keeps its function
// until a script overwrites it or the table is dropped. Non-const references are out values: the
// function's further results.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "engine/scene/scene_object.h"
#include "reflect/delegate.h"

namespace VUSK::Engine::Common {

// Deriving from reflect::Object makes the table a reflected object like those the slots themselves
// pass around. The functions belong to one instance: after a new table replaces an old one, the
// scripts have to fill it again.
class LuaNotifyHandler : public reflect::Object {
 public:
  reflect::Delegate<void(bool)> GameMain_m_lfOnApplicationFocus;
  reflect::Delegate<void()> GameMain_m_lfOnApplicationQuit;
  reflect::Delegate<void(bool)> GameMain_m_lfOnApplicationPause;
  // The text is the only channel for the answer; the type has no separate way to say that there is
  // no player.
  reflect::Delegate<std::string()> GameMain_GetMainPlayerId;
  reflect::Delegate<void()> OnLuaInitPlayer;
  // Two int32_t side by side: swapping them at a call still compiles, so the order must be checked
  // against the script function.
  reflect::Delegate<void(int32_t, int32_t)> NetworkStateChange;
  reflect::Delegate<void(int32_t, std::string)> OnDebugLog;
  reflect::Delegate<void(int32_t, std::string)> OnFocusByNotificationCallback;
  // The double holds whole numbers exactly up to 9007199254740992, far beyond what a float could.
  reflect::Delegate<std::string(std::string, double)> OnGetSpecialTextForAR;
  reflect::Delegate<void(int32_t)> ChatRequestWnd_OnItemClick;
  // Same shape as ProfileWnd_OnBagItemUpdate and ProfileWnd_OnAchvItemUpdate, so one function fits
  // all three, but nothing in the arguments tells it which slot was called.
  reflect::Delegate<void(reflect::Ref<engine::SceneObject>, int32_t, int32_t)> ChatRequestWnd_OnBagItemUpdate;
  reflect::Delegate<void(int32_t)> ProfileBagWnd_OnItemClick;
  reflect::Delegate<void(reflect::Ref<engine::SceneObject>, int32_t, int32_t)> ProfileWnd_OnBagItemUpdate;
  reflect::Delegate<void(reflect::Ref<engine::SceneObject>, int32_t, int32_t)> ProfileWnd_OnAchvItemUpdate;
  reflect::Delegate<void(int32_t)> ProfileWnd_OnMailItemClick;
  reflect::Delegate<void()> GameMainDeckWnd_OnVykVolumeReachLimit;
  reflect::Delegate<void(int32_t)> GameMainDeckWnd_OnPlayerHeadImageClick;
  reflect::Delegate<void()> GameMainDeckWnd_OnCardPilePointerDown;
  reflect::Delegate<void()> GameMainDeckWnd_OnCardPilePointerClick;
  reflect::Delegate<void(int32_t)> GameShopWnd_OnAdClick;
  reflect::Delegate<void(int32_t, int32_t)> GameShopWnd_OnItemClick;
  // This slot and the next are the only ones with reference parameters. The caller passes two
  // variables, say 0 and 0; if the function yields 3 and 10, they hold 3 and 10 afterwards. Give
  // them start values, because an unset slot is not called and leaves them untouched.
  reflect::Delegate<void(int32_t&, int32_t&)> GameShopWnd_OnNotifyGetCoinAdsInfo;
  reflect::Delegate<void(int32_t&, int32_t&)> GameShopWnd_OnNotifyGetDiamondAdsInfo;
  // Unlike the other update slots this one answers with a bool, so the assigned function has to
  // return a value on every path.
  reflect::Delegate<bool(int32_t, reflect::Ref<engine::Component>)> PromoteAniWnd_OnUpdateItem;
  reflect::Delegate<void(reflect::Ref<engine::SceneObject>, std::string)> UpdateSpectatorFBFriendIcon;
  reflect::Delegate<void(reflect::Ref<engine::SceneObject>, int32_t)> RankWnd_OnUpdateRankItemRewardGroup;
  // The slots from here to UpdateTitleInfo pass just the component. Whatever the function wants to
  // show on it has to be found from the component or from the script's own state.
  reflect::Delegate<void(reflect::Ref<engine::Component>)> UpdateVip;
  reflect::Delegate<void(reflect::Ref<engine::Component>)> UpdateHeadMedal;
  reflect::Delegate<void(reflect::Ref<engine::Component>)> UpdateHeadImage;
  reflect::Delegate<void(reflect::Ref<engine::Component>)> UpdateMainTexHeadImage;
  reflect::Delegate<void(reflect::Ref<engine::Component>)> UpdateHeadFrame;
  reflect::Delegate<void(reflect::Ref<engine::Component>)> UpdateHeadFrameEffect;
  reflect::Delegate<void(reflect::Ref<engine::Component>)> UpdateTitleInfo;
  // The optional lets the function report that it has no text, which stays distinct from returning
  // an empty one. The three string parameters can be swapped without a compile error.
  reflect::Delegate<std::optional<std::string>(std::string, std::string, std::string)>
      LocalizeText_GetLocalizeDesignData;
  reflect::Delegate<void(std::string)> RichText_OnRichTextHrefClick;
  reflect::Delegate<void(reflect::Ref<engine::Component>, std::string)>
      KAGUSoundEffectUnit_OnSoundEffectTriggerHandle;
  reflect::Delegate<void(reflect::Ref<engine::SceneObject>)> OnUISelect;
  reflect::Delegate<void(std::string, engine::Vector2, reflect::Ref<engine::SceneObject>)>
      InputHandler_OnTapOnScreen;
  reflect::Delegate<void()> InputHandler_OnTapOnScreenAfterMove;
  reflect::Delegate<void(std::string)> InputHandler_OnTapOnObject;
  // The position precedes the text here, while InputHandler_OnTapOnScreen passes the text first,
  // so one function cannot serve both by position.
  reflect::Delegate<void(bool, engine::Vector2, std::string, reflect::Ref<engine::SceneObject>)>
      InputHandler_OnTouchOnScreen;
  reflect::Delegate<void(float, float, float, float)> InputHandler_OnTouchMoveOnNonUI;
  reflect::Delegate<void(std::string)> InputHandler_OnTouchOnObject;
  reflect::Delegate<void(std::string)> InputHandler_OnTapOnObjectAfterMove;
  reflect::Delegate<void()> InputHandler_OnClickNavigationBack;
  reflect::Delegate<void(std::string)> InputHandler_OnPointerClickObject;
  reflect::Delegate<void(std::string)> InputHandler_OnPointerDownObject;
  reflect::Delegate<void()> OnDragEndDetect_Action;
  // Typed as the base class: the signature promises nothing about the concrete scene class, so a
  // function that uses its members relies on the run-time type.
  reflect::Delegate<void(reflect::Ref<reflect::Object>)> CCoreSceneMgrHandler_OnMainSceneCreated;
  reflect::Delegate<void(reflect::Ref<reflect::Object>)> CCoreSceneMgrHandler_OnDestroyMainScene;
  reflect::Delegate<void()> CMetaSceneHandler_OnLoading;
  reflect::Delegate<void(std::string)> CMetaSceneHandler_OnFinishedLoadVelloScene;
  reflect::Delegate<void()> CMetaSceneHandler_OnTryHideLoading;
  // The text is the second argument here but the first in
  // CMetaSceneHandler_OnFinishedLoadVelloScene.
  reflect::Delegate<void(int32_t, std::string)> CMetaSceneHandler_BeforeFinishedLoadVelloScene;
  reflect::Delegate<void()> CMetaSceneHandler_BeforeDestoryVelloScene;
  reflect::Delegate<void()> CMetaSceneHandler_OnDestoryVelloScene;
  // This and the next slot are questions without arguments, so the answer describes the moment of
  // the call. An unset slot gives no answer, and the caller needs its own default.
  reflect::Delegate<bool()> CMetaSceneHandler_IsMainPlayerReady;
  reflect::Delegate<bool()> CMetaSceneHandler_IsExtraResReady;
  reflect::Delegate<void()> CMetaSceneHandler_OnLoadingHide;
  reflect::Delegate<void()> CMetaSceneHandler_OnCardTextureLoadComplete;
  reflect::Delegate<void()> CMetaSceneHandler_OnStoryModeLoadingLoadComplete;
  reflect::Delegate<void(int32_t)> VersionCheckManager_OnVersionCheckCallback;
  reflect::Delegate<void(std::string, bool, reflect::Ref<engine::SceneObject>)>
      TimelinePlayableEvent_OnTriggerEvent;
  // The object leads and the text follows, the reverse of TimelinePlayableEvent_OnTriggerEvent,
  // which ends with the object.
  reflect::Delegate<void(reflect::Ref<engine::SceneObject>, std::string)> TimelineParticlePlay_OnLoadFinish;
  reflect::Delegate<void(std::string)> OnAnimationEvent;
  reflect::Delegate<void(std::string, std::string)> OnGeneralAnimationEvent;
  reflect::Delegate<void(std::string, std::string)> OnGeneralEffectFxEvent;
  reflect::Delegate<void(std::string)> PagoraManager_OnNotifyWebViewLoadComplete;
  reflect::Delegate<void()> PagoraManager_OnNotifyClosePagoraWnd;
  reflect::Delegate<void(bool)> PagoraManager_OnNotifyShowWaitingState;
  reflect::Delegate<void()> PagoraManager_OnNotifyRequestSwitchAccount;
  reflect::Delegate<void()> PagoraManager_OnNotifyRequestGetLike;
  reflect::Delegate<void()> PagoraManager_OnNotifySurverySubmitSucc;
  reflect::Delegate<void()> PagoraManager_OnNotify1005SurverySubmitSucc;
  reflect::Delegate<void(std::string)> PagoraManager_OnNotifyMarketSurveySucc;
  reflect::Delegate<void()> PagoraManager_OnRequestGetOpTgActivitesData;
  reflect::Delegate<void(std::string, std::string, std::string)> PagoraManager_OnGetOpActivitesTgReward;
  reflect::Delegate<void()> PagoraManager_OnRequestTgActivitesPageFinish;
  reflect::Delegate<void(std::string)> PagoraManager_OnRequstTgForwardToMatch;
  reflect::Delegate<void(std::string, bool)> PagoraManager_OnFestivalH5ShareUpdated;
  reflect::Delegate<void()> PagoraManager_OnCloseTgWebPage;
  // Returns void despite its name: both strings travel to the script, and any data has to come
  // back by another route.
  reflect::Delegate<void(std::string, std::string)> PagoraManager_GetLanguageData;
  reflect::Delegate<void(std::string, std::string)> PagoraManager_OnRequestTableData;
  reflect::Delegate<void(std::string, std::string)> PagoraManager_OnRequestCallRPC;
  reflect::Delegate<void(std::string, std::string)> PagoraManager_OnRequestPlayData;
  reflect::Delegate<void(std::string)> PagoraManager_OnRequestMoneyData;
  reflect::Delegate<void(std::string)> PagoraManager_OnBatchProcessCommand;
  reflect::Delegate<void(std::string, std::string)> PagoraManager_ToLumoCallback;
  reflect::Delegate<void(std::string)> Facebook_FetchDeferredAppLinkDataCallback;
  // This slot and the next two return their answer directly, so the caller is held up until the
  // script function has finished.
  reflect::Delegate<std::string()> PagoraManager_FuncGetConsenboxType;
  reflect::Delegate<bool(std::string)> PagoraManager_FuncIsUrlInWeb;
  reflect::Delegate<bool(std::string)> PagoraManager_FuncShouldCloseWeb;
  reflect::Delegate<void()> PagoraManager_ShowWebView;
  reflect::Delegate<void(std::string)> OnDLCDownloadStart;
  // A float is exact for whole numbers only up to 16777216; 16777217 would arrive as 16777216.
  // Treat the two middle values as approximate when they are large.
  reflect::Delegate<void(std::string, float, float, std::string)> OnDLCDownloading;
  reflect::Delegate<void(std::string)> OnDLCDownloadEnd;
  reflect::Delegate<void(std::string, std::string)> OnDLCDownloadFailed;
  reflect::Delegate<bool()> Android_FuncIsDeviceNotch;
  reflect::Delegate<bool()> IOS_FuncIsDeviceNotch;
  reflect::Delegate<std::string(int32_t)> Android_FuncGetPermissionLanguage;
  // The first two values are floats: near 121.5 neighbouring values lie about 0.0000076 apart.
  // Only the third, a double, keeps finer steps.
  reflect::Delegate<void(float, float, double)> LocationCallbackHandler_OnUpdateLocationInfo;
  reflect::Delegate<void(bool)> LocationCallbackHandler_OnUpdateLocationResult;
  reflect::Delegate<void()> CClientCardTableMgr_OnClosePermissionServiceWnd;
  reflect::Delegate<void()> PermissionRequestFinished;
  reflect::Delegate<void(std::string, std::string)> OnAdDidFailWithError;
  reflect::Delegate<void(std::string)> OnAdDidLoad;
  reflect::Delegate<void(std::string)> OnAdWillLogImpressio;
  reflect::Delegate<void(std::string)> OnAdDidClose;
  reflect::Delegate<void(std::string, std::string)> OnAdFailToPresent;
  reflect::Delegate<void(std::string, std::string)> OnAdMediationAdapterName;
  reflect::Delegate<void(std::string)> OnAdOpening;
  reflect::Delegate<void(std::string)> OnAdStarted;
  // The Interstitial slots lead with an int32_t, whereas the OnAd slots above pass strings, so
  // functions cannot be moved between the two groups unchanged.
  reflect::Delegate<void(int32_t)> InterstitialLoaded;
  reflect::Delegate<void(int32_t, std::string)> InterstitialFailedToLoad;
  reflect::Delegate<void(int32_t, std::string)> InterstitialOpened;
  reflect::Delegate<void(int32_t)> InterstitialClosed;
  reflect::Delegate<void(int32_t)> InterstitialLeftApplication;
  reflect::Delegate<void(std::string, std::string)> OnRewardAdEvent;
  reflect::Delegate<void(std::string, std::string)> OnInterstitialAdEvent;
  reflect::Delegate<void(bool, std::string)> onNatvieShareCallback;
  reflect::Delegate<void(std::string)> onDeepLinkCallback;
  reflect::Delegate<void(std::string)> ScreenShotCallback;
  // Returns an int32_t, the type that NewSoundManager_StopSound takes. If a script passes one on
  // to the other, both must keep the same width.
  reflect::Delegate<int32_t(std::string)> NewSoundManager_PlaySound;
  reflect::Delegate<void(int32_t)> NewSoundManager_StopSound;
  reflect::Delegate<void(std::string)> hubsdkCallback;
  reflect::Delegate<void(int32_t, std::string, std::string)> onFinishInit;
  reflect::Delegate<void(int32_t, std::string, std::string)> onLoginDone;
  reflect::Delegate<void(int32_t, std::string, std::string)> onLogOutDone;
  // Four values where its neighbours have three, and the third is a number instead of text; a
  // function written for onLoginDone would misread it.
  reflect::Delegate<void(int32_t, std::string, int32_t, std::string)> OnOrderCheck;
  reflect::Delegate<void(int32_t, std::string, std::string)> onProtocolFinish;
  reflect::Delegate<void(int32_t, std::string, std::string)> onExtendFuncCall;
  reflect::Delegate<void(int32_t, std::string)> onShareCall;
  reflect::Delegate<void(std::string)> onControlCallback;
  reflect::Delegate<void(std::string)> onGetJsonDataCallback;
  // From here to the end a slot carries a single string, so any structure inside it is agreed
  // between sender and script and is not visible in the type.
  reflect::Delegate<void(std::string)> PraxSDK_OnPraxSDKEvent;
  reflect::Delegate<void(std::string)> PraxPromotion_OnPromotionEvent;
  reflect::Delegate<void(std::string)> PraxVoice_OnVoiceEvent;
  reflect::Delegate<void(std::string)> GoogleMeet_OnSDKEvent;
};

}  // namespace VUSK::Engine::Common
