#pragma once
// The intro video is offered once per device: a stored preference records the client version of
// the run that finished or skipped it, and any value there means it was seen.
#include <string>

#include "engine/canvas/image.h"
#include "engine/canvas/selectable.h"
#include "engine/scene/scene_object.h"
#include "engine/step/step.h"
#include "engine/text/text.h"
#include "reflect/object.h"

class ChinaIntroManager : public reflect::Object {
 public:
  static inline const std::string KEY_LAST_PLAY_INTRO_VERSION = "KEY_LAST_PLAY_INTRO_VERSION";

  /// Made at first use.
  static ChinaIntroManager& Instance();

  /// True while nothing is stored; the stored version is never compared with the running one.
  bool NeedPlayIntro() const;
  std::string GetLastPlayIntroVersion() const;
  void SetLastPlayIntroVersion(const std::string& version);

  /// The intro on the video screen `containerGo`, for the caller to run: nothing when it was seen;
  /// else the video plays full screen into `rawImage` through a `width` x `height` render texture
  /// until its end, an error, or two taps on `btnSkip` (the first shows `txtSkip`). Its end or a
  /// skip stores the client version; an error stores nothing, so the intro comes again next start.
  reflect::Ref<engine::StepHandle> ShowIntro(const reflect::Ref<engine::SceneObject>& containerGo,
                                             const reflect::Ref<engine::RawImage>& rawImage,
                                             const std::string& path, int32_t width, int32_t height,
                                             const reflect::Ref<engine::Text>& txtSkip,
                                             const reflect::Ref<engine::Button>& btnSkip);

 private:
  engine::Step Intro(reflect::Ref<engine::SceneObject> containerGo, reflect::Ref<engine::RawImage> rawImage,
                     std::string path, int32_t width, int32_t height, reflect::Ref<engine::Text> txtSkip,
                     reflect::Ref<engine::Button> btnSkip);
};
