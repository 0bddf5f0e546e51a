#pragma once
// An animated GIF on a raw image: the file comes as a text asset through the resource manager, is
// decoded into one texture a frame and played with each frame's own delay and the file's loop count.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/canvas/image.h"
#include "engine/canvas/layout_fitters.h"
#include "engine/gif/gif_decoder.h"
#include "engine/scene/component.h"
#include "engine/step/step.h"
#include "engine/step/step_handle.h"
#include "host/coroutine/coroutine_starter.h"
#include "reflect/value.h"

namespace VUSK::UI {

class GlimoImage final : public engine::Component {
 public:
  enum class State : int32_t { None = 0, Loading = 1, Ready = 2, Playing = 3, Pause = 4 };
  struct GifTexture {
    using IsReflectedValue = void;
    reflect::Ref<engine::Texture2D> m_texture2d;
    float m_delaySec = 0;
  };

  static inline const std::string GLIMO_IMAGE_OWNER_NAME = "GlimoImage";

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// Starts the loading step on this component. The frames of an earlier load stay until the new
  /// file has arrived; a failed load leaves the player in None, ready for the next one.
  void SetGifFromUrl(const std::string& url, bool autoPlay);
  void Play();
  void Stop();
  void Pause();
  void Resume();
  /// Releases every frame texture and returns to None, also during a load, whose frames are then
  /// released on arrival.
  void Clear();

  /// The loading step of SetGifFromUrl, unstarted: the text asset, then the decoder.
  reflect::Ref<engine::StepHandle> SetGifFromUrlCoroutine(const std::string& url, bool autoPlay);
  /// The older loading step by web request, unstarted: a web address as it is, any other url inside
  /// the packaged folder. Nothing in the client starts it; it reports to no callback.
  reflect::Ref<engine::StepHandle> SetGifFromWebCoroutine(const std::string& url, bool autoPlay);

  State nowState() const { return nowState_; }
  int32_t loopCount() const { return loopCount_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  /// Nil or a `LoadCompletedHandler`, copied in and out.
  reflect::Value get_notifyCallback() const;
  void set_notifyCallback(const reflect::Value& handler);

  reflect::Ref<engine::RawImage> m_rawImage;
  reflect::Ref<engine::AspectRatioFitter> m_imgAspectCtrl;
  engine::FilterMode m_filterMode = engine::FilterMode::Bilinear;
  engine::TextureWrapMode m_wrapMode = engine::TextureWrapMode::Clamp;
  bool m_loadOnStart = false;
  std::string m_loadOnStartUrl;
  bool m_rotateOnLoading = false;
  bool m_outputDebugLog = false;
  std::vector<GifTexture> m_gifTextureList;
  float m_delayTime = 0;
  int32_t m_gifTextureIndex = 0;
  int32_t m_nowLoopCount = 0;
  reflect::Ref<engine::Texture> m_DefaultTexture;
  std::optional<LoadCompletedHandler> notifyCallback;

 private:
  engine::Step LoadFromResources(std::string url, bool autoPlay);
  engine::Step LoadFromWeb(std::string url, bool autoPlay);
  /// Decodes and applies the bytes of a load that arrived; `ticket` tells a superseded load.
  engine::Step Apply(base::Bytes bytes, std::string url, bool autoPlay, uint64_t ticket, bool notify);
  void ClearTextures();
  void Show(int32_t index);
  /// Whether a later load or a Clear has come since the load with this ticket began.
  bool Superseded(uint64_t ticket) const { return ticket != ticket_; }
  /// Starts a load: the checks of both loading steps; none when refused.
  std::optional<uint64_t> BeginLoad(const std::string& url);

  /// Returns a load that ends unfinished (its step stopped with the object) to None.
  struct LoadGuard;

  State nowState_ = State::None;
  int32_t loopCount_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  uint64_t ticket_ = 0;
};

}  // namespace VUSK::UI
