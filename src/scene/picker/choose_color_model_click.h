#pragma once
// The colour picker: a template piece with four colour models (red, yellow, green, blue) under its
// child "LocalTransform". The models appear with a "born" animation; the player taps one and the
// scripts hear its name; when they call back, the tapped model plays its click animation and its
// colour spreads to the other three one after another, after which the picker removes itself.
// Touches go through the same finger rules as the card table's handler, with the picker's own
// model check.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/step/step.h"
#include "engine/step/step_handle.h"
#include "scene/input/touch_gestures.h"
#include "scene/render_object.h"

enum class VYKColorIndex : int32_t { None = 0, Red = 1, Yellow = 2, Green = 3, Blue = 4 };

class ChooseColorModelClick : public TouchGestures<ChooseColorModelClick> {
  VUSK_REFLECTED(ChooseColorModelClick);

 public:
  static constexpr const char* Red_Suffix = "_Red";
  static constexpr const char* Yellow_Suffix = "_Yellow";
  static constexpr const char* Green_Suffix = "_Green";
  static constexpr const char* Blue_Suffix = "_Blue";
  static constexpr const char* BODY_NAME = "body01";

  /// One per model, by model index (colour index - 1).
  std::vector<reflect::Ref<CRenderObject>> renderObjects = std::vector<reflect::Ref<CRenderObject>>(4);
  /// From 1, the colour change starts this many frames of 30 a second after the click, instead of
  /// after the click animation.
  int32_t ChangeColorFrame = 0;
  /// Cross-fade of the click and colour-change animations, seconds.
  float DefaultAniDelay = 0.2f;
  /// One step of the colour spread, seconds.
  float Tbl_Duration = 0.2f;
  std::string Tbl_BornAnim = "born";
  std::string Tbl_ClickAnim = "click01";
  /// May list several animations, separated by ";", played on layers 0, 1, ...
  std::string Tbl_ChangeColorAnim = "click02";

  bool get_ChoosingColor() const { return choosing_color_; }
  void set_ChoosingColor(bool value) { choosing_color_ = value; }
  bool get_ChangingColorModel() const { return changing_color_model_; }
  bool get_ChangeColorModelEffectExist() const { return change_color_model_effect_exist_; }

  void OnModelClick(const std::string& name);
  void PlayBornAnim();
  void PlayClickAnim(int32_t index);
  void PlayChangeColorAnim(VYKColorIndex colour);
  /// Ends the spread and removes the picker.
  void HideEffect();
  void HideChangeColorModelEffect();
  /// Stops the spread and gives every model its first material back; the picker stays.
  void ResetChangeColorModelEffect();
  void DestroyAllChangeColorTick();
  void DestoryClickTick();
  /// A new material copied from `material` on every skinned renderer of the model's body.
  void SetMaterialTexture(const reflect::Ref<CRenderObject>& renderObject,
                          const reflect::Ref<engine::Material>& material);

  /// Milliseconds.
  uint32_t GetOneDuration(int32_t effectId = 0) const;
  uint32_t GetOneLoopTime() const;
  uint32_t GetAfterClickDelay() const { return 0; }
  uint32_t GetAfterLoopShowTime() const { return 600; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class TouchGestures<ChooseColorModelClick>;
  static constexpr bool kUnreportedUIDownChecksModels = false;
  static constexpr bool kTracesTouches = false;

  using Tick = reflect::Ref<engine::StepHandle>;

  /// Every frame: while the time left is 0 or more, takes the frame's time off; then acts once.
  engine::Step CountDown(float seconds, std::function<void()> action);
  Tick BeginCountDown(float seconds, std::function<void()> action);
  void StopTick(Tick& tick);
  void Spread(VYKColorIndex colour, int32_t slot, reflect::Ref<engine::Material> source);
  /// The render object of a model index, or none; an index outside 0..3 is logged.
  reflect::Ref<CRenderObject> ModelAt(int32_t index) const;
  /// A colour model's collider under the position, by the collider object's name.
  bool IsTouchModel(engine::Vector2 position, std::string& name) const;
  void Dispatch();

  bool choosing_color_ = false;
  bool changing_color_model_ = false;
  bool change_color_model_effect_exist_ = false;
  std::array<Tick, 4> m_ChangeColorTick;
  Tick m_HideChangeColorModelEffectTick;
  Tick m_ClickTick;
  std::array<reflect::Ref<engine::Material>, 4> m_CacheMatArray;
  int dispatch_callback_ = -1;
};
