#include "net/ip_country_service_mgr.h"

#include "reflect/builder.h"

reflect::Ref<IPCountryServiceMgr> IPCountryServiceMgr::Instance() {
  static const reflect::Ref<IPCountryServiceMgr> instance = reflect::make<IPCountryServiceMgr>();
  return instance;
}

VUSK_CLASS(IPCountryServiceMgr, reflect::Object) {
  type.static_property("Instance", &Self::Instance);
  type.field("m_UserCountryCode", &Self::m_UserCountryCode);
  type.field("m_UserRegionCode", &Self::m_UserRegionCode);
}
