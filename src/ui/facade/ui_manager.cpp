// The facade's lifecycle, its script callbacks and the window-level operations.
#include "ui/facade/ui_manager.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/mask.h"
#include "engine/timeline/playable_director.h"
#include "fx/timeline/timeline_load_manager.h"
#include "host/app/app_client.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "host/pools/scratch.h"
#include "net/http_helper.h"
#include "reflect/hotfix.h"
#include "scene/c_texture_utility.h"
#include "scene/main_camera.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/vello_action_data.h"

namespace VUSK::UI {

// ---- lifecycle ----

void UIManager::Awake() {
  // Awake can run again on the object that is already current, so the comparison with `this` keeps
  // it from destroying itself. A different earlier facade loses its whole game object, not just
  // this component.
  if (instance && instance.get() != this)
    engine::Destroy(reflect::Ref<reflect::Object>(instance->gameObject()));
  // From here on the static operations act on this object. OnDestroy compares against the same
  // pointer to tell a facade that has been replaced from the current one.
  instance = reflect::Ref<UIManager>(this);
  if (WorldCamera) _worldBlurCommandBuffer = WorldCamera->object()->GetComponent<VykBlurCommandBuffer>();
  ListenToVoiceService(true);
}

void UIManager::Start() {
  // Without a script environment there is nowhere to create the table, so Start leaves quietly.
  auto environment = VUSK::Engine::Common::LumoManager::m_LuaEnv;
  if (!environment) return;
  // In Lua, `__mode = 'v'` makes the table hold its values weakly: an entry goes away once nothing
  // else refers to its value, so being listed here does not keep a binding alive.
  environment->state().run("__g_KAGUBindingRegTable__ = setmetatable({}, {__mode = 'v'})",
                           "__g_KAGUBindingRegTable__");
}

void UIManager::OnDestroy() {
  // The voice service's listeners hold this object: none may outlive it.
  ListenToVoiceService(false);
  // A replaced facade closes only its own views. The steps below belong to the current facade:
  // running them here would clear `instance` while it already points to the successor.
  if (instance.get() != this) {
    CloseAllViews();
    return;
  }
  // Runs while `instance` is still set, so static operations reached from this call can still find
  // the facade.
  VUSK::Engine::Common::LumoManager::OnDestroyGameMainWindow();
  // Cleared before the views close, so static operations that test `instance` do nothing if they
  // are called during the teardown.
  instance = nullptr;
  CloseAllViews();
  m_dicLoaded.clear();
  m_dicLoading.clear();
  // Emptying the slots drops this object's references to the script functions.
  for (Script* slot :
       {&m_loadWidgetOk, &m_loadWidgetFail, &m_ShowWndById, &m_ShowSimpleMessage, &m_SendVoiceMsg,
        &m_UpdateRecordPermission, &m_Traceback, &m_loadCompOk, &m_loadCompFail})
    *slot = nullptr;
  ClearAllLuaUIEventRefrence();
}

void UIManager::ClearAllLuaUIEventRefrence() {
  // The bindings are moved into a local map first, so an UnregistAction that reaches back into
  // m_dicFuns cannot disturb the loop. The clear that follows is needed because a moved-from map
  // is valid but its contents are unspecified.
  auto bindings = std::move(m_dicFuns);
  m_dicFuns.clear();
  for (auto& [key, binding] : bindings)
    if (binding) binding->UnregistAction();
}

void UIManager::RegLuaGlobalFunctions(VUSK::Engine::Common::LuaEnv& environment) {
  // A global that is absent or holds something other than a function gives an empty Script.
  // Running the registration again therefore also empties a slot whose global has since gone.
  auto fetch = [&](const char* name) {
    const reflect::Value value = environment.state().global(name);
    return value.kind() == reflect::Value::Kind::Callable ? value.as_callable() : Script();
  };
  // These two slots are static members of the HTTP helper, so they are filled even when no facade
  // exists yet. The slots further down live in the instance and need one.
  VUSK::Engine::Network::HTTPHelper::m_ServerListDownloadOk = fetch("ServerListDownloadOk");
  VUSK::Engine::Network::HTTPHelper::m_ServerListDownloadFailed = fetch("ServerListDownloadFailed");
  if (!instance) return;
  UIManager& self = *instance;
  // Pairs the global name a script must define with the member that receives it. A new callback
  // needs its line here as well as its member.
  const std::pair<const char*, Script*> slots[] = {
      {"LoadWidgetOkCallback", &self.m_loadWidgetOk},
      {"LoadWidgetFailCallback", &self.m_loadWidgetFail},
      {"ShowWndCallFromHosk", &self.m_ShowWndById},
      {"ShowSimpleMessageFromHosk", &self.m_ShowSimpleMessage},
      {"SendVoiceMessageFromHosk", &self.m_SendVoiceMsg},
      {"UpdateRecordPermissionState", &self.m_UpdateRecordPermission},
      {"traceback", &self.m_Traceback},
      {"LoadCompOkCallback", &self.m_loadCompOk},
      {"LoadCompFailCallback", &self.m_loadCompFail},
  };
  for (const auto& [name, slot] : slots) *slot = fetch(name);
}

// ---- window-level operations ----

void UIManager::ShowUI(int32_t wndId) {
  VUSK_HOTFIX(&UIManager::ShowUI, wndId);
  // Opening and closing share one script callback, and the last argument tells them apart:
  // ShowUI(7) sends (7, true), CloseUI(7) sends (7, false). The window itself is left to the
  // script side.
  facade::call(m_ShowWndById, wndId, true);
}

void UIManager::CloseUI(int32_t wndId) {
  VUSK_HOTFIX(&UIManager::CloseUI, wndId);
  facade::call(m_ShowWndById, wndId, false);
}

void UIManager::BringWndToTop(int32_t nWidgetId, int32_t nWidgetType) {
  VUSK_HOTFIX_STATIC(&UIManager::BringWndToTop, nWidgetId, nWidgetType);
  if (!instance) return;
  const auto loaded = instance->m_dicLoaded.find(nWidgetId);
  // The id may be unknown, or its entry may hold no object; both leave without a report.
  if (loaded == instance->m_dicLoaded.end() || !loaded->second) return;
  // The window moves by changing its canvas's sorting layer, so a window object without a canvas
  // stays where it is.
  if (auto canvas = loaded->second->GetComponent<engine::Canvas>()) canvas->set_sortingLayerName("Top");
}

void UIManager::SetVisible_s(int32_t nWidgetId, bool nVisible) {
  VUSK_HOTFIX_STATIC(&UIManager::SetVisible_s, nWidgetId, nVisible);
  if (!instance) return;
  const auto loaded = instance->m_dicLoaded.find(nWidgetId);
  if (loaded == instance->m_dicLoaded.end() || !loaded->second) return;
  // The comparison avoids a SetActive call when the window is already in the wanted state.
  if (loaded->second->activeSelf() != nVisible) loaded->second->SetActive(nVisible);
}

bool UIManager::get_Visible() {
  VUSK_HOTFIX_STATIC(&UIManager::get_Visible);
  // False means either that the facade object is inactive or that there is no facade; a caller
  // cannot tell the two apart.
  return instance && instance->gameObject()->activeSelf();
}

void UIManager::set_Visible(bool visible) {
  VUSK_HOTFIX_STATIC(&UIManager::set_Visible, visible);
  if (!instance) return;
  auto object = instance->gameObject();
  if (object->activeSelf() != visible) object->SetActive(visible);
}

void UIManager::Vello_SetCanvasEnable(const reflect::Value& go, bool enabled) {
  VUSK_HOTFIX_STATIC(&UIManager::Vello_SetCanvasEnable, go, enabled);
  const auto object = facade::scene_object(go);
  if (!object) return;
  // The list belongs to the shared cache and is taken by reference, so the assignment below
  // replaces what the last user left. Its contents must not be relied on after another user asks
  // for the canvas list.
  auto& canvases = ComponentListCache::Instance().Get<engine::Canvas>();
  canvases = object->GetComponentsInChildren<engine::Canvas>(true);
  // Enabling runs from the innermost out, disabling from the outermost in.
  if (enabled) {
    // The reverse walk depends on the search listing parents before their children: a list of
    // root, panel, icon is enabled as icon, panel, root.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) (*it)->set_enabled(true);
  } else {
    for (const auto& canvas : canvases) canvas->set_enabled(false);
  }
}

void UIManager::Vello_SetRectMask2DEnable(const reflect::Value& go, bool enabled) {
  VUSK_HOTFIX_STATIC(&UIManager::Vello_SetRectMask2DEnable, go, enabled);
  const auto object = facade::scene_object(go);
  if (!object) return;
  auto& masks = ComponentListCache::Instance().Get<engine::RectMask2D>();
  masks = object->GetComponentsInChildren<engine::RectMask2D>(true);
  // Masks are switched in list order both ways, unlike the canvases above.
  for (const auto& mask : masks) mask->set_enabled(enabled);
}

void UIManager::CleanupRef(const reflect::Value& go) {
  VUSK_HOTFIX(&UIManager::CleanupRef, go);
  const auto object = facade::scene_object(go);
  if (!object) return;
  auto& images = ComponentListCache::Instance().Get<engine::Image>();
  images = object->GetComponentsInChildren<engine::Image>(true);
  // Images lose only their material here; their sprite stays set. Raw images below lose both
  // texture and material.
  for (const auto& image : images) image->set_material(nullptr);
  auto& raws = ComponentListCache::Instance().Get<engine::RawImage>();
  raws = object->GetComponentsInChildren<engine::RawImage>(true);
  for (const auto& raw : raws) {
    raw->set_texture(nullptr);
    raw->set_material(nullptr);
  }
  TimelineLoadManager::ClearTimeline(object, false);
}

void UIManager::Vello_ModifyTimeLineTimeScale(const reflect::Value& obj, const std::string& trackName,
                                              const std::string& clipName, double initialTime,
                                              double timeScale) {
  VUSK_HOTFIX_STATIC(&UIManager::Vello_ModifyTimeLineTimeScale, obj, trackName, clipName, initialTime,
                     timeScale);
  const auto object = facade::scene_object(obj);
  if (!object) {
    D::Log(std::string("Vello_ModifyTimeLineTimeScale failed, obj is nil"));
    return;
  }
  const auto director = object->GetComponent<engine::PlayableDirector>();
  if (!director) {
    D::Log(std::string("Vello_ModifyTimeLineTimeScale failed, director is nil"));
    return;
  }
  // Both the start time and the current time are set, and this happens before the timeline is
  // looked at. They stay changed even when there is no timeline or no track matches.
  director->initialTime = initialTime;
  director->set_time(initialTime);
  const auto& timeline = director->playableAsset();
  if (!timeline) return;
  for (const auto& track : timeline->tracks) {
    // The loop does not stop at the first match, so several animation tracks sharing the name are
    // all handled.
    if (!track || track->name != trackName || track->type != engine::TrackType::Animation) continue;
    // Clips are matched by the name of the animation they play. The scale is written to the clip
    // inside the playable asset, so whatever else uses that same asset object sees it too.
    for (const auto& clip : track->clips)
      if (clip && clip->animationClip && clip->animationClip->name == clipName) clip->timeScale = timeScale;
  }
}

void UIManager::ShowUICameraLayer(int32_t layer, bool bShow) {
  VUSK_HOTFIX_STATIC(&UIManager::ShowUICameraLayer, layer, bShow);
  if (instance) instance->DoShowUICameraLayer(layer, bShow);
}

void UIManager::DoShowUICameraLayer(int32_t layer, bool bShow) {
  VUSK_HOTFIX(&UIManager::DoShowUICameraLayer, layer, bShow);
  if (!MainCamera) return;
  // Keeping the low five bits keeps the shift in range: layer 5 gives 0x20, and layer 33 wraps to
  // 1 and gives 0x2. Shifting an unsigned 1 lets layer 31 reach the top bit.
  const int32_t bit = static_cast<int32_t>(1u << (static_cast<uint32_t>(layer) & 31u));
  // Only the one bit changes. With a mask of 0x21, hiding layer 5 leaves 0x01 and showing it again
  // restores 0x21.
  MainCamera->cullingMask = bShow ? (MainCamera->cullingMask | bit) : (MainCamera->cullingMask & ~bit);
}

bool UIManager::IsCameraShowLayer(int32_t layer) {
  VUSK_HOTFIX(&UIManager::IsCameraShowLayer, layer);
  // Must wrap the layer exactly as DoShowUICameraLayer does, or the answer would be about a
  // different bit than the one set there.
  const int32_t bit = static_cast<int32_t>(1u << (static_cast<uint32_t>(layer) & 31u));
  return MainCamera && (MainCamera->cullingMask & bit) != 0;
}

bool UIManager::IsCameraShowLayer_s(int32_t layer) {
  VUSK_HOTFIX_STATIC(&UIManager::IsCameraShowLayer_s, layer);
  return instance && instance->IsCameraShowLayer(layer);
}

reflect::Ref<engine::Camera> UIManager::Vello_GetMainCamera() {
  VUSK_HOTFIX_STATIC(&UIManager::Vello_GetMainCamera);
  // This comes from CMainCamera and is not the facade's MainCamera field, which holds the UI
  // camera.
  return CMainCamera::get_Main();
}

void UIManager::ModifyReferenceSize(int32_t newWidth, int32_t newHeight) {
  VUSK_HOTFIX_STATIC(&UIManager::ModifyReferenceSize, newWidth, newHeight);
  // The sizes are static and shared by the whole facade. They are only stored here; nothing is
  // laid out again.
  referenceWidth = newWidth;
  referenceHeight = newHeight;
}

// ---- messages and small operations ----

void UIManager::SendVoiceMsg(int32_t channelId, const std::string& msg) {
  VUSK_HOTFIX(&UIManager::SendVoiceMsg, channelId, msg);
  facade::call(m_SendVoiceMsg, channelId, msg);
}

void UIManager::SendIMVoiceMsg(EnumRecordContext context, uint64_t receiveId, const std::string& msg) {
  VUSK_HOTFIX(&UIManager::SendIMVoiceMsg, context, receiveId, msg);
  // Uses the same script callback as SendVoiceMsg but with three arguments instead of two, so the
  // script function has to accept both shapes.
  facade::call(m_SendVoiceMsg, context, receiveId, msg);
}

void UIManager::UpdateTexture2DData(const reflect::Value& texture, const reflect::Value& buffer,
                                    int32_t len) {
  VUSK_HOTFIX_STATIC(&UIManager::UpdateTexture2DData, texture, buffer, len);
  // A value that is not an object becomes an empty reference, which the next test reports as a
  // null texture.
  auto target = texture.kind() == reflect::Value::Kind::Object ? texture.as_object().as<engine::Texture2D>()
                                                               : reflect::Ref<engine::Texture2D>();
  if (!target) {
    facade::report("UpdateTexture2DData: texture is null");
    return;
  }
  // A byte string, or a list of byte values.
  base::Bytes bytes;
  if (buffer.kind() == reflect::Value::Kind::Text) {
    bytes.assign(buffer.as_text().begin(), buffer.as_text().end());
  } else if (buffer.kind() == reflect::Value::Kind::List) {
    // An element that is not an integer becomes 0, so later bytes keep their positions. Integers
    // keep their low eight bits: 300 becomes 44 and -1 becomes 255.
    for (const auto& v : buffer.as_list())
      bytes.push_back(static_cast<uint8_t>(v.kind() == reflect::Value::Kind::Integer ? v.as_int() : 0));
  } else {
    facade::report("UpdateTexture2DData: buffer is not a byte string");
    return;
  }
  // `len` may be shorter than the buffer, and the rest is then ignored: with 10 bytes, 4 decodes
  // the first four, 10 takes them all and 11 is refused.
  if (len < 0 || static_cast<size_t>(len) > bytes.size()) {
    D::LogError("UpdateTexture2DData: len " + std::to_string(len) + " outside the buffer of " +
                std::to_string(bytes.size()) + " bytes");
    return;
  }
  // Decoding goes into a separate picture, so the target keeps its old contents when the bytes
  // cannot be read.
  const auto decoded = engine::Texture2D::decode(base::ByteView(bytes.data(), static_cast<size_t>(len)));
  if (!decoded) {
    D::LogError("UpdateTexture2DData: the bytes are not a PNG or JPEG picture");
    return;
  }
  // The existing texture object is refilled and takes the decoded size and format, so whoever
  // holds it needs no new reference. The recolouring must come after this, since it works on the
  // new pixels.
  target->Reset(decoded->width(), decoded->height(), decoded->format(), decoded->pixels());
  CTextureUtility::DisturbCaptchaImage(target, 0xFFFFFF, 0);
}

void UIManager::SetDebugInfoStr(const std::string& text) {
  VUSK_HOTFIX(&UIManager::SetDebugInfoStr, text);
  mDebugInfoStr = text;
}

bool UIManager::get_FirstEnterFunMode() const {
  VUSK_HOTFIX(&UIManager::get_FirstEnterFunMode);
  auto* client = VUSK::Engine::CAppClient::get_Inst();
  // Each link may be missing, during startup for example, and the answer is then false.
  return client && client->GetLocalData() && client->GetLocalData()->get_FirstEnterFunMode();
}

void UIManager::set_FirstEnterFunMode(bool value) {
  VUSK_HOTFIX(&UIManager::set_FirstEnterFunMode, value);
  auto* client = VUSK::Engine::CAppClient::get_Inst();
  // Without a client or its local data the value is dropped silently, and a later read gives false
  // while they are missing.
  if (!client || !client->GetLocalData()) return;
  client->GetLocalData()->set_FirstEnterFunMode(value);
}

}  // namespace VUSK::UI
