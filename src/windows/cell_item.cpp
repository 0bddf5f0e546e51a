/*
 * Drives a carousel cell through its animator and reports clicks and animation events to the
 * shared context. SetupTriggerAction supplies the selected and moving names, which the later
 * triggers and state checks depend on. UpdatePosition then turns scroll positions into animation
 * time, or asks a selected cell to start moving again. Outgoing calls go through Tell or
 * UpdateContent, which log a standard exception instead of passing it on. The mystery play uses a
 * material instance that the cell makes in Awake and destroys in OnDestroy.
 */
#include "windows/cell_item.h"

#include <cmath>

#include "engine/render/shader.h"
#include "engine/scene/scene_object.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

namespace {
int32_t cell_property(std::string_view name) { return engine::Shader::PropertyToID(name); }
}  // namespace

// The names are inline statics defined in the header above, so they are constructed before these
// hashes read them.
const int32_t CellItem::DefaultMovingHash = engine::Animator::StringToHash(DefaultMoving);
const int32_t CellItem::UnLockHash = engine::Animator::StringToHash(UnLock);
const int32_t CellItem::MysteryHash = engine::Animator::StringToHash(Mystery);
const int32_t CellItem::ID_CLIP = cell_property("_Clip");
const int32_t CellItem::ID_RAMP_COLOR = cell_property("_RampColor");
// The two sides name their alpha textures differently: a source material has "_AlphaTex", while
// the two-picture material has "_MainTexAlpha" and "_UnderTexAlpha".
const int32_t CellItem::ID_Src_MainTex = cell_property("_MainTex");
const int32_t CellItem::ID_Src_MainTexAlpha = cell_property("_AlphaTex");
const int32_t CellItem::ID_Dst_MainTex = cell_property("_MainTex");
const int32_t CellItem::ID_Dst_MainTexAlpha = cell_property("_MainTexAlpha");
const int32_t CellItem::ID_Dst_UnderTex = cell_property("_UnderTex");
const int32_t CellItem::ID_Dst_UnderTexAlpha = cell_property("_UnderTexAlpha");

void CellItem::Awake() {
  _animator = gameObject()->GetComponent<engine::Animator>();
  // Each cell works on its own copy, so the textures and values set for one reveal do not show up
  // in other cells or in the shared material.
  if (_mysteryMaterial) _mysteryMaterialInst = reflect::make<engine::Material>(*_mysteryMaterial);
}

void CellItem::OnDestroy() {
  if (_mysteryMaterialInst) _mysteryMaterialInst->destroy();
}

// The member pointer selects which callback of the context to run, so one guard and one exception
// handler serve the click and all the animation events. An unset callback is skipped.
void CellItem::Tell(CellContext::ItemCallback CellContext::*action) const {
  const CellContext* shared = context();
  if (!shared || !(shared->*action)) return;
  try {
    (shared->*action)(Index);
  } catch (const std::exception& e) {
    D::LogException(e);
  }
}

void CellItem::Initialize() {
  if (!_button) return;
  _button->onClick()->AddListener(reflect::Delegate<void()>(this, &CellItem::OnButtonClicked));
}

void CellItem::UpdateContent(const int32_t& index) {
  const CellContext* shared = context();
  // The cell draws nothing itself here: without a context or this callback its content stays as it
  // was.
  if (!shared || !shared->OnCellUpdateContent) return;
  try {
    shared->OnCellUpdateContent(gameObject(), index);
  } catch (const std::exception& e) {
    D::LogException(e);
  }
}

void CellItem::UpdatePosition(float position) {
  // The tolerance is 1e-6 up to a magnitude of 1 and grows with it beyond, for example 2e-5 at
  // position 20. When the animator is off, _currentPosition is left alone, so the same position is
  // still applied by a later call once the animator runs.
  if (std::abs(position - _currentPosition) <= 1e-6f * std::max(1.f, std::abs(position)) || !Playing())
    return;
  const engine::AnimatorStateInfo state = _animator->GetCurrentAnimatorStateInfo(0);
  if (state.IsName(DefaultMoving) || (!_movingName.empty() && state.IsName(_movingName))) {
    _animator->PlayById(state.shortNameHash, 0, position);  // the scroll scrubs the animation
  } else if (!_selectedName.empty() && state.IsName(_selectedName)) {
    // The selected state can last for several scroll updates after the trigger is set; the flag
    // makes sure it is set once per selection.
    if (!_selectMovingTriggered) {
      _selectMovingTriggered = true;
      _animator->SetTriggerById(_movingHash);
    }
  } else {
    // Any other state, an unlock or mystery play included, is left at once for the default moving
    // state when the position changes.
    _animator->PlayById(DefaultMovingHash, 0, position);
  }
  _currentPosition = position;
}

// The same string serves as a state name, compared through IsName, and as a trigger name, used by
// its hash. Until this is called both names are empty and both hashes are 0.
void CellItem::SetupTriggerAction(const std::string& selectedType, const std::string& movingType) {
  _selectedName = selectedType;
  _selectHash = engine::Animator::StringToHash(selectedType);
  _movingName = movingType;
  _movingHash = engine::Animator::StringToHash(movingType);
}

void CellItem::TriggerUnLock() {
  if (Playing() && _animator->GetCurrentAnimatorStateInfo(0).IsName(DefaultMoving))
    _animator->SetTriggerById(UnLockHash);
}

void CellItem::TriggerMystery() {
  // Unlike the unlock trigger, this one is set whatever state layer 0 is in.
  if (Playing()) _animator->SetTriggerById(MysteryHash);
}

