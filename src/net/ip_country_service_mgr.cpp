#include "net/ip_country_service_mgr.h"

#include "host/logging/d.h"
#include "reflect/builder.h"

reflect::Ref<IPCountryServiceMgr> IPCountryServiceMgr::Instance() {
  static const reflect::Ref<IPCountryServiceMgr> instance = reflect::make<IPCountryServiceMgr>();
  return instance;
}

std::string IPCountryServiceMgr::GetCountryCode() const {
  if (m_UserCountryCode.empty()) {
    D::Log(reflect::Value("!!! return default GetCountryCode US"));
    return "US";
  }
  return m_UserCountryCode;
}

VUSK_CLASS(IPCountryServiceMgr, reflect::Object) {
  type.static_property("Instance", &Self::Instance);
  type.field("m_UserCountryCode", &Self::m_UserCountryCode);
  type.field("m_UserRegionCode", &Self::m_UserRegionCode);
  type.field("m_GeoIPRequestTime", &Self::m_GeoIPRequestTime);
  type.method("GetCountryCode", &Self::GetCountryCode);
  type.method("GetRegionCode", &Self::GetRegionCode);
  type.method("GetGeoIPRequestTime", &Self::GetGeoIPRequestTime);
}
