/*
 * Updates sky, environment light and fog once a frame from one number, the camera's roll progress.
 * Update scrolls the sky materials and hands the progress to ChangeDay, which evaluates a separate
 * curve for sky, environment colour, fog colour and fog distance. DayBlend turns each curve value
 * into two weights, and those mix three day settings. Environment and fog results go to global
 * shader and render settings, so they reach beyond this object's own renderers.
 */
#include "scene/story/roll_scene_sky_box.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_settings.h"
#include "engine/render/shader.h"
#include "engine/scene/colors.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "reflect/builder.h"
#include "scene/story/story_camera_control.h"

namespace {

/// The colour of a day blend: first to second by u, then on to third by v.
engine::Color day_colour(engine::Color first, engine::Color second, engine::Color third, engine::Vector2 uv) {
  return engine::color_lerp(engine::color_lerp(first, second, uv.x), third, uv.y);
}

}  // namespace

// Straight-line curves make each blend follow the progress directly until other curves are set.
RollSceneSkyBox::RollSceneSkyBox()
    : skyboxCurve(engine::AnimationCurve::Linear(0, 0, 1, 1)),
      globalEnvCurve(engine::AnimationCurve::Linear(0, 0, 1, 1)),
      fogColorCurve(engine::AnimationCurve::Linear(0, 0, 1, 1)),
      fogDistanceCurve(engine::AnimationCurve::Linear(0, 0, 1, 1)) {}

float RollSceneSkyBox::GetCurRollProgress() const {
  return m_SceneCamControl ? m_SceneCamControl->GetCurRollProgress() : 0;
}

// The second weight starts only once the first is full, so the three days pass in sequence. A
// curve value of 0.25 gives (0.5, 0), half way from first to second; 0.75 gives (1, 0.5), half way
// from second to third. Values outside 0 to 1 stick at the ends, and a null curve gives (0, 0),
// the first day.
engine::Vector2 RollSceneSkyBox::DayBlend(const reflect::Ref<engine::AnimationCurve>& curve, float x) {
  const float a = curve ? curve->Evaluate(x) : 0;
  const float u = 2 * std::min(std::max(a, 0.f), 0.5f);
  const float v = 2 * std::min(std::max(a - u / 2, 0.f), 0.5f);
  return {u, v};
}

// The renderers are gathered once; children added later are not scrolled or blended.
void RollSceneSkyBox::Start() { m_Renders = object()->GetComponentsInChildren<engine::MeshRenderer>(); }

void RollSceneSkyBox::Update() {
  const float progress = GetCurRollProgress();
  m_ElapsedTime += engine::Time::current().delta_time();
  // The progress term takes the sign of the speed, so rolling forward scrolls the sky the same way
  // time does. With speed 1, 1.5 s elapsed, progress 0.2 and factor 10, scroll is 1.5 + 2 + 1 =
  // 4.5, wrapped is 0.5 and _DeltaV is -0.5. Adding 1 here and taking it off after the wrap keeps
  // _DeltaV in [-1, 1) and at 0 when nothing has moved.
  const float scroll =
      m_MoveSpeed * m_ElapsedTime + std::copysign(1.f, m_MoveSpeed) * progress * m_OffsetFactor + 1;
  const float wrapped = scroll - std::floor(scroll / 2) * 2;  // into [0, 2)
  for (const auto& renderer : m_Renders)
    if (renderer && renderer->material()) renderer->material()->SetFloat("_DeltaV", wrapped - 1);
  ChangeDay(progress);
}

void RollSceneSkyBox::ChangeDay(float progress) {
  m_Proccess = progress;
  const engine::Vector2 sky = DayBlend(skyboxCurve, m_Proccess);
  for (const auto& renderer : m_Renders) {
    if (!renderer || !renderer->material()) continue;
    renderer->material()->SetFloat("_Lerp1", sky.x);
    renderer->material()->SetFloat("_Lerp2", sky.y);
  }
  const engine::Color env = day_colour(day1, day2, day3, DayBlend(globalEnvCurve, progress));
  // The global holds the offset from 1 in each channel, alpha included: a channel of 1 is sent as
  // 0 and one of 0.4 as -0.6.
  engine::Shader::SetGlobalColor("_GlobalEnv", engine::Color(env.r - 1, env.g - 1, env.b - 1, env.a - 1));
  engine::RenderSettings::fogColor = day_colour(fog1, fog2, fog3, DayBlend(fogColorCurve, m_Proccess));
  // Distances pass through the three days as the colours do: first to second by p, on to third by q.
  const engine::Vector2 pq = DayBlend(fogDistanceCurve, m_Proccess);
  engine::RenderSettings::fogStartDistance =
      engine::lerp_clamped(engine::lerp_clamped(fogSettings1.x, fogSettings2.x, pq.x), fogSettings3.x, pq.y);
  engine::RenderSettings::fogEndDistance =
      engine::lerp_clamped(engine::lerp_clamped(fogSettings1.y, fogSettings2.y, pq.x), fogSettings3.y, pq.y);
}

VUSK_CLASS(RollSceneSkyBox, engine::Component) {
  type.constructor<>();
  type.field("m_SceneCamControl", &Self::m_SceneCamControl);
  type.field("skyboxCurve", &Self::skyboxCurve);
  type.field("globalEnvCurve", &Self::globalEnvCurve);
  type.field("fogColorCurve", &Self::fogColorCurve);
  type.field("fogDistanceCurve", &Self::fogDistanceCurve);
  type.field("day1", &Self::day1);
  type.field("day2", &Self::day2);
  type.field("day3", &Self::day3);
  type.field("fog1", &Self::fog1);
  type.field("fog2", &Self::fog2);
  type.field("fog3", &Self::fog3);
  type.field("fogSettings1", &Self::fogSettings1);
  type.field("fogSettings2", &Self::fogSettings2);
  type.field("fogSettings3", &Self::fogSettings3);
  type.field("m_MoveSpeed", &Self::m_MoveSpeed);
  type.field("m_OffsetFactor", &Self::m_OffsetFactor);
  type.field("m_ElapsedTime", &Self::m_ElapsedTime);
  type.field("m_Proccess", &Self::m_Proccess);
  type.method("GetCurRollProgress", &Self::GetCurRollProgress);
}
