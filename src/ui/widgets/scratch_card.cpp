/*
 * Turns finger strokes over a card into line segments for a shader and records which cells of a 3
 * by 4 grid the strokes reached. A press opens a stroke, the pointer position polled in Update
 * extends it, and the release adds a last point and closes it. Stroke points that pass the
 * distance test in local space go on to GenerateMaskGo, which tests them again in world space and
 * packs them two to a vector. The touch surface and the eraser hold references to each other; the
 * state and the moving flag live on the eraser and decide whether input is taken.
 */
#include "ui/widgets/scratch_card.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/rect_transform_utility.h"
#include "engine/input/input.h"
#include "engine/render/shader.h"
#include "engine/scene/scene_object.h"
#include "host/helpers/ui_main_camera.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

namespace VUSK::UI {

// The touch surface.

void ScratchCardTouchState::Awake() {
  mRectTransform = reflect::Ref<engine::RectTransform>(transform().as_rect());
  const engine::Transform* parent = transform().parent();
  // Without a parent the size and the cell rectangles keep their initial values, since the grid
  // below is laid out from the parent's size.
  if (!parent) return;
  if (const auto* card = parent->as_rect()) {
    m_CardWidth = card->size().x;
    m_CardHeight = card->size().y;
  }
  // Each rectangle is given by its lower left corner, with y pointing up. On a 300 by 400 card the
  // cells are 100 by 100, and cell 4 (column 1, row 1) starts at x = 100 - 150 = -50 and y = 200 -
  // 100 - 100 = 0.
  const float cw = m_CardWidth / CARD_CELL_WIDTH_COUNT, ch = m_CardHeight / CARD_CELL_HEIGHT_COUNT;
  for (int32_t i = 0; i < CARD_MAX_CELL_COUNT; ++i) {
    const int32_t column = i % CARD_CELL_WIDTH_COUNT, row = i / CARD_CELL_WIDTH_COUNT;
    scratchRectInfo[i] =
        engine::Rect(cw * column - m_CardWidth / 2, m_CardHeight / 2 - ch - ch * row, cw, ch);
  }
}

engine::Vector2 ScratchCardTouchState::ToLocal(engine::Vector2 screen) const {
  engine::Vector2 local;
  const engine::Camera* camera = m_WndCanvas ? m_WndCanvas->eventCamera() : nullptr;
  // A failed conversion gives the same (0, 0) that marks the absence of a stroke, so a press that
  // cannot be converted starts none.
  if (!mRectTransform || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                             mRectTransform.get(), screen, camera, local))
    return {0, 0};
  return local;
}

bool ScratchCardTouchState::OnCard(engine::Vector2 p) const {
  return std::abs(p.x) <= m_CardWidth / 2 && std::abs(p.y) <= m_CardHeight / 2;
}

void ScratchCardTouchState::OnPointerDown(engine::PointerEventData& data) {
  if (!eraserTextureComp || eraserTextureComp->m_CurState != EraserState::eStart) return;
  start = ToLocal(data.position);
  // Set before the card test on purpose of order: a press beside the card still lets Update follow
  // the pointer, and the stroke draws once it enters the card, with the state still eStart.
  eraserTextureComp->bIsMoving = true;
  if (!OnCard(start)) return;
  // The state is already eErasing when the callback runs, while the callback's argument is
  // ePointerClicked. A state that the callback sets is therefore not overwritten here.
  eraserTextureComp->m_CurState = EraserState::eErasing;
  if (eraserTextureComp->OnStateChanged) eraserTextureComp->OnStateChanged(EraserState::ePointerClicked);
  // The callback may have destroyed the card.
  if (eraserTextureComp) eraserTextureComp->GenerateMaskGo(data.position);
}

void ScratchCardTouchState::Update() {
  if (!eraserTextureComp || !eraserTextureComp->bIsMoving) return;
  const EraserState state = eraserTextureComp->m_CurState;
  // A lock or a full erase during a stroke stops the sampling here even while the moving flag is
  // still set.
  if (state != EraserState::eStart && state != EraserState::eErasing) return;
  const engine::Vector3 pointer = engine::Input::mousePosition();
  MoveStep({pointer.x, pointer.y});
}

void ScratchCardTouchState::OnPointerUp(engine::PointerEventData& data) {
  if (!eraserTextureComp) return;
  const EraserState state = eraserTextureComp->m_CurState;
  // These states outlast the release: falling through would put the card back to eStart and accept
  // the next press.
  if (state == EraserState::eErasedAll || state == EraserState::eLock ||
      state == EraserState::ePointerClicked)
    return;
  eraserTextureComp->bIsMoving = false;
  // The release point is sampled before `start` is cleared, because MoveStep ignores points when
  // no stroke is open.
  MoveStep(data.position);
  start = {0, 0};
  // Back to ready without a reset: the segments drawn so far stay on the cover.
  if (eraserTextureComp) eraserTextureComp->m_CurState = EraserState::eStart;
}

