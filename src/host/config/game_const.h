#pragma once
// Names and numbers of the client's vocabulary: screen, render queues, tags and limits.
#include <cstdint>
#include <string>

/// Limits of the launch's file copies and free-space checks.
class GameConst {
 public:
  static inline const int32_t ANDROID_ABB_COPY_FILES_SIZE = 200;
  static inline const int32_t ANDROID_FIRST_LAUNCH_COPY_FILES_SIZE = 100;
  static inline const int32_t MINIMUM_SPACE_REQUIRED = 200;
};

namespace VUSK::Game {
class Constants {
 public:
  static inline const int32_t MaxVoiceRecordDuration = 30;  ///< seconds
};
}  // namespace VUSK::Game

class Setting {
 public:
  static inline const int32_t eScreenStdWidth = 1920;  ///< the reference screen
  static inline const int32_t eScreenStdHeight = 1080;
  static inline const std::string TopAnchor = "TopAnchor";
  static inline const std::string ChildBoxCollider = "ChildBoxCollider";
  static inline const int32_t RenderQueue_Background = 1000;
  static inline const int32_t RenderQueue_Geometry = 2000;
  static inline const int32_t RenderQueue_AlphaTest = 2450;
  static inline const int32_t RenderQueue_Transparent = 3000;
  static inline const int32_t RenderQueue_Overlay = 4000;
};

/// Object tags.
class SceneTag {
 public:
  static inline const std::string UnTag = "Untagged";
  static inline const std::string IgnoreObj = "IgnoreObj";
  static inline const std::string More_Important = "More_Important";
  static inline const std::string Most_Important = "Most_Important";
  static inline const std::string KeyScene = "KeyScene";
};
