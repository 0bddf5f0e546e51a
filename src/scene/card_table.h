#pragma once
// The component on the card-table template: the anchors of the play areas, the layout of a hand as a
// fan, the flight points of two cards that swap places, the draw pile's texture, and a wait that
// runs a script callback once the scripts' card actions have all gone idle.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "engine/scene/transform.h"
#include "engine/step/step.h"
#include "reflect/callable.h"
#include "reflect/delegate.h"
#include "reflect/table.h"

/// The scripts' view of their card actions: true while the action of a status id is still busy.
class CCardTableHandler : public reflect::Object {
 public:
  reflect::Delegate<bool(int32_t)> OnGetStatus;
};

/// Names the ground collider for content; the client does not read it.
struct ColliderTypes {
  static inline std::string Ground = "Ground";
};

class CardTable : public engine::Component {
 public:
  /// Seconds after which a status wait is reported (once; it goes on waiting).
  static inline float MAX_WAIT_TIME = 10;

  reflect::Ref<engine::Transform> myCardAre, frontCardAre, leftCardAre, rightCardAre, centerCardAre,
      createCardAre, pileCardAre, discardAre, frontCardAre2V2, calcScoreAre;
  reflect::Ref<engine::MeshRenderer> cardBack;

  static inline const std::string _BackGround = "_MainTex";
  /// The pile texture asked for last.
  static inline std::string bgPath = "custom_card_pile_0";
  std::string _cardBackGuid;
  reflect::Ref<CCardTableHandler> notifyHandler;
  /// The one end-of-frame wait the status checks share.
  engine::EndOfFrame waitFrame;

  // The fan: card i of n sits on a circle of `radius` whose centre is `radius` behind the anchor.
  float radius = 2;
  float offsetTheta = 90;  ///< degrees, the middle of the fan
  float maxTheta = 30;     ///< the widest spread, degrees
  float minTheta = 0;
  float angleStep = 6;  ///< spread per gap between cards, degrees
  engine::Vector3 cocPos{0, 0, 0};
  float halfCardWidth = 0.23355076f;

  // Computed once per hand size (and card) with the parameters of that moment, for the whole
  // process: a later parameter change reaches only hand sizes not laid out before.
  static inline std::unordered_map<int32_t, std::unordered_map<int32_t, float>> localRoaBuffDic;
  static inline std::unordered_map<int32_t, std::unordered_map<int32_t, engine::Vector3>> localPosBuffDic;
  static inline std::unordered_map<int32_t, float> publicRoaBuffDic;

  /// Local position of card `idx` of `count`.
  engine::Vector3 getPosByCardIdx(int32_t idx, int32_t count);
  engine::Vector3 getLocalPositionByIdx(int32_t idx, int32_t count) { return getPosByCardIdx(idx, count); }
  /// Local Euler angles (0, turn, 0) of card `idx` of `count`; a negative index gets the hand's
  /// common turn alone.
  engine::Vector3 getLocalRotationByIdx(int32_t idx, int32_t count);

  /// The two control points, in the plane of the local x and y, of a flight that swaps two cards.
  static void GetSwapMidPoint(const reflect::Ref<engine::Transform>& card1,
                              const reflect::Ref<engine::Transform>& card2, float planeRadious,
                              engine::Vector2& midPSrc, engine::Vector2& midPTarget);
  /// The same points lifted to the cards' mid height and given in each card's own space.
  static void GetSwapMidPointTransform(const reflect::Ref<engine::Transform>& src,
                                       const reflect::Ref<engine::Transform>& target, float planeRadious,
                                       engine::Vector3& localMidSrcPos, engine::Vector3& localMidTargetPos);

  /// Asks for the pile texture "custom_card_pile_<texId>"; only the answer to the latest call shows.
  void SetCustomCardBack(int32_t texId);
  /// Calls `callBack` once none of statuses 1..statusNum of `cardActionStatus` is busy, checked after
  /// each frame is drawn. Without a handler nothing is ever called.
  void StartContinueForLuaFunction(const reflect::Ref<reflect::Callable>& callBack,
                                   const reflect::Ref<reflect::Table>& cardActionStatus, int32_t statusNum);
  /// Ends the waits and hands the table back to the object pool.
  void Destroy();

 private:
  float publicRotation(int32_t count);
  float rotationStep(int32_t count, int32_t idx, float before);
  /// "id:True,id:False," as the handler answers now; nothing without one.
  std::optional<std::string> statusDump(const std::vector<int32_t>& statuses) const;
  engine::Step waitForStatuses(reflect::Ref<reflect::Callable> callBack, std::vector<int32_t> statuses,
                               std::string trace);
};
