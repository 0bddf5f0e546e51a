// The hold-to-talk overlay with injected touches: a slide out cancels, a slide back in finishes
// and uploads, a close for another channel cancels, a lost press finishes, and a failed recording
// closes the overlay.
#include "platform/voice/recording_wnd.h"
#include "../ui/voice_fixture.h"
#include "engine/canvas/image.h"
#include "platform/voice/recording_info_mgr.h"

namespace {

using VUSK::UI::CRecordingInfoMgr;
using VUSK::UI::CRecordingWnd;

struct Recording : voice_test::VoiceRoads {
  reflect::Ref<engine::SceneObject> screen;
  reflect::Ref<CRecordingWnd> wnd;
  reflect::Ref<engine::SceneObject> root, recordIcon, cancelIcon;
  reflect::Ref<VUSK::UI::KAGUSpriteAnimation> anim;

  Recording() {
    screen = tappable_screen();
    // The area: 200 x 200 at the centre of the screen; the overlay's root is a child of it.
    auto area = widget("Area", screen, {200, 200});
    area->AddComponent<engine::Image>();
    root = widget("Root", area, {200, 200});
    recordIcon = widget("RecordIcon", root, {50, 50});
    recordIcon->AddComponent<engine::Image>()->set_raycastTarget(false);
    anim = recordIcon->AddComponent<VUSK::UI::KAGUSpriteAnimation>();
    cancelIcon = widget("CancelIcon", root, {50, 50});
    root->SetActive(false);
    cancelIcon->SetActive(false);
    wnd = area->AddComponent<CRecordingWnd>();
    wnd->RecordingRoot = root;
    wnd->recordIconRoot = recordIcon;
    wnd->cancelIconRoot = cancelIcon;
    wnd->m_RecordingAnim = anim;
    frame();
    run("Rec = Host.VUSK.UI.CRecordingInfoMgr");
  }
  ~Recording() override { engine::Input::reset(); }

  reflect::Ref<engine::SceneObject> widget(const std::string& name,
                                           const reflect::Ref<engine::SceneObject>& parent, glm::vec2 size) {
    auto o = world->create_object(name);
    auto& rect = o->transform().upgrade();
    rect.SetParent(&parent->transform(), false);
    rect.set_size_delta(size);
    return o;
  }
  /// A finger phase (0 down, 1 moved, 3 up) at `at` from the screen's centre, then a frame.
  void touch(int phase, glm::vec2 at) {
    run("Host.Engine.Input.InjectTouch(1, " + std::to_string(phase) + ", " + std::to_string(640 + at.x) +
        ", " + std::to_string(360 + at.y) + ")");
    frames(2);  // the event system's frame, and the overlay's next look
  }
  void open(int channel, const std::string& stem) {
    run("Rec.ShowRecordingWnd(" + std::to_string(channel) + ", '" + stem + "')");
    frame();
  }
  std::string shown() {
    return std::string(root->activeSelf() ? "root" : "-") + (recordIcon->activeSelf() ? " record" : "") +
           (cancelIcon->activeSelf() ? " cancel" : "") + (anim->IsPlaying ? " playing" : "");
  }
  const CRecordingInfoMgr& gesture() { return CRecordingInfoMgr::Instance(); }
};

TEST_F(Recording, ASlideOutCancelsAndASlideBackInUploads) {
  open(4, "hold1");
  EXPECT_EQ(service.called(), "CancelRecord() StopPlay() StartRecord()");
  touch(0, {0, 0});
  EXPECT_TRUE(gesture().m_bPointerIn && gesture().m_bPointerDown);
  EXPECT_EQ(shown(), "root record playing");
  touch(1, {400, 0});
  EXPECT_FALSE(gesture().m_bPointerIn);
  EXPECT_EQ(shown(), "root cancel");  // the animation paused on its frame
  touch(3, {400, 0});
  EXPECT_EQ(service.called(), "CancelRecord()");
  EXPECT_FALSE(gesture().m_bPointerDown);
  frames(5);
  EXPECT_TRUE(store.objects().empty());

  open(4, "hold2");
  service.called();
  touch(0, {0, 0});
  touch(1, {400, 0});
  touch(1, {10, 10});
  EXPECT_EQ(shown(), "root record playing");
  touch(3, {10, 10});
  EXPECT_EQ(service.called(), "StopRecord()");
  ASSERT_TRUE(until([&] { return run("return #sent")[0].as_int() == 1; }));
  EXPECT_TRUE(store.objects().contains("ze1-vizavu/voices/hold2.opus"));
  EXPECT_EQ(run("return #sent, sent[1]:sub(1, 2)"), (reflect::ValueList{1, "4 "}));
  EXPECT_EQ(shown().substr(0, 4), "root");  // after a success the scripts close the overlay
}

TEST_F(Recording, ClosingForAnotherChannelCancelsEvenWithTheFingerInside) {
  open(4, "c1");
  touch(0, {0, 0});
  service.called();
  noted();
  run("Rec.CloseRecordingWnd(5)");
  EXPECT_EQ(noted(), "message PLAYER_CANCEL_VOICE_INPUT");
  EXPECT_EQ(service.called(), "CancelRecord()");
  EXPECT_EQ(run("return Rec.RecordInfo.channel, Rec.RecordInfo.Identify, Rec.IsShortcutkeyInput"),
            (reflect::ValueList{4, "c1", false}));

  // The same channel with the finger inside finishes; with no press at all it cancels.
  open(4, "c2");
  service.called();
  run("Rec.CloseRecordingWnd(4)");
  EXPECT_EQ(service.called(), "StopRecord()");
  EXPECT_EQ(noted(), "");
  touch(3, {0, 0});
  service.called();
  run("Rec.InitRecordingWndFunc() Rec.CloseRecordingWnd(4)");
  EXPECT_EQ(service.called(), "CancelRecord() StopPlay() StartRecord() CancelRecord()");
  EXPECT_EQ(noted(), "message PLAYER_CANCEL_VOICE_INPUT");
}

TEST_F(Recording, ALostPressFinishesAndAFailedRecordingClosesTheOverlay) {
  open(1, "lost");
  touch(0, {0, 0});
  service.called();
  // The finger is gone without a pointer-up: no touch is left while the press is still held.
  engine::Input::reset();
  frame();
  EXPECT_EQ(service.called(), "StopRecord()");
  EXPECT_FALSE(gesture().m_bPointerIn || gesture().m_bPointerDown);
  EXPECT_EQ(shown(), "- cancel");
  EXPECT_EQ(logged("OnVoiceRecordFinish False"), 1u);

  open(1, "fails");
  EXPECT_EQ(shown().substr(0, 4), "root");
  touch(0, {0, 0});
  service.recording.reset();
  voice_test::VoiceService::answer("OnRecordFailed", "no microphone");
  frame();
  EXPECT_EQ(shown(), "- cancel");
  EXPECT_FALSE(gesture().m_bPointerIn || gesture().m_bPointerDown);
  EXPECT_EQ(noted(), "message RECORDDING_FAILED");

  // Gone with its object: the events reach nothing.
  const size_t starts = logged("OnVocieRecordStart");
  engine::Destroy(reflect::Ref<reflect::Object>(wnd->gameObject()));
  frame();
  open(1, "after");
  EXPECT_EQ(logged("OnVocieRecordStart"), starts);
}

}  // namespace
