#pragma once
// A video played outside the engine by the device's video plug-in, and a listener the scripts may
// hand to a native player view to learn on the main thread when it closes.
#include <string>

#include "reflect/delegate.h"
#include "reflect/object.h"

class CAndroidVideoPlayer {
 public:
  static inline const std::string PLUGIN_CLASS = "com.corvane.tools.VideoPlayer";
  /// A failing call goes on to the caller.
  static void PlayVideo_Android(const std::string& path);
  static void StopVideo_Android();
};

/// The iOS edition has no video plug-in.
class CIOSVideoPlayer {
 public:
  static void PlayVideo_IOS(const std::string&) {}
  static void StopVideo_IOS() {}
};

class CVideoPlayer {
 public:
  static void PlayVideo(const std::string& path);
  static void StopVideo();
};

/// Stands for the native interface "com.belkor.common.youtube.OnClosedListener": the native side
/// calls onClosed on its own thread, and the action runs on the main thread at the next frame.
class OnClosedListener : public reflect::Object {
 public:
  static inline const std::string INTERFACE = "com.belkor.common.youtube.OnClosedListener";

  OnClosedListener() = default;
  explicit OnClosedListener(reflect::Delegate<void()> action) : action_(std::move(action)) {}

  /// Any thread.
  void onClosed();

 private:
  reflect::Delegate<void()> action_;
};
