/*
 * Runs the opening video as a step and reports its begin and end to analytics. The stored
 * preference is the gate: Intro reads it when the step runs and writes it after a successful end
 * or a skip. While the video plays, the finish action and the skip button write to one shared
 * record, which the step polls once a frame, so the clean-up sits in one place after the loop. The
 * container, the skip label and the button may each be null.
 */
#include "launch/loading/china_intro_manager.h"

#include <cmath>

#include "engine/render/screen.h"
#include "engine/storage/preferences.h"
#include "engine/time/time.h"
#include "host/analytics/event_post_manager.h"
#include "host/timing/client_version.h"
#include "platform/video/full_screen_video_controller.h"
#include "reflect/builder.h"

namespace {

void post_play_video(const std::string& file, const std::string& action, const std::string& time,
                     const std::string* skipped) {
  auto& body = EventPostManager::Inst().GetCacheDict();
  body["path"] = reflect::Value(file);
  body["type"] = reflect::Value(std::string("OpenScene"));
  body["action"] = reflect::Value(action);
  body["time"] = reflect::Value(time);
  // Null for the Begin report, which therefore sets no skip value here.
  if (skipped) body["skipVideo"] = reflect::Value(*skipped);
  EventPostManager::Inst().RequestWriteClientPlayerEventForHosk("client_app_play_video", body);
}

}  // namespace

ChinaIntroManager& ChinaIntroManager::Instance() {
  // This reference keeps the object alive for good, so the temporary one that the reflected
  // "Instance" property hands out never frees it.
  static const reflect::Ref<ChinaIntroManager> _instance = reflect::make<ChinaIntroManager>();
  return *_instance;
}

bool ChinaIntroManager::NeedPlayIntro() const { return GetLastPlayIntroVersion().empty(); }

std::string ChinaIntroManager::GetLastPlayIntroVersion() const {
  return engine::Preferences::current().get_string(KEY_LAST_PLAY_INTRO_VERSION);
}

// Storing an empty version counts as storing none: NeedPlayIntro is true again.
void ChinaIntroManager::SetLastPlayIntroVersion(const std::string& version) {
  engine::Preferences::current().set_string(KEY_LAST_PLAY_INTRO_VERSION, version);
}

reflect::Ref<engine::StepHandle> ChinaIntroManager::ShowIntro(
    const reflect::Ref<engine::SceneObject>& containerGo, const reflect::Ref<engine::RawImage>& rawImage,
    const std::string& path, int32_t width, int32_t height, const reflect::Ref<engine::Text>& txtSkip,
    const reflect::Ref<engine::Button>& btnSkip) {
  return Intro(containerGo, rawImage, path, width, height, txtSkip, btnSkip).unstarted();
}

// The arguments are taken by value because the step goes on after ShowIntro has returned, when
// references to the caller's objects could dangle.
engine::Step ChinaIntroManager::Intro(reflect::Ref<engine::SceneObject> containerGo,
                                      reflect::Ref<engine::RawImage> rawImage, std::string path,
                                      int32_t width, int32_t height, reflect::Ref<engine::Text> txtSkip,
                                      reflect::Ref<engine::Button> btnSkip) {
  if (!NeedPlayIntro()) co_return;
  // Shared with the button's listener and the finish action, which may outlive the step.
  struct Playback {
    bool playing = true, success = false, skipped = false;
  };
  const auto state = std::make_shared<Playback>();
  if (txtSkip) txtSkip->object()->SetActive(false);
  if (btnSkip) {
    // Listeners of an earlier showing must go first: with two on the button, one tap would show
    // the label and skip at once.
    btnSkip->onClick()->RemoveAllListeners();
    btnSkip->onClick()->AddListener(engine::ButtonClickedEvent::Listener::from([txtSkip, state] {
      // Without a label a tap does nothing, so the video then runs to its end.
      if (!txtSkip || !txtSkip->object()) return;
      // The label's own visibility tells the first tap from the second, which is why it is hidden
      // before the listener is added.
      if (!txtSkip->object()->activeSelf()) {
        txtSkip->object()->SetActive(true);
      } else {
        txtSkip->object()->SetActive(false);
        state->skipped = true;
      }
    }));
  }
  engine::Screen::set_sleepTimeout(-1);
  if (containerGo) containerGo->SetActive(true);
  // "video/intro.mp4" is reported as "intro.mp4"; a path without a slash is reported whole.
  const size_t slash = path.rfind('/');
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const float start = engine::Time::current().time();
  post_play_video(file, "Begin", "0", nullptr);
  const auto video = FullScreenVideoController::get_Instance();
  if (video) {
    video->Initialize(rawImage, path, width, height, reflect::Delegate<void()>::from([] {}),
                      reflect::Delegate<void(bool)>::from([state](bool success) {
                        state->playing = false;
                        state->success = success;
                      }),
                      "OpenScene");
    video->Play();
  } else {
    state->playing = false;  // no player in the scene: as a failed video
  }
  while (state->playing && !state->skipped) co_await engine::NextFrame{};
  // A skip leaves the loop while the video still runs, so it is ended here on both ways out. A
  // finish action that comes later still writes to valid memory, since it shares ownership of the
  // record.
  if (video) video->DestroyVideo();
  if (containerGo) containerGo->SetActive(false);
  // With no player in the scene both flags stay false, so nothing is stored.
  if (state->success || state->skipped) SetLastPlayIntroVersion(VUSK::Engine::CClientVersion::VersionInfo());
  const double seconds = static_cast<double>(engine::Time::current().time()) - static_cast<double>(start);
  const std::string skipped = state->skipped ? "True" : "False";
  // Whole seconds, rounded up: 12.2 seconds are reported as "13".
  post_play_video(file, "End", std::to_string(static_cast<int64_t>(std::ceil(seconds))), &skipped);
}

VUSK_CLASS(ChinaIntroManager, reflect::Object) {
  type.static_field("KEY_LAST_PLAY_INTRO_VERSION", &Self::KEY_LAST_PLAY_INTRO_VERSION);
  type.static_property(
      "Instance", +[] { return reflect::Ref<ChinaIntroManager>(&ChinaIntroManager::Instance()); });
  type.method("NeedPlayIntro", &Self::NeedPlayIntro);
  type.method("GetLastPlayIntroVersion", &Self::GetLastPlayIntroVersion);
  type.method("SetLastPlayIntroVersion", &Self::SetLastPlayIntroVersion);
  type.method("ShowIntro", &Self::ShowIntro);
}
