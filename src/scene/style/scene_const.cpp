/*
 * Defines the look-ups between folder names and node kinds, and exposes the launcher's owner name
 * to reflection.
 */
#include "scene/style/scene_const.h"

#include "reflect/builder.h"

const std::map<std::string, EnumSceneResType> SceneConst::path2Type = {
    {"Model", EnumSceneResType::Model},
    {"FX", EnumSceneResType::FX},
    {"Animation", EnumSceneResType::Animation},
};

// Not the inverse of path2Type: FXWithAnimation leads to "Animation", but that folder name leads
// back to plain Animation.
const std::map<EnumSceneResType, std::string> SceneConst::Type2Path = {
    {EnumSceneResType::Model, "Model"},
    {EnumSceneResType::FX, "FX"},
    {EnumSceneResType::Animation, "Animation"},
    {EnumSceneResType::FXWithAnimation, "Animation"},
};

VUSK_CLASS(SceneConst, void) {
  type.static_property(
      "SCENE_LAUNCHER_OWNER_NAME", +[] { return Self::SCENE_LAUNCHER_OWNER_NAME; });
}
