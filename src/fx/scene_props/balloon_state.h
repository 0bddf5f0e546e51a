#pragma once
// The balloon of a game mode, passed from seat to seat until it explodes. The scripts reset it to a
// seat with a fill percentage and an action (idle, birth, flight, explosion); its animator plays the
// state for the fill grade, and the clips call back at their event frames to move the balloon, show
// the remaining count, play the effects and sounds, and fire the scripts' one-shot callbacks.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/text/text.h"
#include "reflect/delegate.h"

class BalloonState : public engine::Component {
 public:
  struct ActInfo {
    using IsReflectedValue = void;
    int32_t Idx = 0;
    int32_t TargetIdx = 1;  ///< seat number from 1
    int32_t Percent = 0;    ///< 0..100
    bool UILeft = false;
    int32_t RemainCount = 0;
  };
  enum class EActType : int32_t { eIdle = 1, eBoom = 2, eBirth = 3, eFly = 4 };
  using Callback = reflect::Delegate<void()>;

  static constexpr const char* kTargetIsLeft = "bTargetIsLeft";
  static constexpr const char* kNextPlayer = "bNextPlayer";
  static constexpr const char* kCrossPercent = "bCrossPercent";
  static constexpr const char* kPercent = "iPercent";
  static constexpr const char* kBaseLayer = "Base Layer";

  std::vector<reflect::Ref<engine::SceneObject>> m_Targets;
  reflect::Ref<engine::SceneObject> m_Balloon;
  reflect::Ref<engine::SceneObject> m_BoomFxRoot;
  reflect::Ref<engine::SceneObject> m_BirthFxRoot;
  reflect::Ref<engine::SceneObject> m_RemainCount1;
  reflect::Ref<engine::Text> m_RemainCountTxt1;
  reflect::Ref<engine::SceneObject> m_RemainCount2;
  reflect::Ref<engine::Text> m_RemainCountTxt2;
  int32_t m_CurActIdx = 0;
  std::vector<ActInfo> m_ActLst = {{0, 1, 0, false, 5}, {1, 2, 50, false, 5}, {2, 3, 100, true, 5}};
  reflect::Ref<engine::Animator> ani;
  std::vector<int32_t> m_GradeLst = {20, 40, 60, 80, 100};
  Callback m_FlyEndCb;
  Callback m_BoomCb;
  std::optional<std::string> m_BoomSoundPath;
  std::optional<std::string> m_BirthSoundPath;

  void Init();
  /// `percent` is a share, 0..1; a seat outside the targets is logged and adds no entry.
  void Vello_ResetBalloon(const std::vector<reflect::Ref<engine::SceneObject>>& targets, int32_t targetIdx,
                          float percent, bool uiLeft, int32_t remainCount, EActType actType);
  void Vello_RefreshBalloonStatus(float percent, int32_t remainCount);
  void Vello_RegistFlyEndCb(const Callback& cb) { m_FlyEndCb = cb; }
  void Vello_RegistBoomEndCb(const Callback& cb) { m_BoomCb = cb; }
  void Vello_SetBirthSoundPath(const std::optional<std::string>& path) { m_BirthSoundPath = path; }
  void Vello_SetBoomSoundPath(const std::optional<std::string>& path) { m_BoomSoundPath = path; }

  // Animation events.
  void Before_Born();
  void Before_Fly();
  void After_Fly();
  void After_Idle() {}
  void Before_Boom() {}
  void On_Boom();
  void PlayFx_Boom();
  void After_Boom();

  /// 1..5: 1 up to 20 percent, 5 above 80.
  int32_t GradeOf(int32_t percent) const;
  /// Some grade g has before < g <= after.
  bool CrossesGrade(int32_t before, int32_t after) const;

  void Awake() override;

 private:
  void ShowRemainCount(bool uiLeft, int32_t count);
  void PlayState(const std::string& state);
  /// The x of the seat's position in the balloon's parent space.
  float SeatX(const engine::SceneObject& seat) const;
  void LoadEffect(const std::string& name, const reflect::Ref<engine::SceneObject>& root);
  const ActInfo* Current() const;
};
