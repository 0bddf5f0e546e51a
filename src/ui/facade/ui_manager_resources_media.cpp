// The script resource API's loads of sound and video.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/video/video_clip.h"
#include "ui/facade/ui_manager_resource_kinds.h"

namespace VUSK::UI {

void UIManagerResources::describe_media_kinds(reflect::TypeBuilder<UIManager>& type) {
  resource_kinds::describe<engine::AudioClip>(type, "AudioClip");
  resource_kinds::describe<engine::AudioMixer>(type, "AudioMixer");
  resource_kinds::describe<engine::VideoClip>(type, "VideoClip");
}

}  // namespace VUSK::UI
