/*
 * Tilts and shifts a set of cards with the device's accelerometer, and drops short-lived surprises
 * where the player taps outside the UI. Start records each card's home range and collects the
 * surprise templates; Update then throttles Tick, which moves the cards, reads taps and retires
 * old surprises. Creation times and the children of m_CaiDanRoot are matched by order, oldest
 * first, so both must grow and shrink together.
 */
#include "launch/loading/c_new_loading_wnd.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/random/random.h"
#include "engine/scene/instantiate.h"
#include "engine/time/time.h"
#include "host/config/layer_define.h"
#include "reflect/builder.h"
#include "scene/input/input_helper.h"

namespace {

engine::UtcClock::TimePoint now() { return engine::Current<engine::UtcClock>::get().now(); }

/// Ticks (100 ns since the year 1) of the local clock.
uint64_t local_ticks() {
  constexpr int64_t kTicksAtUnixEpoch = 621355968000000000;
  const auto at = now();
  const auto offset = engine::Current<engine::TimeZone>::get().at(at).offset;
  // The factor of 10 below counts on this sum being in microseconds: one second past the epoch is
  // 1,000,000 of them, or 10,000,000 ticks.
  const auto local = at.time_since_epoch() + std::chrono::duration_cast<std::chrono::microseconds>(offset);
  return static_cast<uint64_t>(kTicksAtUnixEpoch + local.count() * 10);
}

}  // namespace

void CNewLoadingWnd::Start() {
  if (m_CardsRT) {
    m_CardsCurrRotation = engine::Vector3(m_CardsRT->local_euler());
    for (const auto& child : m_CardsRT->children()) {
      auto* card = child->transform().as_rect();
      // A child without a rect is left out of both lists, which Tick reads with one index and
      // which must stay equally long.
      if (!card) continue;
      const glm::vec2 at = card->anchored_position();
      m_CardsList.emplace_back(card);
      // x and y hold the horizontal limits, z and w the vertical ones. A card at (100, 50) with
      // offsets -10 and 10 gets (90, 110, 40, 60).
      m_CardsPosRangeList.emplace_back(at.x + m_CardsPosRandMin, at.x + m_CardsPosRandMax,
                                       at.y + m_CardsPosRandMin, at.y + m_CardsPosRandMax);
    }
  }
  // The cast keeps the low 32 bits of the ticks, which repeat about every 429 seconds. The seed
  // goes to the engine's current generator, so other code drawing from it is affected too.
  engine::Random::current().seed(static_cast<uint32_t>(local_ticks()));
  if (!m_CaiDanTemplateList) return;
  for (int32_t i = 1; i <= m_CaiDanNum; ++i) {
    const std::string name = fmt::format(fmt::runtime(m_CaiDanTemplateName), i);
    for (const auto& child : m_CaiDanTemplateList->children()) {
      // A name with no matching child leaves no gap: if the second of three is missing, the third
      // lands at index 1.
      if (child->name() != name) continue;
      m_CaiDanTemplate.push_back(child);
      break;
    }
  }
}

void CNewLoadingWnd::Update() {
  // About every 30 ms, at most once a frame.
  m_TimeDelta += engine::Time::current().delta_time() * 1000;
  if (m_TimeDelta < 30) return;
  // The excess is dropped, not carried over: frames of 16.7 ms tick on every second one, about 33
  // ms apart.
  m_TimeDelta = 0;
  Tick();
}

