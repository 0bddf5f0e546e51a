#pragma once
// The global effect table asset ("Assets/Res/Fx/GlobalFxData.asset"): every effect template the
// client can place, in an order that gives each its id.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/data_asset.h"

namespace VUSK::Engine {

class CBaseFX;

enum class EnumFXType : int32_t { Object = 1, Bullet = 2, WorldPosition = 3, Link = 4, UI = 5, Scene = 6 };

/// One record of the table as it is stored.
struct CSerializeFXInfo {
  using IsReflectedValue = void;
  std::string Path;
  EnumFXType Type = EnumFXType::Object;
  float Speed = 0;
  std::string KeyFrame;
  std::string SufferKeyFrame;
  bool operator==(const CSerializeFXInfo&) const = default;
};

}  // namespace VUSK::Engine

class CGlobalFxInfo final : public engine::DataAsset {
 public:
  /// In stored order: a record's id is its position counted from 1.
  std::vector<VUSK::Engine::CSerializeFXInfo> m_FxInfos;
  /// Path to its record's position in m_FxInfos; built when the asset is loaded, not stored. A path
  /// stored twice maps to its later record.
  std::unordered_map<std::string, size_t> m_FxInfoDict;

  void InitDict();
  void OnLoaded() override { InitDict(); }

  /// Authoring: records the component's kind and key frames under `path`, appending a record for a
  /// new path. The speed is left as it is.
  void AddOrUpdateInfo(const std::string& path, const reflect::Ref<VUSK::Engine::CBaseFX>& fx);
  /// Object for a CObjectFX, WorldPosition for anything else.
  static VUSK::Engine::EnumFXType ToFxType(const reflect::Ref<VUSK::Engine::CBaseFX>& fx);
};
