#pragma once
// The community cup's board in a 3D scene: shows the texture of the current round, or cycles the
// billboard textures, on its own mesh renderer.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/step/step.h"

class CommunityCupRoundInfoChange : public engine::Component {
 public:
  std::vector<reflect::Ref<engine::Texture>> roundInfoTextureList;
  std::vector<reflect::Ref<engine::Texture>> billboardTextureList;
  float displayTime = 20;  ///< seconds a billboard texture shows
  int32_t displayIndex = 0;
  reflect::Ref<engine::MeshRenderer> meshRenderer;

  void SetRoundInfo(int32_t index);
  void SetBillboardInfo(int32_t index);
  /// Restarts the cycle with this time; nothing for a time of 0 or less.
  void StartPlayBillboard(float displayTime);

  void Awake() override;

 private:
  void ShowTexture(const std::vector<reflect::Ref<engine::Texture>>& list, int32_t index,
                   const char* no_renderer, const char* out_of_range);
  engine::Step Billboard();
};
