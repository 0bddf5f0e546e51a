// What scripts see of render objects: the kinds, the play record and every member of the class.
#include "reflect/builder.h"
#include "scene/render_object.h"

// The strings repeat the enumerator names exactly. They are the names scripts use, so renaming an
// enumerator in C++ need not change its string, while changing a string breaks the scripts that
// use it.
VUSK_ENUM(EnumROType) {
  type.value("eCard", EnumROType::eCard);
  type.value("eCardAction", EnumROType::eCardAction);
  type.value("eChangeColorModel", EnumROType::eChangeColorModel);
  type.value("eGameHallMode", EnumROType::eGameHallMode);
  type.value("ePlayerModel", EnumROType::ePlayerModel);
  type.value("eLuckWheel", EnumROType::eLuckWheel);
  type.value("eTreasureBox", EnumROType::eTreasureBox);
  type.value("eCalcScore", EnumROType::eCalcScore);
  type.value("eEarthFx", EnumROType::eEarthFx);
  type.value("eEffect3D", EnumROType::eEffect3D);
  type.value("eTrapModel", EnumROType::eTrapModel);
  type.value("eReboundModel", EnumROType::eReboundModel);
  type.value("eCustomModel", EnumROType::eCustomModel);
  type.value("eTornado", EnumROType::eTornado);
  type.value("eBlackHole", EnumROType::eBlackHole);
}

VUSK_CLASS(AniPlayInfo, reflect::Object) {
  type.constructor<>();
  type.field("aniName", &Self::aniName);
}

VUSK_CLASS(CRenderObject, engine::Component) {
  type.constructor<>();
  type.method("IsROTypeValid", &Self::IsROTypeValid);
  // `&Self::CreateRenderObject` must name exactly one function. Adding an overload to a method
  // registered this way makes the expression ambiguous, and it then needs a cast.
  type.method("CreateRenderObject", &Self::CreateRenderObject);
  // Static fields belong to the class, so a script that assigns one changes it for all render
  // objects at once.
  type.static_field("CCardROResourceNew", &Self::CCardROResourceNew);
  type.static_field("CCardActionROResourceNew", &Self::CCardActionROResourceNew);
  type.static_field("AssetTornado", &Self::AssetTornado);
  type.static_field("AssetBlackHole", &Self::AssetBlackHole);

  // A property given only a getter is read-only to scripts, as with this one, `CurrentAni` and
  // `m_Renderers`. The others pass a setter as well.
  type.property("LocalTransform", &Self::get_LocalTransform);
  type.property("CurrentAni", &Self::get_CurrentAni);
  type.property("FxSuffix", &Self::get_FxSuffix, &Self::set_FxSuffix);
  // Spelled like a data member, but reads go through get_Renderers.
  type.property("m_Renderers", &Self::get_Renderers);
  type.property("Position", &Self::get_Position, &Self::set_Position);
  type.property("Rotation", &Self::get_Rotation, &Self::set_Rotation);
  type.property("Scale", &Self::get_Scale, &Self::set_Scale);
  type.property("MainObject", &Self::get_MainObject, &Self::set_MainObject);
  type.property("EngineObjectId", &Self::get_EngineObjectId, &Self::set_EngineObjectId);
  type.property("Visible", &Self::get_Visible, &Self::set_Visible);
  type.property("Layer", &Self::get_Layer, &Self::set_Layer);
  type.property("Parent", &Self::get_Parent, &Self::set_Parent);

  // The default fills the last argument, so a script may leave it out and LoadMain receives an
  // empty string.
  type.method("LoadMain", &Self::LoadMain).defaults(std::string());
  type.method("AddLoadAllFinishedListener", &Self::AddLoadAllFinishedListener);
  type.method("AddLoadMatFinishedListener", &Self::AddLoadMatFinishedListener);
  type.method("UnloadMainAndChildren", &Self::UnloadMainAndChildren);
  // CCardRenderObject registers the same name for its own Destroy, which first restores the card
  // and then calls this one.
  type.method("Destroy", &Self::Destroy);

  // Scale and position can be reached both through these methods and through the properties above,
  // so a change in behaviour has to be made on both routes.
  type.method("SetScale", &Self::SetScale);
  type.method("SetPosition", &Self::SetPosition);
  type.method("SetParentOnly", &Self::SetParentOnly);
  type.method("IsVisible", &Self::IsVisible);
  type.method("SetNeedRender", &Self::SetNeedRender);
  type.method("ClearLocalTransform", &Self::ClearLocalTransform);
  type.method("LocalTranslate", &Self::LocalTranslate);
  type.method("GetScreenPos", &Self::GetScreenPos);

  type.method("InitAnimation", &Self::InitAnimation);
  type.method("IsAniExist", &Self::IsAniExist);
  type.method("DoAni", &Self::DoAni);
  type.method("StopAni", &Self::StopAni);
  type.method("GetAniFrameTime", &Self::GetAniFrameTime);
  type.method("GetCurAniTime", &Self::GetCurAniTime);
  type.method("GetCurAniPlayedTime", &Self::GetCurAniPlayedTime);
  type.method("GetCurAniName", &Self::GetCurAniName);
  type.method("SetCurAniName", &Self::SetCurAniName);
  type.method("GetAniRootPosition", &Self::GetAniRootPosition);

  type.method("GetSlotTransform", &Self::GetSlotTransform);
  type.method("GetSlotPosition", &Self::GetSlotPosition);
  type.method("GetSlotRotation", &Self::GetSlotRotation);

  type.method("RefFX", &Self::RefFX);
  type.method("UnRefFX", &Self::UnRefFX);
  type.method("IsFXExists", &Self::IsFXExists);
  type.method("RemoveFX", &Self::RemoveFX);
  type.method("RemoveFXById", &Self::RemoveFXById);
  type.method("DestroyAllFX", &Self::DestroyAllFX);
  type.method("SetShadowType", &Self::SetShadowType);

  // The shared helpers FindPart and SwapMaterial are not registered; scripts reach them only
  // through these methods.
  type.method("SetMaterialTexture", &Self::SetMaterialTexture);
  type.method("SetMaterialTextureBySmrsName", &Self::SetMaterialTextureBySmrsName);
  type.method("SetMaterialTextureWithDecal", &Self::SetMaterialTextureWithDecal);

  // Template-set state that copies must carry.
  type.field("_owner", &Self::_owner);
  // Registered as a field, so it is reached directly, while the `LocalTransform` property goes
  // through its getter. A new member that a template sets and its copies need belongs in this
  // group.
  type.field("m_LocalTransform", &Self::m_LocalTransform);
  type.field("m_FxSuffix", &Self::m_FxSuffix);
}
