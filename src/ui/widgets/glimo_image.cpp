/*
 * Plays an animated image through a small state machine: a load leads from None through Loading to
 * Ready, and Play, Pause, Resume and Stop move between Ready, Playing and Pause. Both loading
 * steps pass BeginLoad, wait for their bytes and end in Apply, which decodes them, fills the frame
 * list and may start playback. Update then turns the frames by comparing the clock with
 * m_delayTime. The steps are coroutines that a Clear or a later load can overtake, so each carries
 * a ticket and changes the state only while Superseded finds that ticket current.
 */
#include "ui/widgets/glimo_image.h"

#include <memory>
#include <utility>

#include "engine/assets/text_asset.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/step/step_handle.h"
#include "engine/time/time.h"
#include "engine/web/web_request.h"
#include "host/logging/d.h"
#include "host/utilities/extensions.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"
#include "resource/resource_manager.h"

namespace VUSK::UI {

using RoviraDezeri::Engine::ResourceManager;

namespace {

// The enum's value is the index, so the names must keep the order of State, and a new state needs
// its name here too.
const char* state_name(GlimoImage::State state) {
  static const char* const kNames[] = {"None", "Loading", "Ready", "Playing", "Pause"};
  return kNames[static_cast<int32_t>(state)];
}

}  // namespace

void GlimoImage::Awake() {
  // The raw image the start will settle on, so that clearing gives back its own texture.
  const auto image = m_rawImage ? m_rawImage : object()->GetComponent<engine::RawImage>();
  if (image) m_DefaultTexture = image->texture();
}

void GlimoImage::Start() {
  if (!m_rawImage) m_rawImage = object()->GetComponent<engine::RawImage>();
  // Hidden until there are frames to show; Apply and Play enable it again. A list that is already
  // filled leaves the image as it is.
  if (m_rawImage && m_gifTextureList.empty()) m_rawImage->set_enabled(false);
  if (m_loadOnStart) SetGifFromUrl(m_loadOnStartUrl, true);
}

void GlimoImage::OnDestroy() {
  ClearTextures();
  // A load still on its way now finds its ticket out of date, so it stores no frames and leaves
  // the state alone.
  ++ticket_;
  nowState_ = State::None;
}

reflect::Value GlimoImage::get_notifyCallback() const {
  if (!notifyCallback) return {};
  return reflect::Value(
      std::make_shared<reflect::Boxed>(reflect::type_of<LoadCompletedHandler>(), &*notifyCallback));
}

void GlimoImage::set_notifyCallback(const reflect::Value& handler) {
  // The exact type is settled by comparing descriptor addresses first, because the static_cast
  // below checks nothing itself.
  if (handler.kind() == reflect::Value::Kind::Boxed &&
      &handler.as_boxed()->type() == &reflect::type_of<LoadCompletedHandler>()) {
    notifyCallback = *static_cast<const LoadCompletedHandler*>(handler.as_boxed()->data());
    return;
  }
  // Nil is the way to remove the handler; any other value that is not a LoadCompletedHandler is an
  // argument failure.
  if (!handler.is_nil())
    base::fail(base::FailureKind::Argument, "notifyCallback takes a LoadCompletedHandler");
  notifyCallback.reset();
}

// ---- loading ----

struct GlimoImage::LoadGuard {
  // A plain reference, so the player has to outlive the step that holds the guard.
  GlimoImage& self;
  uint64_t ticket;
  // Runs on every way out of a loading step, also when the coroutine is destroyed while it waits.
  // After a successful load the state is no longer Loading, so nothing happens; a superseded load
  // leaves the state to whoever came later.
  ~LoadGuard() {
    if (!self.Superseded(ticket) && self.nowState_ == State::Loading) self.nowState_ = State::None;
  }
};

void GlimoImage::SetGifFromUrl(const std::string& url, bool autoPlay) {
  StartCoroutine(LoadFromResources(url, autoPlay));
}

std::optional<uint64_t> GlimoImage::BeginLoad(const std::string& url) {
  if (url.empty()) {
    D::LogError(reflect::Value("URL is nothing."));
    return std::nullopt;
  }
  // Only a running load refuses a new one. From Ready, Playing or Pause it is accepted, and as the
  // state leaves Playing, the old animation stands still on its current frame until Apply clears
  // it.
  if (nowState_ == State::Loading) {
    D::LogWarning(reflect::Value("Already loading."));
    return std::nullopt;
  }
  nowState_ = State::Loading;
  // If ticket_ was 4, this load holds 5; a Clear during it raises ticket_ to 6, and Superseded(5)
  // becomes true.
  return ++ticket_;
}

reflect::Ref<engine::StepHandle> GlimoImage::SetGifFromUrlCoroutine(const std::string& url, bool autoPlay) {
  // Nothing is checked here: BeginLoad sits in the step's body, so an empty url or a load already
  // running is found when the step runs, not when the handle is made.
  return LoadFromResources(url, autoPlay).unstarted();
}

reflect::Ref<engine::StepHandle> GlimoImage::SetGifFromWebCoroutine(const std::string& url, bool autoPlay) {
  return LoadFromWeb(url, autoPlay).unstarted();
}

// The url is taken by value because the coroutine goes on after the caller's string may be gone.
engine::Step GlimoImage::LoadFromResources(std::string url, bool autoPlay) {
  const std::optional<uint64_t> ticket = BeginLoad(url);
  if (!ticket) co_return;
  const LoadGuard guard{*this, *ticket};
  // Shared with the request's handlers, which may outlive this step. The reference is given back
  // as soon as the bytes are copied: the frames are all the player keeps.
  struct Arrival {
    bool done = false;
    // Set only when an asset came. The step therefore reads done with no bytes as a failure, which
    // covers both a rejected promise and a null asset.
    std::optional<base::Bytes> bytes;
  };
  const auto arrival = std::make_shared<Arrival>();
  ResourceManager::Instance()
      .GetAsset<engine::TextAsset>(url, GLIMO_IMAGE_OWNER_NAME)
      ->OnPromiseEvent(
          [arrival, url](const reflect::Ref<engine::TextAsset>& asset) {
            if (asset) arrival->bytes = asset->bytes;
            arrival->done = true;
            ResourceManager::Instance().DestroyOrCancelAsset(url, GLIMO_IMAGE_OWNER_NAME);
          },
          [arrival, url](PromiseFailure failure) {
            ResourceManager::LogException(failure);
            arrival->done = true;
            // A cancelled get has been given back by whoever cancelled it.
            if (!RoviraDezeri::Engine::IsResourceCancel(failure))
              ResourceManager::Instance().DestroyOrCancelAsset(url, GLIMO_IMAGE_OWNER_NAME);
          });
  while (!arrival->done) co_await engine::NextFrame{};
  if (!arrival->bytes) {
    D::LogError(reflect::Value("File load error.\n" + url));
    if (!Superseded(*ticket)) nowState_ = State::None;
    co_return;
  }
  // The url can be moved away here because the request's handlers captured copies of their own.
  co_await Apply(std::move(*arrival->bytes), std::move(url), autoPlay, *ticket, true);
}

engine::Step GlimoImage::LoadFromWeb(std::string url, bool autoPlay) {
  const std::optional<uint64_t> ticket = BeginLoad(url);
  if (!ticket) co_return;
  const LoadGuard guard{*this, *ticket};
  // Only these two lower-case prefixes count as a web address; "anim/a.gif", for example, is
  // looked up as the streaming assets path followed by "/anim/a.gif".
  const bool web = url.starts_with("http://") || url.starts_with("https://");
  const std::string address = web ? url : Utilities::GetStreamingAssetsPath() + "/" + url;
  // Disposed also when the step is stopped while the request runs.
  struct Disposing {
    reflect::Ref<engine::WebRequest> request;
    ~Disposing() { request->Dispose(); }
  } held{engine::WebRequest::Get(Extensions::MakeTimestampURL(address).value_or(address))};
  engine::WebRequest& request = *held.request;
  request.SendWebRequest();
  const engine::WaitUntil done = request.wait();
  co_await done;
  if (request.error) {
    D::LogError(reflect::Value("File load error.\n" + *request.error));
    if (!Superseded(*ticket)) nowState_ = State::None;
    co_return;
  }
  // The request stays held until this step ends, so it is disposed only after Apply has finished.
  base::Bytes bytes = request.data();
  co_await Apply(std::move(bytes), std::move(url), autoPlay, *ticket, false);
}

engine::Step GlimoImage::Apply(base::Bytes bytes, std::string url, bool autoPlay, uint64_t ticket,
                               bool notify) {
  // Cleared, or loaded anew, while the file came: what is shown now belongs to the later call.
  if (Superseded(ticket)) co_return;
  // The old frames go before decoding starts. Until the new ones are in place the image shows the
  // default texture, and a failed decode leaves the list empty.
  ClearTextures();

  engine::GifImage image;
  engine::GifOptions options;
  options.filterMode = m_filterMode;
  options.wrapMode = m_wrapMode;
  options.debugLog = m_outputDebugLog;
  // The callback writes through a reference to image, which lives in this step's frame and so
  // stays valid across the wait.
  co_await engine::DecodeGif(std::move(bytes), options,
                             [&image](engine::GifImage decoded) { image = std::move(decoded); });
  if (!notify) D::LogWarning(reflect::Value(std::string(state_name(nowState_))));
  // No frames means the decode failed. The error is logged for a superseded load as well, but only
  // a current one may reset the state.
  if (image.frames.empty()) {
    D::LogError(reflect::Value("Gif texture get error."));
    if (!Superseded(ticket)) nowState_ = State::None;
    co_return;
  }
  // Checked a second time because the player may have been cleared while the decoder ran. The
  // textures need one owner that destroys them: this branch, or ClearTextures once they are in the
  // list.
  if (Superseded(ticket)) {
    // Released on arrival; the player stays as the Clear or the later load left it.
    for (auto& frame : image.frames) frame.texture->destroy();
  } else {
    if (m_rawImage) m_rawImage->set_enabled(true);
    m_gifTextureList.clear();
    m_gifTextureList.reserve(image.frames.size());
    for (auto& frame : image.frames) m_gifTextureList.push_back({std::move(frame.texture), frame.delaySec});
    loopCount_ = image.loopCount;
    width_ = image.width;
    height_ = image.height;
    // The casts keep the fraction: 320 by 240 gives about 1.33, where integer division would give
    // 1.
    if (m_imgAspectCtrl)
      m_imgAspectCtrl->set_aspectRatio(static_cast<float>(width_) / static_cast<float>(height_));
    // Undoes the turning that Update applied during the load. It sets the identity rotation, not
    // the one the object had before.
    if (m_rotateOnLoading) transform().set_local_rotation(glm::quat(1, 0, 0, 0));
    // Has to come before Play, which refuses every state but Ready.
    nowState_ = State::Ready;
    if (autoPlay) Play();
  }
  if (notify && notifyCallback && notifyCallback->OnLoadCompleted) {
    // False when the load was superseded during decoding. It stays true when Play refused for want
    // of a raw image, since the state is then still Ready.
    const bool ok = !Superseded(ticket) && (nowState_ == State::Ready || nowState_ == State::Playing);
    notifyCallback->OnLoadCompleted(url, ok);
  }
}

// ---- playing ----

void GlimoImage::Play() {
  if (nowState_ != State::Ready) {
    D::LogWarning(reflect::Value("State is not READY."));
    return;
  }
  if (!m_rawImage || m_gifTextureList.empty()) {
    D::LogError(reflect::Value("Raw Image or GIF Texture is nothing."));
    return;
  }
  nowState_ = State::Playing;
  m_rawImage->set_enabled(true);
  // Each Play starts afresh at frame 0 with no loops counted, also after a Stop in the middle;
  // only Resume carries on from the current frame.
  m_nowLoopCount = 0;
  Show(0);
}

void GlimoImage::Stop() {
  if (nowState_ != State::Playing && nowState_ != State::Pause) {
    D::LogWarning(reflect::Value("State is not Playing and Pause."));
    return;
  }
  // The frames and the texture on screen are kept, so Play can start again without another load.
  nowState_ = State::Ready;
}

void GlimoImage::Pause() {
  if (nowState_ != State::Playing) {
    D::LogWarning(reflect::Value("State is not Playing."));
    return;
  }
  nowState_ = State::Pause;
}

void GlimoImage::Resume() {
  if (nowState_ != State::Pause) {
    D::LogWarning(reflect::Value("State is not Pause."));
    return;
  }
  // m_delayTime still holds the moment set by the last Show, so if the clock has passed it during
  // the pause, the next Update moves on at once.
  nowState_ = State::Playing;
}

void GlimoImage::Clear() {
  ClearTextures();
  ++ticket_;
  nowState_ = State::None;
}

void GlimoImage::Update() {
  const auto& time = engine::Time::current();
  if (nowState_ == State::Playing && m_rawImage && !m_gifTextureList.empty()) {
    // At most one frame is turned in an update, so a long hitch delays the animation and skips no
    // frames.
    if (m_delayTime > time.time()) return;
    int32_t next = m_gifTextureIndex + 1;
    if (next >= static_cast<int32_t>(m_gifTextureList.size())) {
      next = 0;
      // With 3 frames and loopCount_ 2, the first wrap from index 2 counts 1 and shows frame 0;
      // the second counts 2 and stops. A count of 0 or less loops without end.
      if (loopCount_ > 0 && ++m_nowLoopCount >= loopCount_) {
        m_gifTextureIndex = next;
        Stop();  // the last frame stays on screen
        return;
      }
    }
    Show(next);
  } else if (nowState_ == State::Loading && m_rotateOnLoading) {
    // Scaled by the frame time so that the speed does not depend on the frame rate: 0.5 s turns it
    // by 15.
    transform().Rotate({0, 0, 30.f * time.delta_time()});
  }
}

// Needs a raw image and an index inside the list; Play and Update check both before they call it.
void GlimoImage::Show(int32_t index) {
  m_gifTextureIndex = index;
  const GifTexture& frame = m_gifTextureList[static_cast<size_t>(index)];
  m_rawImage->set_texture(frame.m_texture2d);
  // A frame shown at 10.0 with a delay of 0.1 is due at 10.1. A delay of 0 is due at the very next
  // Update.
  m_delayTime = engine::Time::current().time() + frame.m_delaySec;
}

void GlimoImage::ClearTextures() {
  // The image gets its default texture back first, so that it does not point at a texture
  // destroyed below.
  if (m_rawImage) m_rawImage->set_texture(m_DefaultTexture);
  for (GifTexture& frame : m_gifTextureList) {
    if (frame.m_texture2d) frame.m_texture2d->destroy();
    frame.m_texture2d = {};
  }
  m_gifTextureList.clear();
  // clear() alone keeps the capacity; this asks for the memory to be given back too.
  m_gifTextureList.shrink_to_fit();
}

}  // namespace VUSK::UI