void ScratchCardTouchState::MoveStep(engine::Vector2 screen) {
  end = ToLocal(screen);
  if (start == engine::Vector2(0, 0) || start == end || !OnCard(end)) return;
  // A step is dropped only when both axes moved less than 10: (6, 9) is dropped, (10, 0) is taken.
  // `start` stays put on a drop, so slow movement adds up until it passes.
  if (std::abs(start.x - end.x) < MOVE_STEP_THRESHOLD && std::abs(start.y - end.y) < MOVE_STEP_THRESHOLD)
    return;
  if (eraserTextureComp) eraserTextureComp->GenerateMaskGo(screen);
  // A step marks at most one cell, the first that contains its end point. The mark does not depend
  // on whether GenerateMaskGo kept the point.
  for (int32_t i = 0; i < CARD_MAX_CELL_COUNT; ++i)
    if (scratchRectInfo[i].Contains(end)) {
      scratchMarkInfo[i] = true;
      break;
    }
  start = end;
}

void ScratchCardTouchState::on_destroyed() {
  // The surface and the eraser refer to each other, so the links are dropped before the base class
  // finishes.
  mRectTransform = {};
  m_WndCanvas = {};
  eraserTextureComp = {};
  Component::on_destroyed();
}

void ScratchCardTouchState::ResetScratchMarkInfo() { scratchMarkInfo.fill(false); }

int32_t ScratchCardTouchState::GetCurrMarkCount() const {
  int32_t n = 0;
  // A bool adds 0 or 1, so the result runs from 0 to CARD_MAX_CELL_COUNT, and a cell visited twice
  // counts once.
  for (const bool marked : scratchMarkInfo) n += marked;
  return n;
}

void ScratchCardTouchState::DumpMarkInfo() const {
  D::Log(reflect::Value("******* Dump ScratchMarkInfo Begin *********"));
  for (int32_t i = 0; i < CARD_MAX_CELL_COUNT; ++i)
    D::LogFormat("Index: {0}, Mark: {1}", {reflect::Value(i), reflect::Value(scratchMarkInfo[i])});
  D::Log(reflect::Value("******* Dump ScratchMarkInfo End *********\n"));
}

// The eraser.

void UIEraserTexture::SetPointNum(int32_t count) const {
  // The count is in segments, a half-filled one included, not in points.
  for (const auto& material : maskMat)
    if (material) material->SetFloat(vecNum, float(count));
  // Only a material of the cover's own: the shared default must not carry one card's count.
  if (m_ScratchImg && m_ScratchImg->m_Material) m_ScratchImg->m_Material->SetFloat(vecNum, float(count));
}

void UIEraserTexture::Reset() {
  curIndex = 0;
  m_ScratchPoints.clear();
  // Zeros over the whole length overwrite the old segments. The max keeps a negative `maxCount`
  // from turning into a huge size.
  engine::Shader::SetGlobalVectorArray("_ScratchPoints",
                                       std::vector<engine::Vector4>(size_t(std::max(maxCount, 0))));
  SetPointNum(0);
  bIsMoving = false;
  m_CurState = EraserState::eStart;
}

void UIEraserTexture::EraseAll() {
  // Only the shader's count drops to 0; the point list and `curIndex` stay until Reset. The marks
  // are cleared below, so a caller that needs the mark count must read it before this call.
  SetPointNum(0);
  m_CurState = EraserState::eErasedAll;
  bIsMoving = false;
  if (touchState) touchState->ResetScratchMarkInfo();
}

void UIEraserTexture::SetState(EraserState iState) {
  m_CurState = iState;
  if (iState == EraserState::eStart) Reset();
}

int32_t UIEraserTexture::GetCurrMarkCount() const { return touchState ? touchState->GetCurrMarkCount() : 0; }

void UIEraserTexture::ResetScratchMarkInfo() {
  if (touchState) touchState->ResetScratchMarkInfo();
}

void UIEraserTexture::DumpMarkInfo() const {
  if (touchState) touchState->DumpMarkInfo();
}

void UIEraserTexture::OnDestroy() {
  OnStateChanged = {};
  ResetScratchMarkInfo();
}

void UIEraserTexture::on_destroyed() {
  OnStateChanged = {};
  maskMat.clear();
  m_ScratchImg = {};
  touchState = {};
  Component::on_destroyed();
}

engine::Vector2 UIEraserTexture::LastPoint() const {
  const engine::Vector4& last = m_ScratchPoints.back();
  // `curIndex` counts stored points, two to an entry. After 2 points there is 1 entry and 2 == 2,
  // so the end (z, w) is used; after 3 points there are 2 entries and 3 != 4, so the start (x, y)
  // is. The list must not be empty.
  const bool closed = size_t(curIndex) == 2 * m_ScratchPoints.size();
  return closed ? engine::Vector2(last.z, last.w) : engine::Vector2(last.x, last.y);
}

