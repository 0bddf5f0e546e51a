#pragma once
// The player's country and region from the geo-IP lookup. Only the result is held here so far; the
// lookup itself runs on the HTTP helpers, which do not exist yet.
#include <string>

#include "reflect/object.h"

class IPCountryServiceMgr final : public reflect::Object {
 public:
  static reflect::Ref<IPCountryServiceMgr> Instance();

  /// Empty until a lookup has answered.
  std::string m_UserCountryCode;
  std::string m_UserRegionCode;
  float m_GeoIPRequestTime = 0;  ///< seconds spent waiting for answers, over all attempts

  /// "US", with a log line, while no country is known.
  std::string GetCountryCode() const;
  std::string GetRegionCode() const { return m_UserRegionCode; }
  float GetGeoIPRequestTime() const { return m_GeoIPRequestTime; }
};
