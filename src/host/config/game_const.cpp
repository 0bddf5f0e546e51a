/*
 * Registers four groups of constants for lookup by name; the values themselves are set in the
 * header, and the fields are const there.
 */
#include "host/config/game_const.h"

#include "reflect/builder.h"

VUSK_CLASS(GameConst, void) {
  type.static_field("ANDROID_ABB_COPY_FILES_SIZE", &Self::ANDROID_ABB_COPY_FILES_SIZE);
  type.static_field("ANDROID_FIRST_LAUNCH_COPY_FILES_SIZE", &Self::ANDROID_FIRST_LAUNCH_COPY_FILES_SIZE);
  type.static_field("MINIMUM_SPACE_REQUIRED", &Self::MINIMUM_SPACE_REQUIRED);
}

VUSK_CLASS(VUSK::Game::Constants, void) {
  type.static_field("MaxVoiceRecordDuration", &Self::MaxVoiceRecordDuration);
}

VUSK_CLASS(Setting, void) {
  type.static_field("eScreenStdWidth", &Self::eScreenStdWidth);
  type.static_field("eScreenStdHeight", &Self::eScreenStdHeight);
  type.static_field("TopAnchor", &Self::TopAnchor);
  type.static_field("ChildBoxCollider", &Self::ChildBoxCollider);
  // The queue numbers rise in the order listed, from 1000 to 4000, with alpha test at 2450 between
  // geometry at 2000 and transparent at 3000.
  type.static_field("RenderQueue_Background", &Self::RenderQueue_Background);
  type.static_field("RenderQueue_Geometry", &Self::RenderQueue_Geometry);
  type.static_field("RenderQueue_AlphaTest", &Self::RenderQueue_AlphaTest);
  type.static_field("RenderQueue_Transparent", &Self::RenderQueue_Transparent);
  type.static_field("RenderQueue_Overlay", &Self::RenderQueue_Overlay);
}

VUSK_CLASS(SceneTag, void) {
  // The one tag here whose text differs from its field name: it holds "Untagged", while IgnoreObj,
  // for example, holds "IgnoreObj".
  type.static_field("UnTag", &Self::UnTag);
  type.static_field("IgnoreObj", &Self::IgnoreObj);
  type.static_field("More_Important", &Self::More_Important);
  type.static_field("Most_Important", &Self::Most_Important);
  type.static_field("KeyScene", &Self::KeyScene);
}