VUSK_ENUM(VUSK::UI::GlimoImage::State) {
  using S = VUSK::UI::GlimoImage::State;
  type.value("None", S::None);
  type.value("Loading", S::Loading);
  type.value("Ready", S::Ready);
  type.value("Playing", S::Playing);
  type.value("Pause", S::Pause);
}

VUSK_CLASS(VUSK::UI::GlimoImage::GifTexture, void) {
  type.field("m_texture2d", &Self::m_texture2d);
  type.field("m_delaySec", &Self::m_delaySec);
}

VUSK_CLASS(VUSK::UI::GlimoImage, engine::Component) {
  type.static_field("GLIMO_IMAGE_OWNER_NAME", &Self::GLIMO_IMAGE_OWNER_NAME);
  type.field("m_rawImage", &Self::m_rawImage);
  type.field("m_imgAspectCtrl", &Self::m_imgAspectCtrl);
  type.field("m_filterMode", &Self::m_filterMode);
  type.field("m_wrapMode", &Self::m_wrapMode);
  type.field("m_loadOnStart", &Self::m_loadOnStart);
  type.field("m_loadOnStartUrl", &Self::m_loadOnStartUrl);
  type.field("m_rotateOnLoading", &Self::m_rotateOnLoading);
  type.field("m_outputDebugLog", &Self::m_outputDebugLog);
  type.field("m_gifTextureList", &Self::m_gifTextureList);
  type.field("m_delayTime", &Self::m_delayTime);
  type.field("m_gifTextureIndex", &Self::m_gifTextureIndex);
  type.field("m_nowLoopCount", &Self::m_nowLoopCount);
  type.field("m_DefaultTexture", &Self::m_DefaultTexture);
  type.property("notifyCallback", &Self::get_notifyCallback, &Self::set_notifyCallback);
  // Registered with a getter only, like the three properties after it, so reflection can read
  // these values but not set them.
  type.property("nowState", &Self::nowState);
  type.property("loopCount", &Self::loopCount);
  type.property("width", &Self::width);
  type.property("height", &Self::height);
  type.method("SetGifFromUrl", &Self::SetGifFromUrl);
  type.method("Play", &Self::Play);
  type.method("Stop", &Self::Stop);
  type.method("Pause", &Self::Pause);
  type.method("Resume", &Self::Resume);
  type.method("Clear", &Self::Clear);
  type.method("SetGifFromUrlCoroutine", &Self::SetGifFromUrlCoroutine);
  type.method("SetGifFromWebCoroutine", &Self::SetGifFromWebCoroutine);
}
