#include "launch/checksum_data.h"

#include "base/text.h"
#include "reflect/builder.h"

namespace VUSK::Engine {

bool CheckSumData::IsDeleted() const {
  return filesize == -1 && checksum1 == 0 && checksum2 == 0 && version == -1 && patchVersion == -1;
}

int32_t CheckSumData::CompareTo(const CheckSumData& other) const {
  return base::compare_ordinal_ignore_case(filename, other.filename);
}

}  // namespace VUSK::Engine

VUSK_CLASS(VUSK::Engine::CheckSumData, void) {
  type.constructor<>();
  type.field("filename", &Self::filename);
  type.field("filesize", &Self::filesize);
  type.field("checksum1", &Self::checksum1);
  type.field("checksum2", &Self::checksum2);
  type.field("version", &Self::version);
  type.field("patchVersion", &Self::patchVersion);
  type.method("IsDeleted", &Self::IsDeleted);
  type.method("CompareTo", &Self::CompareTo);
}

VUSK_CLASS(VUSK::Engine::PackageMetaInfo, void) {
  type.constructor<>();
  type.field("recentPatchCount", &Self::recentPatchCount);
  type.field("recentMaxFile", &Self::recentMaxFile);
  type.field("recentMaxSize", &Self::recentMaxSize);
  type.field("oldMaxFile", &Self::oldMaxFile);
  type.field("oldMaxSize", &Self::oldMaxSize);
}

VUSK_CLASS(VUSK::Engine::CResourceCheckSumData, engine::DataAsset) {
  type.constructor<>();
  type.field("GlobalData", &Self::GlobalData);
  type.field("packageMetaInfo", &Self::packageMetaInfo);
}
