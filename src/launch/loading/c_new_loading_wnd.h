#pragma once
// The animated loading background: a fan of cards that tilts and jitters with the device's
// accelerometer, and a short-lived decorated card where a tap lands beside the widgets.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/time/clock.h"

class CNewLoadingWnd final : public engine::Component {
 public:
  reflect::Ref<engine::RectTransform> m_CardsRT;  ///< its children are the cards
  reflect::Ref<engine::Transform> m_CaiDanRoot;   ///< surprises are made under it
  /// Holds the surprise templates; without it there are no surprises.
  reflect::Ref<engine::Transform> m_CaiDanTemplateList;
  reflect::Ref<engine::SceneObject> m_CaiDanTeXiaoTemplate;  ///< the effect every surprise carries
  reflect::Ref<engine::Camera> m_MainCamera;
  float m_AngelScale = 1;  ///< degrees of fan per unit of sideways acceleration
  float m_TimeDelta = 0;   ///< milliseconds gathered since the last tick
  engine::Vector3 m_CardsCurrRotation;
  float m_CardsRotationMin = -5;
  float m_CardsRotationMax = 10;
  std::vector<reflect::Ref<engine::RectTransform>> m_CardsList;
  std::vector<engine::Vector4> m_CardsPosRangeList;  ///< per card: min x, max x, min y, max y
  float m_CardsPosRandMin = -30;
  float m_CardsPosRandMax = 70;
  float m_CardsPosRandScale = 40;
  std::string m_CaiDanTemplateName = "jiazai_kapai_caidan{0}";
  int32_t m_CaiDanNum = 14;
  int64_t m_CaiDanLifeTime = 2600;  ///< milliseconds
  int32_t m_MaxCaiDanNum = 1;
  std::vector<reflect::Ref<engine::SceneObject>> m_CaiDanTemplate;
  std::vector<engine::UtcClock::TimePoint> m_CaiDanCreateTimeArray;  ///< oldest first

  /// The UI object a ray at `screenPos` meets first, when it is on one of the UI layers.
  reflect::Ref<engine::SceneObject> CheckFirstRaycastUIObject(engine::Vector2 screenPos);
  void GenerateCaiDan(engine::Vector2 screenPos);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Tick();
};