void CNewLoadingWnd::Tick() {
  const engine::Vector3 acceleration = engine::Input::acceleration();
  const float x = acceleration.x;
  const float y = acceleration.y + 0.4f;  // a device held upright at rest reads about -0.4
  if (m_CardsRT) {
    // Tilt adds to the angle on each tick, so it sets the turning speed and a held tilt runs on to
    // the limit. The sum is kept in the field, not read back from the transform.
    m_CardsCurrRotation.z =
        std::clamp(m_CardsCurrRotation.z + m_AngelScale * x, m_CardsRotationMin, m_CardsRotationMax);
    m_CardsRT->set_local_euler(m_CardsCurrRotation.glm());
  }
  // Small readings leave the card positions alone, so a device at rest does not make them creep;
  // the rotation above has no such threshold.
  if (std::abs(x) > 0.01f || std::abs(y) > 0.01f) {
    auto& random = engine::Random::current();
    for (size_t i = 0; i < m_CardsList.size(); ++i) {
      if (!m_CardsList[i]) continue;
      const float r1 = random.value(), r2 = random.value();
      const glm::vec2 at = m_CardsList[i]->anchored_position();
      const engine::Vector4& range = m_CardsPosRangeList[i];
      // The squared factor is never negative, so with a positive scale the cards drift the way of
      // the tilt, by random amounts. A draw of 0.8 gives 0.25, which with scale 10 and x 0.5 moves
      // the card 1.25; a draw of 0.3 gives no move. The clamp keeps it within its range from
      // Start.
      m_CardsList[i]->set_anchored_position(
          {std::clamp(at.x + m_CardsPosRandScale * (r1 - 0.3f) * (r1 - 0.3f) * x, range.x, range.y),
           std::clamp(at.y + m_CardsPosRandScale * (r2 - 0.3f) * (r2 - 0.3f) * y, range.z, range.w)});
    }
  }
  if (!m_CaiDanTemplateList) return;
  if (static_cast<int32_t>(m_CaiDanCreateTimeArray.size()) < m_MaxCaiDanNum) {
    for (const auto& touch : InputHelper::GetTouches()) {
      if (touch.fingerId != 0 || touch.phase != engine::TouchPhase::Began) continue;
      // An empty result means that the tap did not land on the UI.
      if (!CheckFirstRaycastUIObject(touch.position)) GenerateCaiDan(touch.position);
    }
  }
  // Times are appended in order, so only the front can be the next to expire; at most one surprise
  // is retired per tick.
  if (!m_CaiDanCreateTimeArray.empty() &&
      now() - m_CaiDanCreateTimeArray.front() > std::chrono::milliseconds(m_CaiDanLifeTime)) {
    m_CaiDanCreateTimeArray.erase(m_CaiDanCreateTimeArray.begin());
    if (m_CaiDanRoot && m_CaiDanRoot->childCount() > 0) {
      // Taking the first child relies on m_CaiDanRoot holding nothing but surprises, in creation
      // order. The Ref keeps the object reachable once it is detached.
      const reflect::Ref<engine::SceneObject> oldest = m_CaiDanRoot->children().front();
      // Detached first so that it leaves the root's children at once, even if the destruction
      // itself happens later.
      oldest->transform().SetParent(nullptr);
      engine::Destroy(oldest);
    }
  }
}

reflect::Ref<engine::SceneObject> CNewLoadingWnd::CheckFirstRaycastUIObject(engine::Vector2 screenPos) {
  const auto events = engine::EventSystem::current();
  // No event system, no hit, a hit without an object and a hit on another layer all return empty,
  // which Tick takes as free ground.
  if (!events) return {};
  engine::PointerEventData data;
  data.position = screenPos;
  std::vector<engine::RaycastResult> hits;
  events->RaycastAll(data, hits);
  if (hits.empty()) return {};
  // The greatest distance goes first, and equal distances keep the order RaycastAll gave. Only
  // that front hit has its layer tested.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const auto& a, const auto& b) { return a.distance > b.distance; });
  const auto& first = hits.front().gameObject;
  if (!first) return {};
  const auto& layers = VUSK::Engine::LayerDefine::Get();
  const int layer = first->layer();
  if (layer != layers.UI && layer != layers.UIAlways && layer != layers.CustomUI) return {};
  return first;
}

