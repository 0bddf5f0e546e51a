/*
 * Lays out a hand of cards as a fan, computes flight points for swaps, loads the pile texture and
 * waits on script statuses. getLocalRotationByIdx adds up rotationStep for the cards up to idx,
 * which in turn reads getPosByCardIdx; these layout values are cached in static maps shared by all
 * tables. SetCustomCardBack and StartContinueForLuaFunction finish later, through a callback and a
 * coroutine, so both recheck the table's state then.
 */
#include "scene/card_table.h"

#include <algorithm>
#include <cmath>

#include "base/failure.h"
#include "engine/render/material.h"
#include "engine/time/time.h"
#include "host/analytics/event_post_manager.h"
#include "host/lua/lumo_manager.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"
#include "reflect/codec.h"
#include "resource/c_resource_mgr.h"
#include "resource/new_card_resource_manager.h"

namespace {

constexpr float kToRadians = 3.1415927f / 180;
constexpr float kToDegrees = 180 / 3.1415927f;

// Degrees between the first and last card: with the defaults 5 cards span 6 x 4 = 24, while 10
// cards would need 54 and are held to 30.
float spread(float step, float widest, int32_t count) {
  return std::min(step * static_cast<float>(count - 1), widest);
}

/// The direction from the midpoint to the bisector point; where that is no direction (the point is
/// the midpoint, or the cards share a place) the perpendicular of the cards' offset, or none.
glm::vec2 swap_direction(glm::vec2 q, glm::vec2 m, glm::vec2 d) {
  // Equal points divide 0 by 0 here, and the infinite q that a zero d.y gives in
  // GetSwapMidPointTransform ends as NaN too, so both fail the test below.
  const glm::vec2 u = (q - m) / glm::length(q - m);
  if (std::isfinite(u.x) && std::isfinite(u.y)) return u;
  const float length = glm::length(d);
  return length > 0 ? glm::vec2(-d.y, d.x) / length : glm::vec2(0);
}

}  // namespace

// ---- the hand fan ----

engine::Vector3 CardTable::getPosByCardIdx(int32_t idx, int32_t count) {
  auto& hand = localPosBuffDic[count];
  if (const auto found = hand.find(idx); found != hand.end()) return found->second;
  float theta = offsetTheta;
  if (count >= 2) {
    const float s = spread(angleStep, maxTheta, count);
    // Angles fall as idx rises, so x grows: with the defaults, card 0 of 5 sits at 102 degrees,
    // card 2 at 90 and card 4 at 78. A single card stays at offsetTheta, as the gap would divide
    // by zero.
    theta = offsetTheta + s / 2 - (s / static_cast<float>(count - 1)) * static_cast<float>(idx);
  }
  const float radians = theta * kToRadians;
  // Subtracting radius moves the top of the circle to the origin, so the outer cards of a default
  // fan fall to negative z.
  const engine::Vector3 position(radius * std::cos(radians), 0, radius * std::sin(radians) - radius);
  hand.emplace(idx, position);
  return position;
}

float CardTable::publicRotation(int32_t count) {
  if (const auto found = publicRoaBuffDic.find(count); found != publicRoaBuffDic.end()) return found->second;
  const float turn = count >= 2 ? -0.5f * spread(angleStep, maxTheta, count) : 0;
  publicRoaBuffDic.emplace(count, turn);
  return turn;
}

// The turn that keeps card idx's edge on the previous card's, given the turns before it.
float CardTable::rotationStep(int32_t count, int32_t idx, float before) {
  // `before` is not part of the key, so it must be the sum of the steps below idx, as the loop in
  // getLocalRotationByIdx supplies it.
  auto& steps = localRoaBuffDic[count];
  if (const auto found = steps.find(idx); found != steps.end()) return found->second;
  float step = 0;
  if (idx >= 1) {
    const engine::Vector3 here = getPosByCardIdx(idx, count);
    const engine::Vector3 last = getPosByCardIdx(idx - 1, count);
    const float alpha = (-publicRotation(count) - before) * kToRadians;
    // Expanded, this is (dx sin(alpha) - dz cos(alpha)) / halfCardWidth, the sine of the turn. Two
    // cards with the defaults have dx about 0.209, dz 0 and alpha 3 degrees, giving about 2.69
    // degrees. A sine outside -1..1 also ends as 0 below.
    step = std::asin(std::sin(alpha) * ((here.x - last.x) - (here.z - last.z) / std::tan(alpha)) /
                     halfCardWidth) *
           kToDegrees;
    // A hand with no spread has nothing to turn by; the formula gives no number there.
    if (!std::isfinite(step)) step = 0;
  }
  steps.emplace(idx, step);
  return step;
}

