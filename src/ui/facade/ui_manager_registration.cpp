// What the scripts reach of the facade's data and of the window and component loader. Each topic of
// operations registers its own members beside its code.
#include "reflect/builder.h"
#include "ui/facade/ui_manager.h"
#include "ui/facade/ui_manager_localize.h"
#include "ui/facade/ui_manager_scene_objects.h"
#include "ui/facade/ui_manager_utilities.h"
#include "ui/facade/vello_action_data.h"

// The quoted names are what scripts look up, while the pointers beside them say what runs. A C++
// member can be renamed freely as long as its string stays the same. The index is a static field,
// so scripts and native code share one value.
VUSK_CLASS(VUSK::UI::VelloActionDataBase, reflect::Object) {
  type.static_field("m_FuncIndex", &Self::m_FuncIndex);
  type.method("GenNewFuncIndex", &Self::GenNewFuncIndex);
  type.method("RegistAction", &Self::RegistAction);
  type.method("UnregistAction", &Self::UnregistAction);
}

// Puts the facade's own members and those of its topics on one script type derived from
// engine::Component. Scripts bind by the exact strings, so spellings such as
// "LOADMATERAL_OWNER_NAME" and "ClearAllLuaUIEventRefrence" belong to the interface and must not
// be tidied on this side alone.
VUSK_CLASS(VUSK::UI::UIManager, engine::Component) {
  type.constructor<>();
  // The owner names are registered by address, not copied as text, so the strings are defined in
  // one place and this list can't drift from them.
  type.static_field("UI_MANAGER_OWNER_NAME", &Self::UI_MANAGER_OWNER_NAME);
  type.static_field("UI_MANAGER_LOADCOMP_OWNER_NAME", &Self::UI_MANAGER_LOADCOMP_OWNER_NAME);
  type.static_field("VELLO_SETTEXTUREBYGAMEOBJECTNAME_OWNER_NAME",
                    &Self::VELLO_SETTEXTUREBYGAMEOBJECTNAME_OWNER_NAME);
  type.static_field("DOSETSECTEXTURENEW_OWNER_NAME", &Self::DOSETSECTEXTURENEW_OWNER_NAME);
  type.static_field("VELLO_LOADMATERIALONMESHRENDERER_OWNER_NAME",
                    &Self::VELLO_LOADMATERIALONMESHRENDERER_OWNER_NAME);
  type.static_field("LOADSPRITE_OWNER_NAME", &Self::LOADSPRITE_OWNER_NAME);
  type.static_field("LOADMATERIALONPARTICLERENDER_OWNER_NAME",
                    &Self::LOADMATERIALONPARTICLERENDER_OWNER_NAME);
  type.static_field("LOADMATERIALONMESHRENDERER_OWNER_NAME", &Self::LOADMATERIALONMESHRENDERER_OWNER_NAME);
  type.static_field("LOADMATERAL_OWNER_NAME", &Self::LOADMATERAL_OWNER_NAME);
  type.static_field("WARMMATERIALASYNC_OWNER_NAME", &Self::WARMMATERIALASYNC_OWNER_NAME);
  type.static_field("VELLO_KAGUGRAPHICLOADMATERIAL_OWNER_NAME",
                    &Self::VELLO_KAGUGRAPHICLOADMATERIAL_OWNER_NAME);
  type.static_field("VELLO_LOADANIMATOR_OWNER_NAME", &Self::VELLO_LOADANIMATOR_OWNER_NAME);
  type.static_field("LOADASSETPREFAB_OWNER_NAME", &Self::LOADASSETPREFAB_OWNER_NAME);
  type.static_field("REPLACEMAINTEX_OWNER_NAME", &Self::REPLACEMAINTEX_OWNER_NAME);
  type.static_field("VELLO_LOADPLAYMODEUIPREFABASYNC_OWNER_NAME",
                    &Self::VELLO_LOADPLAYMODEUIPREFABASYNC_OWNER_NAME);
  type.static_field("VELLO_KAGUCREATEWHEELMODELMODELTEXTURE_OWNER_NAME",
                    &Self::VELLO_KAGUCREATEWHEELMODELMODELTEXTURE_OWNER_NAME);
  type.static_field("VELLO_KAGUCREATEPLAYMODEUNLOCKFXTEXTURE_OWNER_NAME",
                    &Self::VELLO_KAGUCREATEPLAYMODEUNLOCKFXTEXTURE_OWNER_NAME);
  type.static_field("referenceWidth", &Self::referenceWidth);
  type.static_field("referenceHeight", &Self::referenceHeight);
  type.static_field("fixRatio", &Self::fixRatio);
  // The same reference the model views test before they do any work: while it is empty, their
  // create and destroy operations return early.
  type.static_field("instance", &Self::instance);
  type.static_field("isDoneFixOverlap", &Self::isDoneFixOverlap);
  // Goes through a getter, so the constant needs no address, and no setter is given. The unary
  // plus turns the lambda into a plain function pointer.
  type.static_property(
      "ORDER_IN_LAYER_GAP", +[] { return Self::ORDER_IN_LAYER_GAP; });
  type.static_field("s_TimeScale", &Self::s_TimeScale);
  type.static_field("InInUIClickedRecording", &Self::InInUIClickedRecording);

  // From here on the members belong to an object, not to the class: a script needs a facade, such
  // as the one in "instance", to reach them.
  type.field("mDebugInfoStr", &Self::mDebugInfoStr);
  type.field("MainCamera", &Self::MainCamera);
  type.field("WorldCamera", &Self::WorldCamera);
  type.field("CommonUIRoot", &Self::CommonUIRoot);
  type.field("ResourceLoadRoot", &Self::ResourceLoadRoot);
  type.field("DragUIRoot", &Self::DragUIRoot);
  type.field("CoinFlyManagerRoot", &Self::CoinFlyManagerRoot);
  type.field("recordInfo", &Self::recordInfo);
  type.field("playInfo", &Self::playInfo);
  type.field("m_dicLoaded", &Self::m_dicLoaded);
  type.field("m_dicWndInfo", &Self::m_dicWndInfo);
  type.field("m_dicFuns", &Self::m_dicFuns);
  type.field("m_CompLoaded", &Self::m_CompLoaded);
  type.field("m_CompInfoDic", &Self::m_CompInfoDic);
  type.field("m_loadWidgetOk", &Self::m_loadWidgetOk);
  type.field("m_loadWidgetFail", &Self::m_loadWidgetFail);
  type.field("m_ShowWndById", &Self::m_ShowWndById);
  type.field("m_ShowSimpleMessage", &Self::m_ShowSimpleMessage);
  type.field("m_SendVoiceMsg", &Self::m_SendVoiceMsg);
  type.field("m_UpdateRecordPermission", &Self::m_UpdateRecordPermission);
  type.field("m_Traceback", &Self::m_Traceback);
  type.field("m_GetResolutionType", &Self::m_GetResolutionType);
  type.field("m_loadCompOk", &Self::m_loadCompOk);
  type.field("m_loadCompFail", &Self::m_loadCompFail);
  // The counter that spaces the head and earth views. A script that sets it to 4 moves the next
  // such view to z = 12, and the native code goes on counting from there.
  type.field("renderObjectOrthographicCamsCount", &Self::renderObjectOrthographicCamsCount);

  type.method("LoadWidget", &Self::LoadWidget);
  type.method("UnloadWidget", &Self::UnloadWidget);
  // Two native functions share the script name "IsLoaded" as overloads. Renaming or removing one
  // has to take the other into account.
  type.method("IsLoaded", &Self::IsLoaded);
  type.method("IsLoaded", &Self::IsLoadedWithObject);
  type.method("IsLoading", &Self::IsLoading);
  type.method("ShowUI", &Self::ShowUI);
  type.method("CloseUI", &Self::CloseUI);
  type.method("BringWndToTop", &Self::BringWndToTop);
  type.method("SetVisible_s", &Self::SetVisible_s);
  // Reading or writing this runs the accessor functions, unlike the plain static fields above, so
  // an assignment from a script can have effects beyond storing a value.
  type.static_property("Visible", &Self::get_Visible, &Self::set_Visible);
  type.method("Vello_SetCanvasEnable", &Self::Vello_SetCanvasEnable);
  type.method("Vello_SetRectMask2DEnable", &Self::Vello_SetRectMask2DEnable);
  type.method("CleanupRef", &Self::CleanupRef);
  type.method("Vello_ModifyTimeLineTimeScale", &Self::Vello_ModifyTimeLineTimeScale);
  type.method("ShowUICameraLayer", &Self::ShowUICameraLayer);
  type.method("DoShowUICameraLayer", &Self::DoShowUICameraLayer);
  type.method("IsCameraShowLayer", &Self::IsCameraShowLayer);
  type.method("IsCameraShowLayer_s", &Self::IsCameraShowLayer_s);
  type.method("Vello_GetMainCamera", &Self::Vello_GetMainCamera);
  type.method("ModifyReferenceSize", &Self::ModifyReferenceSize);
  type.method("EnableBloom", &Self::EnableBloom);
  type.method("SetCameraBloom", &Self::SetCameraBloom);
  type.method("Vello_EnableMainCameraBlur", &Self::Vello_EnableMainCameraBlur);
  // These two functions add their members to the builder they are given, so the render texture and
  // voice operations appear on this same type.
  Self::describe_render_textures(type);
  Self::describe_voice(type);
  type.method("LoadComponent", &Self::LoadComponent);
  type.method("UnLoadComponent", &Self::UnLoadComponent);
  type.method("SendVoiceMsg", &Self::SendVoiceMsg);
  type.method("SendIMVoiceMsg", &Self::SendIMVoiceMsg);
  type.method("UpdateTexture2DData", &Self::UpdateTexture2DData);
  type.method("SetDebugInfoStr", &Self::SetDebugInfoStr);
  // Also backed by accessors, but per object, whereas "Visible" belongs to the class.
  type.property("FirstEnterFunMode", &Self::get_FirstEnterFunMode, &Self::set_FirstEnterFunMode);
  // hidden() is chained to a single registration and marks just that one, so it has to be repeated
  // on each of these four lines and move along with them.
  type.method("CloseAllViews", &Self::CloseAllViews).hidden();
  type.method("StopLoadingUIs", &Self::StopLoadingUIs).hidden();
  type.method("DestroyOrCancelKAGUView", &Self::DestroyOrCancelKAGUView).hidden();
  type.method("ClearAllLuaUIEventRefrence", &Self::ClearAllLuaUIEventRefrence).hidden();
  // Each topic receives the same builder and adds its operations to UIManager, so scripts see one
  // flat set of names. Names therefore have to be kept apart across topics as well as within them.
  // Leaving out a call still compiles; the topic's operations are then simply absent for scripts.
  Self::UIManagerAssets::describe(type);
  Self::UIManagerResources::describe(type);
  Self::UIManagerBinding::describe(type);
  Self::UIManagerEffects::describe(type);
  Self::UIManagerLookup::describe(type);
  Self::UIManagerModelViews::describe(type);
  Self::UIManagerScenePieces::describe(type);
  Self::UIManagerSorting::describe(type);
  Self::UIManagerStyling::describe(type);
  Self::UIManagerTween::describe(type);
  Self::UIManagerWebTextures::describe(type);
  // These three are named through the namespace rather than through the facade, yet they get the
  // same builder, so scripts find their operations on UIManager too.
  VUSK::UI::UIManagerLocalize::describe(type);
  VUSK::UI::UIManagerUtilities::describe(type);
  VUSK::UI::UIManagerSceneObjects::describe(type);
}