void CNewLoadingWnd::GenerateCaiDan(engine::Vector2 screenPos) {
  // Tick tests the limit once before its loop over touches, so it is tested again for each
  // surprise.
  if (static_cast<int32_t>(m_CaiDanCreateTimeArray.size()) >= m_MaxCaiDanNum) return;
  if (!m_MainCamera || !m_CaiDanRoot) return;
  const engine::Vector3 world = m_MainCamera->ScreenToWorldPoint({screenPos.x, screenPos.y, 0});
  auto& random = engine::Random::current();
  // From 1: the first template found is never drawn. Fewer templates than names: no surprise.
  const int32_t index = random.Range(1, m_CaiDanNum);
  if (index >= static_cast<int32_t>(m_CaiDanTemplate.size()) || !m_CaiDanTemplate[index]) return;
  const auto surprise = engine::Instantiate(*m_CaiDanTemplate[index], m_CaiDanRoot.get());
  auto& placed = surprise->transform();
  placed.set_local_scale(glm::vec3(1));
  placed.set_position(world.glm());
  // Read after the world position is set, so x and y follow the tap and only the depth is
  // replaced.
  glm::vec3 local = placed.local_position();
  local.z = -100;
  placed.set_local_position(local);
  glm::vec3 angles = placed.local_euler();
  angles.z = random.value() * 360.0f;
  placed.set_local_euler(angles);
  if (m_CaiDanTeXiaoTemplate) {
    // Parented to the surprise, so it is destroyed along with it.
    const auto effect = engine::Instantiate(*m_CaiDanTeXiaoTemplate, &placed);
    effect->transform().set_local_scale(glm::vec3(1));
    effect->transform().set_local_position(glm::vec3(0));
    effect->SetActive(true);
  }
  surprise->SetActive(true);
  // Added only when a surprise was really created; the early returns above add neither a child nor
  // a time.
  m_CaiDanCreateTimeArray.push_back(now());
}

// m_CaiDanCreateTimeArray is not registered, so code that adds or removes surprises by name should
// go through GenerateCaiDan to keep the times in step.
VUSK_CLASS(CNewLoadingWnd, engine::Component) {
  type.field("m_CardsRT", &Self::m_CardsRT);
  type.field("m_CaiDanRoot", &Self::m_CaiDanRoot);
  type.field("m_CaiDanTemplateList", &Self::m_CaiDanTemplateList);
  type.field("m_CaiDanTeXiaoTemplate", &Self::m_CaiDanTeXiaoTemplate);
  type.field("m_MainCamera", &Self::m_MainCamera);
  type.field("m_AngelScale", &Self::m_AngelScale);
  type.field("m_TimeDelta", &Self::m_TimeDelta);
  type.field("m_CardsCurrRotation", &Self::m_CardsCurrRotation);
  type.field("m_CardsRotationMin", &Self::m_CardsRotationMin);
  type.field("m_CardsRotationMax", &Self::m_CardsRotationMax);
  type.field("m_CardsList", &Self::m_CardsList);
  type.field("m_CardsPosRangeList", &Self::m_CardsPosRangeList);
  type.field("m_CardsPosRandMin", &Self::m_CardsPosRandMin);
  type.field("m_CardsPosRandMax", &Self::m_CardsPosRandMax);
  type.field("m_CardsPosRandScale", &Self::m_CardsPosRandScale);
  type.field("m_CaiDanTemplateName", &Self::m_CaiDanTemplateName);
  type.field("m_CaiDanNum", &Self::m_CaiDanNum);
  type.field("m_CaiDanLifeTime", &Self::m_CaiDanLifeTime);
  type.field("m_MaxCaiDanNum", &Self::m_MaxCaiDanNum);
  type.field("m_CaiDanTemplate", &Self::m_CaiDanTemplate);
  type.method("CheckFirstRaycastUIObject", &Self::CheckFirstRaycastUIObject);
  type.method("GenerateCaiDan", &Self::GenerateCaiDan);
}