engine::Vector3 CardTable::getLocalRotationByIdx(int32_t idx, int32_t count) {
  float sum = 0;
  // Must run upwards from 0, since each step needs the sum of those before it; the two-card hand
  // ends at -3 and about -0.31 degrees.
  for (int32_t k = 0; k <= idx; ++k) sum += rotationStep(count, k, sum);
  return engine::Vector3(0, sum + publicRotation(count), 0);
}

// ---- swap flights ----

void CardTable::GetSwapMidPoint(const reflect::Ref<engine::Transform>& card1,
                                const reflect::Ref<engine::Transform>& card2, float planeRadious,
                                engine::Vector2& midPSrc, engine::Vector2& midPTarget) {
  const glm::vec3 a = card1.live().local_position(), b = card2.live().local_position();
  const glm::vec2 p(a.x, a.y), d = glm::vec2(b.x, b.y) - p;
  const glm::vec2 m = p + 0.5f * d;
  // Points x with dot(d, x) = k form the perpendicular bisector of the two cards, and q is sought
  // where it crosses an axis. Cards at (0, 0) and (2, 2) give m = (1, 1), k = 4 and q = (0, 2), so
  // u is about (-0.71, 0.71).
  const float k = glm::dot(d, m);
  glm::vec2 q(0);
  if (d.y > 0.001f) {
    q = {0, k / d.y};
  } else if (d.x > 0.001f) {
    q = {k / d.x, 0};
  }
  const glm::vec2 u = swap_direction(q, m, d);
  midPSrc = engine::Vector2(m + planeRadious * u);
  midPTarget = engine::Vector2(m - planeRadious * u);
}

void CardTable::GetSwapMidPointTransform(const reflect::Ref<engine::Transform>& src,
                                         const reflect::Ref<engine::Transform>& target, float planeRadious,
                                         engine::Vector3& localMidSrcPos,
                                         engine::Vector3& localMidTargetPos) {
  const glm::vec3 a = src.live().local_position(), b = target.live().local_position();
  const glm::vec2 p(a.x, a.y), d = glm::vec2(b.x, b.y) - p;
  const glm::vec2 m = p + 0.5f * d;
  const float k = glm::dot(d, m);
  // For m.x at or below 0.001 the bisector is read at x = 1, because with a midpoint on the y axis
  // the point at x = 0 would be the midpoint itself.
  const glm::vec2 q = m.x > 0.001f ? glm::vec2(0, k / d.y) : glm::vec2(1, (k - d.x) / d.y);
  const glm::vec2 u = swap_direction(q, m, d);
  const float z = (a + 0.5f * (b - a)).z;
  const glm::vec2 first = m + planeRadious * u, second = m - planeRadious * u;
  const engine::Transform* space = target->parent();
  // The points are in the local space of the target's parent, so src must share that parent for
  // them to fit; without a parent, local and world positions are the same.
  const auto world = [space](glm::vec3 point) { return space ? space->TransformPoint(point) : point; };
  localMidSrcPos = engine::Vector3(src->InverseTransformPoint(world({first, z})));
  localMidTargetPos = engine::Vector3(target->InverseTransformPoint(world({second, z})));
}

// ---- the pile ----

void CardTable::SetCustomCardBack(int32_t texId) {
  bgPath = "custom_card_pile_" + std::to_string(texId);
  _cardBackGuid = Utilities::GetSafeUUID();
  NewCardResourceManager::Instance().GetTextureAsync(
      bgPath, _cardBackGuid,
      NewCardResourceManager::TextureCallback::from(
          [table = reflect::Ref<CardTable>(this)](std::string guid, reflect::Ref<engine::Texture2D> texture) {
            if (!table || guid != table->_cardBackGuid || !table->cardBack) return;
            const auto& shared = table->cardBack->sharedMaterial();
            if (!shared) return;
            // A copy takes the texture, so other renderers that share the material keep theirs.
            auto copy = reflect::make<engine::Material>(*shared);
            copy->SetTexture(_BackGround, reflect::Ref<engine::Texture>(texture));
            table->cardBack->set_sharedMaterial(copy);
          }));
}

// ---- status waits ----

std::optional<std::string> CardTable::statusDump(const std::vector<int32_t>& statuses) const {
  if (!notifyHandler || !notifyHandler->OnGetStatus) return std::nullopt;
  std::string dump;
  for (const int32_t status : statuses)
    dump += std::to_string(status) + ":" + (notifyHandler->OnGetStatus(status) ? "True" : "False") + ",";
  return dump;
}

