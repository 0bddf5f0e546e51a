#pragma once
// The UI facade: one scene component whose static operations the scripts call to open and close
// windows and components, find widgets, fill them with assets, bind their events and animate them.
// The operations are split by topic into the bases below; this header holds the facade's data, its
// lifecycle and the window and component loader.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "fx/quality/vyk_blur_command_buffer.h"
#include "host/coroutine/waitable.h"
#include "host/events/event_manager.h"
#include "platform/voice/voice_msg.h"
#include "reflect/callable.h"
#include "ui/facade/resolution_type.h"
#include "ui/facade/ui_define.h"
#include "ui/facade/ui_manager_assets.h"
#include "ui/facade/ui_manager_binding.h"
#include "ui/facade/ui_manager_effects.h"
#include "ui/facade/ui_manager_lookup.h"
#include "ui/facade/ui_manager_model_views.h"
#include "ui/facade/ui_manager_resources.h"
#include "ui/facade/ui_manager_scene_pieces.h"
#include "ui/facade/ui_manager_sorting.h"
#include "ui/facade/ui_manager_styling.h"
#include "ui/facade/ui_manager_tween.h"
#include "ui/facade/ui_manager_web_textures.h"
#include "ui/facade/vello_action_data.h"

namespace VUSK::Engine::Common {
class LuaEnv;
}
namespace engine {
class Graphic;
class Image;
class RawImage;
class StepHandle;
}  // namespace engine

