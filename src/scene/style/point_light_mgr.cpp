/*
 * Collects the point markers below this object once, in Start, and sends their positions and a
 * switched colour to the shaders as globals. UpdatePointLight drives it afterwards and compares
 * with the last values sent, so a repeated progress costs almost nothing.
 */
#include "scene/style/point_light_mgr.h"

#include <algorithm>

#include "engine/render/shader.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "reflect/builder.h"

void PointLightMgr::Start() {
  points = gameObject()->GetComponentsInChildren<PointLight>();
  len = static_cast<int32_t>(points.size());
  pVectors.assign(kMaxPoints, engine::Vector4(0, 0, 0, 0));
  FillPositions();
  // Equals the initial _LastPointCol, so UpdatePointLight sends a colour only once it differs from
  // black.
  engine::Shader::SetGlobalColor("_PointColor", engine::Color(0, 0, 0, 1));
}

void PointLightMgr::FillPositions() {
  // Both limits matter: len can be set through reflection apart from points. With 25 markers only
  // the first 20 are written.
  const size_t count = std::min<size_t>(kMaxPoints, static_cast<size_t>(len));
  for (size_t i = 0; i < count && i < points.size(); ++i) {
    // A marker that is gone keeps its last written position.
    if (!points[i]) continue;
    const engine::Vector3 at = points[i]->transform().get_position();
    pVectors[i] = engine::Vector4(at.x, at.y, at.z, 0);
  }
}

void PointLightMgr::UpdatePointLight(float process) {
  const engine::Color colour = process > pointTrigger ? pointCol : engine::Color(0, 0, 0, 1);
  if (colour != _LastPointCol) {
    engine::Shader::SetGlobalColor("_PointColor", colour);
    _LastPointCol = colour;
  }
  // Markers that move while the progress rests are not sent again until it changes.
  if (process == lastProcess) return;
  lastProcess = process;
  if (pVectors.size() != kMaxPoints) pVectors.assign(kMaxPoints, engine::Vector4(0, 0, 0, 0));
  FillPositions();
  // The shaders' array has room for 20: more markers than that would have them read past it.
  engine::Shader::SetGlobalInt("_Points_Num", std::min(len, kMaxPoints));
  engine::Shader::SetGlobalVectorArray("_Points", pVectors);
}

VUSK_CLASS(PointLightMgr, engine::Component) {
  type.constructor<>();
  type.field("pointCol", &Self::pointCol);
  type.field("pointTrigger", &Self::pointTrigger);
  type.field("len", &Self::len);
  type.field("lastProcess", &Self::lastProcess);
  type.method("UpdatePointLight", &Self::UpdatePointLight);
}
