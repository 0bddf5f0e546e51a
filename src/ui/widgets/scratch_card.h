#pragma once
// A scratch card: a touch surface that turns finger strokes into points and marks the cells of the
// card they cross, and the eraser that turns those points into erase segments for the cover's
// shader (the global vector array "_ScratchPoints" and the material value "_ScratchPointNum").
#include <array>
#include <cstdint>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/input/event_data.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/rect_transform.h"
#include "reflect/delegate.h"

namespace VUSK::UI {

enum class EraserState : int32_t { eStart = 0, eErasing = 1, eErasedAll = 2, eLock = 3, ePointerClicked = 4 };

class UIEraserTexture;

/// Sits on the touch surface over the card. Points are in the surface's local space, origin at its
/// centre; the card's size is its parent's, taken when the surface is created.
class ScratchCardTouchState final : public engine::Component,
                                    public engine::IPointerDownHandler,
                                    public engine::IPointerUpHandler {
 public:
  static constexpr double MOVE_STEP_THRESHOLD = 10;
  static constexpr int32_t CARD_CELL_WIDTH_COUNT = 3;
  static constexpr int32_t CARD_CELL_HEIGHT_COUNT = 4;
  static constexpr int32_t CARD_MAX_CELL_COUNT = CARD_CELL_WIDTH_COUNT * CARD_CELL_HEIGHT_COUNT;

  void Awake() override;
  void Update() override;
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

  void ResetScratchMarkInfo();
  int32_t GetCurrMarkCount() const;
  /// The marks at information level, one line a cell between a header and a footer.
  void DumpMarkInfo() const;

  float m_CardWidth = 0, m_CardHeight = 0;
  reflect::Ref<engine::RectTransform> mRectTransform;
  reflect::Ref<engine::Canvas> m_WndCanvas;
  reflect::Ref<UIEraserTexture> eraserTextureComp;
  /// Cell 0 is the top-left one; cells run left to right, then top to bottom.
  std::array<engine::Rect, CARD_MAX_CELL_COUNT> scratchRectInfo;
  std::array<bool, CARD_MAX_CELL_COUNT> scratchMarkInfo{};
  /// The last stroke point and the pointer; a `start` of (0, 0) means no stroke.
  engine::Vector2 start, end;

 private:
  /// The screen point in the surface's local space through the window canvas's camera; (0, 0) when
  /// it cannot be converted.
  engine::Vector2 ToLocal(engine::Vector2 screen) const;
  bool OnCard(engine::Vector2 local) const;
  void MoveStep(engine::Vector2 screen);

 protected:
  void on_destroyed() override;
};

/// Keeps the erase segments of the cover: (x1, y1, x2, y2) in world space, a half-filled entry
/// (x1, y1, 0, 0). The shader array holds `maxCount` of them; later points still append to the list
/// and raise the count past it, which the shader clamps.
class UIEraserTexture final : public engine::Component {
 public:
  using StateChanged = reflect::Delegate<void(EraserState)>;

  void Start() override { Reset(); }
  void OnDestroy() override;

  /// Starts over with no segments; cell marks stay.
  void Reset();
  void EraseAll();
  /// Stores the state; `eStart` also resets.
  void SetState(EraserState iState);
  int32_t GetCurrMarkCount() const;
  int32_t GetMaxMarkCount() const { return ScratchCardTouchState::CARD_MAX_CELL_COUNT; }
  void ResetScratchMarkInfo();
  void DumpMarkInfo() const;
  /// Takes a stroke point at the screen position, seen by the UI camera at depth 0.
  void GenerateMaskGo(engine::Vector2 screen);

  EraserState get_EraseState() const { return m_CurState; }
  void set_EraseState(EraserState state) { m_CurState = state; }
  int32_t get_ScratchGridCount() const { return m_ScratchGridCount; }
  void set_ScratchGridCount(int32_t count) { m_ScratchGridCount = count; }
  bool get_Moving() const { return bIsMoving; }
  void set_Moving(bool moving) { bIsMoving = moving; }

  std::vector<engine::Vector4> m_ScratchPoints;
  std::vector<reflect::Ref<engine::Material>> maskMat;
  int32_t vecNum = engine::Shader::PropertyToID("_ScratchPointNum");
  reflect::Ref<engine::Image> m_ScratchImg;
  EraserState m_CurState = EraserState::eStart;
  int32_t maxCount = 20;
  int32_t curIndex = 0;
  float sampleFreq = 0.1f;
  StateChanged OnStateChanged;
  bool bIsMoving = false;
  reflect::Ref<ScratchCardTouchState> touchState;
  int32_t m_ScratchGridCount = 0;

 private:
  /// "_ScratchPointNum" on every mask material and on the cover's own material.
  void SetPointNum(int32_t count) const;
  /// Where the next point is measured from: the end of the last closed segment, else the start of
  /// the half-filled one.
  engine::Vector2 LastPoint() const;

 protected:
  /// Drops the references, the touch surface's back to this one among them, so that the pair ends.
  void on_destroyed() override;
};

}  // namespace VUSK::UI
