#include "host/utilities/utilities.h"

#include "reflect/builder.h"

namespace {
constexpr const char* kPackageChannel = "UseQmtr";
}

std::string Utilities::GetPackageChannel() { return kPackageChannel; }

bool Utilities::IsQmtr() { return GetPackageChannel() == "UseQmtr"; }

VUSK_CLASS(Utilities, void) {
  type.method("GetPackageChannel", &Self::GetPackageChannel);
  type.method("IsQmtr", &Self::IsQmtr);
  type.method("GetSystemLanguage", &Self::GetSystemLanguage);
}