void UIEraserTexture::GenerateMaskGo(engine::Vector2 screen) {
  engine::Vector3 w(screen.x, screen.y, 0);  // an overlay canvas's world is the screen
  if (const auto camera = VUSK::Engine::UIMainCamera::Main())
    w = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  if (!m_ScratchPoints.empty()) {
    const engine::Vector2 last = LastPoint();
    // Points closer than `sampleFreq` in world units to the last one are skipped, which saves the
    // limited entries for real movement.
    if (std::hypot(w.x - last.x, w.y - last.y) < sampleFreq) return;
  }
  // Even `curIndex` opens entry k and odd closes it: point 0 appends entry 0, point 1 fills its
  // second half, point 2 appends entry 1.
  const int32_t k = curIndex / 2;
  if (curIndex % 2 == 1 && size_t(k) < m_ScratchPoints.size()) {
    engine::Vector4& entry = m_ScratchPoints[size_t(k)];
    entry = engine::Vector4(entry.x, entry.y, w.x, w.y);
  } else {
    m_ScratchPoints.emplace_back(w.x, w.y, 0, 0);
  }
  SetPointNum(k + 1);
  // With `maxCount` 20, 40 points fill entries 0 to 19. The next has k = 20: it is appended and
  // the count becomes 21, but the upload is skipped and `curIndex` stays at 40, so further points
  // append too and the count stays 21.
  if (k >= maxCount) return;
  // The array is global, not per card, so it is read back, changed in one entry and written whole.
  // It is lengthened first when it is too short for entry k.
  std::vector<engine::Vector4> shader = engine::Shader::GetGlobalVectorArray("_ScratchPoints");
  if (shader.size() <= size_t(k)) shader.resize(size_t(k) + 1);
  shader[size_t(k)] = m_ScratchPoints.back();  // entry k
  ++curIndex;
  engine::Shader::SetGlobalVectorArray("_ScratchPoints", shader);
}

}  // namespace VUSK::UI

VUSK_ENUM(VUSK::UI::EraserState) {
  type.value("eStart", VUSK::UI::EraserState::eStart);
  type.value("eErasing", VUSK::UI::EraserState::eErasing);
  type.value("eErasedAll", VUSK::UI::EraserState::eErasedAll);
  type.value("eLock", VUSK::UI::EraserState::eLock);
  type.value("ePointerClicked", VUSK::UI::EraserState::ePointerClicked);
}

VUSK_CLASS(VUSK::UI::ScratchCardTouchState, engine::Component) {
  type.constant("MOVE_STEP_THRESHOLD", reflect::Value(Self::MOVE_STEP_THRESHOLD));
  type.constant("CARD_CELL_WIDTH_COUNT", reflect::Value(Self::CARD_CELL_WIDTH_COUNT));
  type.constant("CARD_CELL_HEIGHT_COUNT", reflect::Value(Self::CARD_CELL_HEIGHT_COUNT));
  type.constant("CARD_MAX_CELL_COUNT", reflect::Value(Self::CARD_MAX_CELL_COUNT));
  // Nothing in this file fills these two links, which is why the methods test them before use; the
  // size and `mRectTransform` come from Awake.
  type.field("m_WndCanvas", &Self::m_WndCanvas);
  type.field("eraserTextureComp", &Self::eraserTextureComp);
  type.field("m_CardWidth", &Self::m_CardWidth).hidden();
  type.field("m_CardHeight", &Self::m_CardHeight).hidden();
  type.field("mRectTransform", &Self::mRectTransform).hidden();
  type.field("start", &Self::start).hidden();
  type.field("end", &Self::end).hidden();
}

VUSK_CLASS(VUSK::UI::UIEraserTexture, engine::Component) {
  type.field("OnStateChanged", &Self::OnStateChanged);
  type.field("maskMat", &Self::maskMat).hidden();
  type.field("m_ScratchImg", &Self::m_ScratchImg).hidden();
  type.field("touchState", &Self::touchState).hidden();
  type.field("maxCount", &Self::maxCount).hidden();
  type.field("sampleFreq", &Self::sampleFreq).hidden();
  type.field("curIndex", &Self::curIndex).hidden();
  type.field("m_ScratchPoints", &Self::m_ScratchPoints).hidden();
  type.field("m_CurState", &Self::m_CurState).hidden();
  type.field("bIsMoving", &Self::bIsMoving).hidden();
  type.field("m_ScratchGridCount", &Self::m_ScratchGridCount).hidden();
  type.field("vecNum", &Self::vecNum).hidden();
  // Setting this property only stores the state. SetState with eStart also runs Reset, so the two
  // are not interchangeable.
  type.property("EraseState", &Self::get_EraseState, &Self::set_EraseState);
  type.property("ScratchGridCount", &Self::get_ScratchGridCount, &Self::set_ScratchGridCount);
  type.property("Moving", &Self::get_Moving, &Self::set_Moving);
  type.method("Reset", &Self::Reset);
  type.method("EraseAll", &Self::EraseAll);
  type.method("SetState", &Self::SetState);
  type.method("GetCurrMarkCount", &Self::GetCurrMarkCount);
  type.method("GetMaxMarkCount", &Self::GetMaxMarkCount);
  type.method("ResetScratchMarkInfo", &Self::ResetScratchMarkInfo);
  type.method("DumpMarkInfo", &Self::DumpMarkInfo);
  type.method("GenerateMaskGo", &Self::GenerateMaskGo);
}
