#pragma once
// Engine settings: values with defaults that the client reads and the scripts may change.
#include <cstdint>

#include "reflect/object.h"

class EngineSetting {
 public:
  static inline int32_t eDefaultFPS = 30;  ///< the frame-rate limiter's target, capped at 60
  static inline bool EnableFPSLimit = false;
  /// When on, an effect object not marked important plays only while fewer than
  /// s_MaxUnimportantEffectCount unimportant effects are counted.
  static inline bool EnableFxEffectSkip = true;
  static inline int32_t s_MaxUnimportantEffectCount = 200;
  static inline float s_SoundMaxDistance = 4.0f;
  static inline float s_WorldSoundMaxDistance = 10.0f;
  static inline bool EnableSendReport = true;
  static inline bool SafeWWWEnabled = true;  ///< the log upload waits one more frame after its request
  static inline bool SafeBundleLoadEnabled = false;
  static inline bool AntialiasingEnabled = false;
  static inline bool EnableShowSysInfo = false;

  /// Destroys the object now, not at the end of the frame; `allowDestroyAssets` is accepted for
  /// assets, which are objects like any other here.
  static void DestroyObject(const reflect::Ref<reflect::Object>& object, bool allowDestroyAssets);
};
