// The script resource API's loads of animation, sound, video, physics and font assets.
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/physics/physic_material.h"
#include "engine/text/font.h"
#include "engine/video/video_clip.h"
#include "ui/facade/ui_manager_resource_kinds.h"

namespace VUSK::UI {

void UIManagerResources::describe_media_kinds(reflect::TypeBuilder<UIManager>& type) {
  resource_kinds::describe<engine::AnimationClip>(type, "AnimationClip");
  resource_kinds::describe<engine::RuntimeAnimatorController>(type, "RuntimeAnimatorController");
  resource_kinds::describe<engine::AudioClip>(type, "AudioClip");
  resource_kinds::describe<engine::AudioMixer>(type, "AudioMixer");
  resource_kinds::describe<engine::VideoClip>(type, "VideoClip");
  resource_kinds::describe<engine::PhysicMaterial>(type, "PhysicMaterial");
  resource_kinds::describe<engine::Font>(type, "Font");
}

}  // namespace VUSK::UI