void CellItem::TriggerSelected(bool forceTrigger) {
  if (!Playing()) return;
  const engine::AnimatorStateInfo state = _animator->GetCurrentAnimatorStateInfo(0);
  // Without force, a selection counts only from one of the two moving states, so a cell already
  // selected or in a one-off play is not triggered again.
  if (!forceTrigger && !state.IsName(DefaultMoving) && !(!_movingName.empty() && state.IsName(_movingName)))
    return;
  _animator->SetTriggerById(_selectHash);
  // Rearms UpdatePosition, which may now send the moving trigger once for this selection.
  _selectMovingTriggered = false;
}

void CellItem::TriggerMoving() {
  if (Playing()) _animator->SetTriggerById(_movingHash);
}

void CellItem::ResetUI() {
  if (!Playing()) return;
  for (const auto& shown : _activeList)
    if (shown) shown->SetActive(true);
  // This loop runs second, so an object present in both lists ends up hidden.
  for (const auto& hidden : _inActiveList)
    if (hidden) hidden->SetActive(false);
}

// Goes from the custom moving state to the default one at the last applied scroll position, so the
// cell does not jump.
void CellItem::ResetDefaultMoving() {
  if (Playing() && !_movingName.empty() && _animator->GetCurrentAnimatorStateInfo(0).IsName(_movingName))
    _animator->PlayById(DefaultMovingHash, 0, _currentPosition);
}

// Plays at the given position without recording it: _currentPosition remains the last one applied
// by UpdatePosition.
void CellItem::SetToDefaultMovingState(float position) {
  if (Playing()) _animator->PlayById(DefaultMovingHash, 0, position);
}

void CellItem::SetupMysteryMaterial(const reflect::Ref<engine::Image>& srcImage,
                                    const reflect::Ref<engine::Material>& newMaterial) {
  if (!srcImage || !newMaterial || !_mysteryMaterialInst) return;
  const auto current = srcImage->material();
  // The instance is reused for each reveal, so the clip and ramp colour left by an earlier one are
  // set back first.
  _mysteryMaterialInst->SetFloat(ID_CLIP, 0);
  _mysteryMaterialInst->SetColor(ID_RAMP_COLOR, engine::Color(0, 0, 0, 1));
  _mysteryMaterialInst->SetTexture(ID_Dst_MainTex, current ? current->GetTexture(ID_Src_MainTex) : nullptr);
  _mysteryMaterialInst->SetTexture(ID_Dst_MainTexAlpha,
                                   current ? current->GetTexture(ID_Src_MainTexAlpha) : nullptr);
  // The new picture goes into the under textures and the current one into the main textures, so
  // both are available to the shader during the reveal.
  _mysteryMaterialInst->SetTexture(ID_Dst_UnderTex, newMaterial->GetTexture(ID_Src_MainTex));
  _mysteryMaterialInst->SetTexture(ID_Dst_UnderTexAlpha, newMaterial->GetTexture(ID_Src_MainTexAlpha));
  srcImage->set_material(_mysteryMaterialInst);
}

// Private and not registered below: the listener added in Initialize is its one caller.
void CellItem::OnButtonClicked() { Tell(&CellContext::OnCellClicked); }
void CellItem::UnLockPlayBegin() { Tell(&CellContext::OnUnLockPlayBegin); }
void CellItem::UnLockPlayFinish() { Tell(&CellContext::OnUnLockPlayFinish); }
void CellItem::MysteryPlayBegin() { Tell(&CellContext::OnMysteryPlayBegin); }
void CellItem::MysteryPlayFinish() { Tell(&CellContext::OnMysteryPlayFinish); }
void CellItem::OnPlayMysteryBG() { Tell(&CellContext::OnPlayMysteryBG); }

VUSK_CLASS(CellItem, engine::CarouselCell) {
  type.static_field("DefaultMoving", &Self::DefaultMoving);
  type.static_field("UnLock", &Self::UnLock);
  type.static_field("Mystery", &Self::Mystery);
  type.field("_button", &Self::_button);
  type.field("_mysteryMaterial", &Self::_mysteryMaterial);
  type.field("_mysteryMaterialInst", &Self::_mysteryMaterialInst);
  type.field("_activeList", &Self::_activeList);
  type.field("_inActiveList", &Self::_inActiveList);
  type.field("_animator", &Self::_animator);
  type.field("_selectedName", &Self::_selectedName);
  type.field("_selectHash", &Self::_selectHash);
  type.field("_movingName", &Self::_movingName);
  type.field("_movingHash", &Self::_movingHash);
  type.field("_selectMovingTriggered", &Self::_selectMovingTriggered);
  type.field("_currentPosition", &Self::_currentPosition);
  type.method("SetupTriggerAction", &Self::SetupTriggerAction);
  type.method("TriggerUnLock", &Self::TriggerUnLock);
  type.method("TriggerMystery", &Self::TriggerMystery);
  type.method("TriggerSelected", &Self::TriggerSelected);
  type.method("TriggerMoving", &Self::TriggerMoving);
  type.method("ResetUI", &Self::ResetUI);
  type.method("ResetDefaultMoving", &Self::ResetDefaultMoving);
  type.method("SetToDefaultMovingState", &Self::SetToDefaultMovingState);
  type.method("SetupMysteryMaterial", &Self::SetupMysteryMaterial);
  type.method("UnLockPlayBegin", &Self::UnLockPlayBegin);
  type.method("UnLockPlayFinish", &Self::UnLockPlayFinish);
  type.method("MysteryPlayBegin", &Self::MysteryPlayBegin);
  type.method("MysteryPlayFinish", &Self::MysteryPlayFinish);
  type.method("OnPlayMysteryBG", &Self::OnPlayMysteryBG);
}