namespace VUSK::UI {

class UIManager : public engine::Component,
                  public UIManagerAssets,
                  public UIManagerResources,
                  public UIManagerBinding,
                  public UIManagerEffects,
                  public UIManagerLookup,
                  public UIManagerModelViews,
                  public UIManagerScenePieces,
                  public UIManagerSorting,
                  public UIManagerStyling,
                  public UIManagerTween,
                  public UIManagerWebTextures {
 public:
  using Script = reflect::Ref<reflect::Callable>;
  using ObjectRef = reflect::Ref<engine::SceneObject>;

  static inline const std::string UI_MANAGER_OWNER_NAME = "UIManager";
  static inline const std::string UI_MANAGER_LOADCOMP_OWNER_NAME = "UIManager_LoadComp";
  static inline const std::string VELLO_SETTEXTUREBYGAMEOBJECTNAME_OWNER_NAME =
      "Vello_SetTextureByGameObjectName";
  static inline const std::string DOSETSECTEXTURENEW_OWNER_NAME = "DoSetSecTextureNew";
  static inline const std::string VELLO_LOADMATERIALONMESHRENDERER_OWNER_NAME =
      "Vello_LoadMaterialOnMeshRender";
  static inline const std::string LOADSPRITE_OWNER_NAME = "LoadSprite";
  static inline const std::string LOADMATERIALONPARTICLERENDER_OWNER_NAME = "LoadMaterialOnParticleRender";
  static inline const std::string LOADMATERIALONMESHRENDERER_OWNER_NAME = "LoadMaterialOnMeshRender";
  static inline const std::string LOADMATERAL_OWNER_NAME = "LoadMateral";
  static inline const std::string WARMMATERIALASYNC_OWNER_NAME = "WarmMaterialAsync";
  static inline const std::string VELLO_KAGUGRAPHICLOADMATERIAL_OWNER_NAME = "Vello_KAGUGraphicLoadMaterial";
  static inline const std::string VELLO_LOADANIMATOR_OWNER_NAME = "Vello_LoadAnimator";
  static inline const std::string LOADASSETPREFAB_OWNER_NAME = "LoadAssetPrefab";
  static inline const std::string REPLACEMAINTEX_OWNER_NAME = "ReplaceMainTex";
  static inline const std::string VELLO_LOADPLAYMODEUIPREFABASYNC_OWNER_NAME =
      "Vello_LoadPlayModeUIPrefabAsync";
  static inline const std::string VELLO_KAGUCREATEWHEELMODELMODELTEXTURE_OWNER_NAME =
      "Vello_KAGUCreateWheelModelTexture";
  static inline const std::string VELLO_KAGUCREATEPLAYMODEUNLOCKFXTEXTURE_OWNER_NAME =
      "Vello_KAGUCreatePlayModeUnLockFxTexture";

  static inline int32_t referenceWidth = 1920;
  static inline int32_t referenceHeight = 1080;
  static inline float fixRatio = 1.88f;
  static inline reflect::Ref<UIManager> instance;
  static inline bool isDoneFixOverlap = false;
  static constexpr int32_t ORDER_IN_LAYER_GAP = 10000;
  static inline float s_TimeScale = 1.0f;
  static inline bool InInUIClickedRecording = false;

  // ---- the facade's data ----
  std::string mDebugInfoStr;
  reflect::Ref<engine::Camera> MainCamera;                     ///< the UI camera
  reflect::Ref<engine::Camera> WorldCamera;                    ///< the world camera
  reflect::Ref<VykBlurCommandBuffer> _worldBlurCommandBuffer;  ///< the world camera's, taken when created
  reflect::Ref<engine::RectTransform> CommonUIRoot;            ///< parent of every window
  reflect::Ref<engine::Transform> ResourceLoadRoot;            ///< parent of loading views
  reflect::Ref<engine::RectTransform> DragUIRoot;
  reflect::Ref<engine::RectTransform> CoinFlyManagerRoot;
  VUSK::Game::VoiceRecordInfo recordInfo;  ///< the recording in progress, or the last one
  VUSK::Game::VoicePlayInfo playInfo;      ///< the voice playing now; both none when nothing plays

  std::map<int32_t, ObjectRef> m_dicLoaded;                        ///< windows created and not closed
  std::map<int32_t, std::shared_ptr<CCoroutine>> m_dicLoading;     ///< window loads in flight
  std::map<int32_t, reflect::Ref<UIWndInfo>> m_dicWndInfo;         ///< the script data of each request
  std::map<int32_t, reflect::Ref<VelloActionDataBase>> m_dicFuns;  ///< keyed event bindings
  std::map<int32_t, ObjectRef> m_CompLoaded;                       ///< components created and not unloaded
  std::map<int32_t, std::shared_ptr<CCoroutine>> m_CompLoading;    ///< component loads in flight
  std::map<int32_t, reflect::Ref<UICompInfo>> m_CompInfoDic;       ///< the latest request of each component

  Script m_loadWidgetOk, m_loadWidgetFail, m_ShowWndById, m_ShowSimpleMessage, m_SendVoiceMsg,
      m_UpdateRecordPermission, m_Traceback, m_GetResolutionType, m_loadCompOk, m_loadCompFail;
  int32_t renderObjectOrthographicCamsCount = 0;

  // ---- lifecycle ----
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// Fetches the scripts' callbacks from their globals once the main script file has run; an absent
  /// global leaves its slot empty.
  static void RegLuaGlobalFunctions(VUSK::Engine::Common::LuaEnv& environment);

  // ---- windows ----
  static void LoadWidget(int32_t nWidgetId, int32_t nWidgetType, const std::string& szVariableName,
                         int32_t nTblIndex, bool hideOnClose, bool hideDisableMask2D);
  static void UnloadWidget(int32_t nWidgetId, const std::string& ownerId);
  /// True when the facade exists and the window is loaded.
  static bool IsLoaded(int32_t wndid);
  /// The same, with the window object (or none) as a second result.
  bool IsLoadedWithObject(int32_t wndid, ObjectRef& wnd);
  bool IsLoading();
  void ShowUI(int32_t wndId);
  void CloseUI(int32_t wndId);
  static void BringWndToTop(int32_t nWidgetId, int32_t nWidgetType);
  static void SetVisible_s(int32_t nWidgetId, bool nVisible);
  static bool get_Visible();
  static void set_Visible(bool visible);
  static void Vello_SetCanvasEnable(const reflect::Value& go, bool enabled);
  static void Vello_SetRectMask2DEnable(const reflect::Value& go, bool enabled);
  void CleanupRef(const reflect::Value& go);
  /// Starts the timeline player on `obj` at `initialTime` and scales the named animation clips of the
  /// named tracks.
  static void Vello_ModifyTimeLineTimeScale(const reflect::Value& obj, const std::string& trackName,
                                            const std::string& clipName, double initialTime,
                                            double timeScale);
  static void ShowUICameraLayer(int32_t layer, bool bShow);
  void DoShowUICameraLayer(int32_t layer, bool bShow);
  bool IsCameraShowLayer(int32_t layer);
  static bool IsCameraShowLayer_s(int32_t layer);
  static reflect::Ref<engine::Camera> Vello_GetMainCamera();
  static void ModifyReferenceSize(int32_t newWidth, int32_t newHeight);
  static void EnableBloom(const reflect::Ref<engine::Camera>& camera, bool bEnable);
  static void SetCameraBloom(const reflect::Ref<engine::Camera>& camera, float _lumilimit, float _bloomfactor,
                             float _threshold, float _intensity, float _blurSize, int32_t _blurIterations);
  /// The blurred copy of the world behind windows ("_GrabBlurTexture"); nothing without the facade
  /// or the world camera's blur component.
  static void Vello_EnableMainCameraBlur(bool enable);

  // ---- render textures on cameras the scripts own, and view helpers (ui_manager_render_textures.cpp) ----
  // Each create takes a texture from the engine's temporary pool; its clear gives it back, so create
  // and clear must alternate on one camera.
  static void Vello_CreateMatchPlayerRenderTexture(const reflect::Value& cam, const reflect::Value& targetImg,
                                                   int32_t width, int32_t height);
  static void Vello_ClearMatchPlayerRenderTexture(const reflect::Value& cam, const reflect::Value& targetImg);
  static void Vello_CreateRandomTouziRenderTexture(const reflect::Value& camObj,
                                                   const reflect::Value& targetRawImage, int32_t width,
                                                   int32_t height);
  static void Vello_ClearRandomTouziRenderTexture(const reflect::Value& camObj,
                                                  const reflect::Value& targetRawImage);
  static void Vello_KAGUCreateDiceModelTexture(const reflect::Value& targetRawImage,
                                               const reflect::Value& CameraGo);
  static void Vello_KAGUClearDiceModelTexture(const reflect::Value& targetRawImage,
                                              const reflect::Value& cameraGo);
  /// The aspect class of the screen's width over its height.
  static VUSK::UI::EnumResolutionType GetResolutionType();
  /// Both project the world point `pos` through the camera that draws billBoard's canvas: x and y in
  /// pixels of that camera's target, z the distance in front of it; zero without such a camera.
  static engine::Vector3 ScreenToWorldPoint(engine::Vector3 pos, const reflect::Value& billBoard);
  static engine::Vector3 WorldToScreenPointInWheelCamera(engine::Vector3 pos,
                                                         const reflect::Value& billBoard);
  static void Vello_SetFogStatus(bool enable);
  static void describe_render_textures(reflect::TypeBuilder<UIManager>& type);

  // ---- components ----
  static void LoadComponent(int32_t uniqueId, int32_t compTypeId, const reflect::Value& parent,
                            const std::string& resPath, const std::string& owner);
  static void UnLoadComponent(int32_t uniqueId, const std::string& selfOwner, const std::string& parentOwner);

  // ---- voice messages (ui_manager_voice.cpp) ----
  /// Records to a file for `recordInfo`; the service's answer reaches OnRecordSuccess or
  /// OnRecordFailed. IsRecordingOrSpeaking is up from here until the recording ends.
  static void StartRecord(const VUSK::Game::VoiceRecordInfo& recordInfo);
  /// A cancel drops the recording; otherwise it is finished and goes on to upload.
  static void StopRecord(bool cancel);
  /// Plays a voice of the voice cache, downloading it first when missing; a second press on the
  /// voice playing stops it. An id that is not a plain file name fails like a download.
  static void PlayVoice(const VUSK::Game::OptionalText& voiceId);
  static void PlayVoice(const VUSK::Game::VoicePlayInfo& playInfo);
  static void StopPlay();
  /// Asks the scripts to show the message of this key.
  void ShowSimpleMessage(const std::string& msgName);
  // The voice service's answers; listening from Awake to OnDestroy.
  void OnRecordSuccess(std::string arg);
  void OnRecordFailed(std::string arg);
  void OnPlayError(std::string arg);
  void OnPlayCompletion(std::string arg);
  void OnPlayInterrupt(std::string arg);
  void OnUpdateRecordPermission(std::string arg);
  /// The end of a voice's download into the voice cache: plays it when it is still the voice asked
  /// for, or clears the play when that download failed.
  static void OnVoiceDownloaded(const std::string& voiceId, bool success, const std::string& localPath);
  static void describe_voice(reflect::TypeBuilder<UIManager>& type);

  // ---- messages and small operations ----
  void SendVoiceMsg(int32_t channelId, const std::string& msg);
  void SendIMVoiceMsg(EnumRecordContext context, uint64_t receiveId, const std::string& msg);
  /// Decodes a PNG or JPEG held in `buffer` into the texture and recolours it as a captcha.
  static void UpdateTexture2DData(const reflect::Value& texture, const reflect::Value& buffer, int32_t len);
  void SetDebugInfoStr(const std::string& text);
  /// Writes `fileNum` files of `size` bytes below the device's storage root as a resumable step, to
  /// time small writes (ui_manager_utilities_device.cpp).
  void StartWriteSmallFilesTest(int32_t size, int32_t fileNum);
  bool get_FirstEnterFunMode() const;
  void set_FirstEnterFunMode(bool value);

  // ---- assets on the instance (ui_manager_assets.cpp); scripts know the four LoadMateral as one ----
  void LoadSprite(const std::string& spritePath, const reflect::Ref<engine::Image>& img,
                  const std::string& owner, const Script& onLoadComplete);
  void LoadMateralImage(const std::string& materialPath, const reflect::Ref<engine::Image>& img,
                        const std::string& owner);
  void LoadMateralRawImage(const std::string& materialPath, const reflect::Ref<engine::RawImage>& img,
                           const std::string& owner);
  void LoadMateralGraphic(const std::string& materialPath, const reflect::Ref<engine::Graphic>& gra,
                          const std::string& owner, const Script& onLoadComplete);
  /// The UI-image form with a callback, reached through Vello_KAGUImageLoadUIMaterial.
  void LoadMateralImageReported(const std::string& materialPath, const reflect::Ref<engine::Image>& img,
                                const std::string& owner, const Script& onLoadComplete);
  void LoadMateralTexture(const std::string& texturePath, const reflect::Ref<engine::RawImage>& rawImg,
                          const std::string& owner);
  void WarmMaterialAsync(const std::string& materialPath, const std::string& owner,
                         const Script& onLoadComplete);
  /// Unstarted: waits for the end of `num` frames, then calls `OnWaitFinish` once.
  reflect::Ref<engine::StepHandle> WaitForSomeFrame(int32_t num, const Script& OnWaitFinish);
  /// Calls the scripts' traceback function with `msg` (ui_manager_resources.cpp); nothing without one.
  void Traceback(const std::string& msg);

  // ---- web pictures into one graphic (ui_manager_web_textures.cpp) ----
  /// The answer goes to `action` while the graphic's stamp still names `url`; without `action` it
  /// is shown as a material copy. A stale answer, or one for a graphic gone, is destroyed unreported.
  void LoadMateralByURL(const std::string& url, const reflect::Ref<engine::Graphic>& grap,
                        const TextureAction& action);
  void LoadMateralByURLCache(const std::string& url, const reflect::Ref<engine::Graphic>& grap,
                             const TextureAction& action);

  // ---- used by other parts of the client ----
  void CloseAllViews();
  void StopLoadingUIs();
  /// Releases the template of a window's request and forgets the request.
  void DestroyOrCancelKAGUView(int32_t id);
  /// Destroys every keyed event binding.
  void ClearAllLuaUIEventRefrence();

 private:
  void OpenWidget(int32_t id, bool hideOnClose, bool hideDisableMask2D);
  void CloseViewNew(int32_t id, const std::string& ownerId);
  void OnViewLoadFinish(int32_t id, ObjectRef wnd, bool hideOnClose, bool hideDisableMask2D, bool created);
  void OpenComponent(int32_t id, const std::string& owner);
  void OnCompLoadFinish(int32_t id, ObjectRef comp);
  void ReportCompFailure(int32_t id);
  /// Adds (or removes) the six answers of the voice service that this facade listens to.
  void ListenToVoiceService(bool listen);

  /// Component ids whose template reference is still held: released once per load.
  std::map<int32_t, std::string> compTemplateHeld_;
  bool destroyed_ = false;
};

}  // namespace VUSK::UI
