#pragma once
// Small behaviours that templates carry: a white flash on a UI image, a sprite chosen by the build's
// region, an endless horizontal scroll of two parts, and two inert markers. Main thread only.
#include <string>
#include <vector>

#include "engine/canvas/image.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/rect_transform.h"
#include "host/display/display_variant.h"

enum class WhiteMode : int32_t { Sprite = 0, CustomMat = 1 };

/// Turns the image white, alpha kept, while the component is enabled: through a material of its own
/// ("cloneMat") in `Sprite` mode, through the authored material in `CustomMat` mode.
class ImageWhiteToggle final : public engine::Component {
 public:
  void Awake() override;
  /// Applies the enabled state to the image's "_WhiteToggle"; a disabled `Sprite`-mode toggle takes
  /// its material off the image again.
  void WhiteTrigger();

  WhiteMode mode = WhiteMode::Sprite;
  reflect::Ref<engine::Image> img;
};

/// The image's sprite for the build's region, when the template names one for it.
class ImageSpriteVariant final : public DisplayVariantBase {
 public:
  bool IsLoadFinish() override { return _finish; }

  reflect::Ref<engine::Image> _image;
  bool _finish = false;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

/// Two parts moving right by `moveFactor` every frame; each time `moveMaxDis` is passed the leading
/// part jumps back to `startPoint` and the other one leads.
class InfinityMove final : public engine::Component {
 public:
  void Start() override;
  void Update() override;

  reflect::Ref<engine::RectTransform> part1, part2;
  float moveFactor = 0;
  float moveMaxDis = 0;
  float moveDis = 0;
  engine::Vector3 startPoint;
  std::vector<reflect::Ref<engine::RectTransform>> partLst;
};

/// Carries an image and a mesh renderer for templates; it changes neither.
class ForceEmptyImage final : public engine::Component {
 public:
  void Revert2EmptyImage() {}

  reflect::Ref<engine::Image> m_Img;
  reflect::Ref<engine::MeshRenderer> m_MeshRender;
};

/// Marks a field for authoring tools: the operations to call when it is edited. Nothing at run time.
struct InspectorObserverAttribute {
  std::vector<std::string> callbackNames;
};
