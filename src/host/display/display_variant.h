#pragma once
// Region-specific replacement of what a scene object shows. Each variant picks the pair of the
// build's region at creation; its subclass loads and applies the asset.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

struct VariantData {
  using IsReflectedValue = void;
  std::string channelName;
  std::string path;
  friend bool operator==(const VariantData&, const VariantData&) = default;
};

class IDisplayVariant {
 public:
  virtual ~IDisplayVariant() = default;
  virtual bool IsFinish() = 0;
};

class DisplayVariantBase : public engine::Component, public IDisplayVariant {
 public:
  /// Finished when no pair was chosen, else when the subclass's load is done or failed.
  bool IsFinish() override;
  virtual bool IsLoadFinish() = 0;
  const std::optional<VariantData>& get_VariantData() const { return _variantData; }

  /// The first pair whose channel is `region` exactly; none for an empty region.
  static std::optional<VariantData> Choose(const std::vector<VariantData>& list, const std::string& region);

  std::vector<VariantData> _variantDataList;  ///< set on the template; a missing list reads as empty

 protected:
  /// Subclasses call this first, then start loading the chosen path.
  void Awake() override;
  /// Subclasses release their asset first, then call this.
  void OnDestroy() override;

  std::optional<VariantData> _variantData;
};

/// Every live variant, so that a scene load can wait until all have finished.
class DisplayVariantManager final {
 public:
  static DisplayVariantManager& Instance();
  void Register(IDisplayVariant* variant) { _variantList.push_back(variant); }
  void UnRegister(IDisplayVariant* variant);
  bool IsAllFinish() const;

 private:
  DisplayVariantManager() { _variantList.reserve(16); }
  std::vector<IDisplayVariant*> _variantList;
};