// The parameters are taken by value because the coroutine can outlive the caller's references once
// it suspends.
engine::Step CardTable::waitForStatuses(reflect::Ref<reflect::Callable> callBack,
                                        std::vector<int32_t> statuses, std::string trace) {
  float elapsed = 0;
  bool reported = false;
  for (;;) {
    // Looked up again on each pass, as the handler may be replaced or cleared during the wait;
    // when it is gone the wait ends without the callback.
    if (!notifyHandler) co_return;
    const auto& busy = notifyHandler->OnGetStatus;
    if (!busy) co_return;
    // An empty list passes at once, so with statusNum 0 the callback runs without a frame's wait
    // here.
    if (std::none_of(statuses.begin(), statuses.end(), [&](int32_t status) { return busy(status); })) break;
    co_await waitFrame;
    elapsed += engine::Time::current().delta_time();
    if (elapsed >= MAX_WAIT_TIME && !reported) {
      auto& events = EventPostManager::Inst();
      auto& body = events.GetCacheDict();
      const auto dump = statusDump(statuses);
      body["status"] = dump ? reflect::Value(*dump) : reflect::Value();
      body["trace"] = reflect::Value(trace);
      events.RequestWriteClientPlayerEventForHosk("client_app_coroutine_func_max_time", body);
      reported = true;
    }
  }
  if (callBack) reflect::Delegate<void()>{callBack}();
}

void CardTable::StartContinueForLuaFunction(const reflect::Ref<reflect::Callable>& callBack,
                                            const reflect::Ref<reflect::Table>& cardActionStatus,
                                            int32_t statusNum) {
  std::vector<int32_t> statuses;
  for (int32_t key = 1; key <= statusNum; ++key) {
    const reflect::Value status = cardActionStatus.live().get(reflect::Value(key));
    if (status.kind() == reflect::Value::Kind::Integer) {
      statuses.push_back(reflect::clamp_integer<int32_t>(status.as_int()));
    } else if (status.kind() == reflect::Value::Kind::Number && std::isfinite(status.as_number())) {
      // Fractions are cut towards zero, 3.7 to 3. Clamping comes before the cast because
      // converting a double outside the integer's range is undefined.
      statuses.push_back(reflect::clamp_integer<int32_t>(
          static_cast<int64_t>(std::clamp(status.as_number(), -2147483648.0, 2147483647.0))));
    } else {
      base::fail(base::FailureKind::Argument, "StartContinueForLuaFunction: status {} is not a number", key);
    }
  }
  // Taken now, while the calling script is still on the stack; by the time a long wait is
  // reported, that stack is gone.
  std::string trace =
      VUSK::Engine::Common::LumoManager::PrintLuaStack(false).value_or(std::string("No Lua traceback"));
  StartCoroutine(waitForStatuses(callBack, std::move(statuses), std::move(trace)));
}

void CardTable::Destroy() {
  // Waits end before the object is given up, so none can run a script callback for a table no
  // longer in use.
  StopAllCoroutines();
  VUSK::Engine::CResourceMgr::Inst().Destroy(gameObject());
}

VUSK_CLASS(CCardTableHandler, reflect::Object) {
  type.constructor<>();
  type.field("OnGetStatus", &Self::OnGetStatus);
}

VUSK_CLASS(ColliderTypes, void) { type.static_field("Ground", &Self::Ground); }

VUSK_CLASS(CardTable, engine::Component) {
  type.constructor<>();
  type.static_field("MAX_WAIT_TIME", &Self::MAX_WAIT_TIME);
  type.static_field("bgPath", &Self::bgPath);
  type.field("myCardAre", &Self::myCardAre);
  type.field("frontCardAre", &Self::frontCardAre);
  type.field("leftCardAre", &Self::leftCardAre);
  type.field("rightCardAre", &Self::rightCardAre);
  type.field("centerCardAre", &Self::centerCardAre);
  type.field("createCardAre", &Self::createCardAre);
  type.field("pileCardAre", &Self::pileCardAre);
  type.field("discardAre", &Self::discardAre);
  type.field("frontCardAre2V2", &Self::frontCardAre2V2);
  type.field("calcScoreAre", &Self::calcScoreAre);
  type.field("cardBack", &Self::cardBack);
  type.field("notifyHandler", &Self::notifyHandler);
  type.field("radius", &Self::radius);
  type.field("offsetTheta", &Self::offsetTheta);
  type.field("maxTheta", &Self::maxTheta);
  type.field("minTheta", &Self::minTheta);
  type.field("angleStep", &Self::angleStep);
  type.field("cocPos", &Self::cocPos);
  type.field("halfCardWidth", &Self::halfCardWidth);
  type.method("SetCustomCardBack", &Self::SetCustomCardBack);
  type.method("Destroy", &Self::Destroy);
  type.method("StartContinueForLuaFunction", &Self::StartContinueForLuaFunction);
  type.method("GetSwapMidPoint", &Self::GetSwapMidPoint);
  type.method("GetSwapMidPointTransform", &Self::GetSwapMidPointTransform);
  type.method("getLocalPositionByIdx", &Self::getLocalPositionByIdx);
  type.method("getPosByCardIdx", &Self::getPosByCardIdx);
  type.method("getLocalRotationByIdx", &Self::getLocalRotationByIdx);
}
