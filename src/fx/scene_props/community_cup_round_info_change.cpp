/*
 * Puts a texture from one of two lists on the object's own mesh renderer, either by index or in a
 * timed cycle. Both setters go through ShowTexture, which checks the renderer and the index.
 * StartPlayBillboard starts a chain of Billboard steps that share displayTime and displayIndex.
 * Awake must have found the renderer, or each attempt only logs an error.
 */
#include "fx/scene_props/community_cup_round_info_change.h"

#include "engine/scene/scene_object.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

void CommunityCupRoundInfoChange::Awake() {
  meshRenderer = gameObject()->GetComponent<engine::MeshRenderer>();
}

// The messages come from the caller so that the log names the setter that failed. On either error
// the texture already showing stays.
void CommunityCupRoundInfoChange::ShowTexture(const std::vector<reflect::Ref<engine::Texture>>& list,
                                              int32_t index, const char* no_renderer,
                                              const char* out_of_range) {
  if (!meshRenderer) return D::LogError(reflect::Value(std::string(no_renderer)));
  if (index < 0 || index >= int32_t(list.size()))
    return D::LogError(reflect::Value(std::string(out_of_range)));
  meshRenderer->material()->SetTexture("_MainTex", list[index]);
}

void CommunityCupRoundInfoChange::SetRoundInfo(int32_t index) {
  ShowTexture(roundInfoTextureList, index,
              "CommunityCupRoundInfoChange SetRoundInfo fail! meshRenderer is null",
              "CommunityCupRoundInfoChange SetRoundInfo fail! Out of index!");
}

void CommunityCupRoundInfoChange::SetBillboardInfo(int32_t index) {
  ShowTexture(billboardTextureList, index,
              "CommunityCupRoundInfoChange SetBillboardInfo fail! meshRenderer is null",
              "CommunityCupRoundInfoChange SetBillboardInfo fail! Out of index!");
}

void CommunityCupRoundInfoChange::StartPlayBillboard(float time) {
  if (time <= 0) return;
  displayTime = time;
  // A chain left running would advance the same displayIndex beside the new one and skip textures.
  // The index is kept, so the cycle resumes at the current texture.
  StopAllCoroutines();
  StartCoroutine(Billboard());
}

engine::Step CommunityCupRoundInfoChange::Billboard() {
  // One step a texture, each starting the next, as long as the component runs.
  SetBillboardInfo(displayIndex);
  co_await engine::WaitForSeconds{displayTime};
  const int32_t count = int32_t(billboardTextureList.size());
  // The list is measured after the wait, as it may have changed meanwhile. With three textures,
  // index 2 goes to 3 % 3 = 0. An empty list skips the modulo, which would divide by zero.
  displayIndex = count > 0 ? (displayIndex + 1) % count : displayIndex + 1;
  StartCoroutine(Billboard());
}

VUSK_CLASS(CommunityCupRoundInfoChange, engine::Component) {
  type.constructor<>();
  type.field("roundInfoTextureList", &Self::roundInfoTextureList);
  type.field("billboardTextureList", &Self::billboardTextureList);
  type.field("displayTime", &Self::displayTime);
  type.field("displayIndex", &Self::displayIndex);
  type.field("meshRenderer", &Self::meshRenderer);
  type.method("SetRoundInfo", &Self::SetRoundInfo);
  type.method("SetBillboardInfo", &Self::SetBillboardInfo);
  type.method("StartPlayBillboard", &Self::StartPlayBillboard);
}
