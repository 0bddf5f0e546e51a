#pragma once
// The card table's windows: the meter that fills with the player's loudness while the microphone
// records, and the taps on head images and the card pile, which go straight to the scripts. The
// normal table (GameDeckWnd) and the party table (GamePartyDeckWnd) share this code, each with its
// own live instance, and both write the one ratio that MainDeckManager holds.
#include <cstdint>

#include "engine/canvas/image.h"
#include "engine/scene/component.h"
#include "engine/step/step_handle.h"
#include "reflect/builder.h"

namespace VUSK::UI {

/// What both table windows do; each window class adds its own `Inst` through DeckWnd.
class GameMainDeckWnd : public engine::Component {
 public:
  /// Moves the shared ratio from `oldVolume` toward `newVolume` by `stepper`, one step every 0.033 s
  /// of game time, the first at once; at most one stepping runs per window. A ratio strictly above
  /// the manager's limit tells the scripts and empties the meter.
  void UpdateVykVolume(float oldVolume, float newVolume, float stepper);
  /// Ends the stepping and empties the meter; the recorder stops feeding this window.
  void StopUpdateCoroutine();
  void OnHeadImageClick(int32_t index);
  void OnCardPilePointerDown();
  void OnCardPilePointerClick();

  reflect::Ref<engine::Image> m_VykDecoImg;  ///< the meter, a filled image; may be missing
  reflect::Ref<engine::StepHandle> m_UpdateCoroutine;
  bool m_bNeedUpdate = false;  ///< the recorder may feed the meter

 protected:
  /// `wnd` is alive and its object is itself active, whatever its parents are.
  static bool visible(const reflect::Ref<GameMainDeckWnd>& wnd);
  static void claim(const reflect::Ref<reflect::Object>& live);

 private:
  static engine::Step Stepping(reflect::Ref<GameMainDeckWnd> self, float from, float to, float step);
  /// The meter's fill for the shared ratio.
  void show() const;
  /// Ratio and fill back to 0, the stepping forgotten, no more feeding.
  void empty();
  /// The notification, then empty() unless the scripts started another stepping meanwhile.
  void reach_limit(const reflect::Ref<engine::StepHandle>& stepping);
};

/// A table window class with its own live instance: the newest one wins, a second live one is reported.
template <class W>
class DeckWnd : public GameMainDeckWnd {
 public:
  static inline reflect::Ref<W> Inst;

  void Awake() override {
    claim(reflect::Ref<reflect::Object>(Inst));
    Inst = reflect::Ref<W>(static_cast<W*>(this));
  }
  void OnDestroy() override {
    if (Inst.get() == this) Inst = nullptr;
  }
  /// About the class's live instance, not this one.
  bool CheckIsVisible() const { return visible(reflect::Ref<GameMainDeckWnd>(Inst)); }

  /// The script-facing members of a window class, in declared order.
  static void describe(reflect::TypeBuilder<W>& type) {
    type.static_field("Inst", &Inst);
    type.field("m_VykDecoImg", &W::m_VykDecoImg);
    type.field("m_UpdateCoroutine", &W::m_UpdateCoroutine);
    type.field("m_bNeedUpdate", &W::m_bNeedUpdate);
    type.method("CheckIsVisible", &W::CheckIsVisible);
    type.method("UpdateVykVolume", &W::UpdateVykVolume);
    type.method("StopUpdateCoroutine", &W::StopUpdateCoroutine);
    type.method("OnHeadImageClick", &W::OnHeadImageClick);
    type.method("OnCardPilePointerDown", &W::OnCardPilePointerDown);
    type.method("OnCardPilePointerClick", &W::OnCardPilePointerClick);
  }
};

/// The table window of the normal game.
class GameDeckWnd final : public DeckWnd<GameDeckWnd> {};

}  // namespace VUSK::UI
