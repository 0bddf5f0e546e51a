#include "net/ip_country_service_mgr.h"

#include <nlohmann/json.hpp>

#include "base/text.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "host/coroutine/coroutine_starter.h"
#include "host/helpers/utility.h"
#include "host/logging/d.h"
#include "host/settings/settings.h"
#include "host/timing/time_watcher.h"
#include "host/utilities/extensions.h"
#include "host/utilities/utilities.h"
#include "launch/patch_mgr.h"
#include "reflect/builder.h"

namespace {

std::string setting(const char* key) {
  return Settings::current().has(key) ? Settings::current().get_string(key) : std::string();
}

reflect::Ref<engine::StepHandle> run_shared(engine::Step step) {
  if (CoroutineStarter* host = CoroutineStarter::Instance()) return host->StartCoroutine(std::move(step));
  return engine::StepRunner::global().start(std::move(step));
}

reflect::Ref<VUSK::Engine::LocalData> record() { return VUSK::Engine::PatchMgr::Inst().GetLocalData(); }

}  // namespace

reflect::Ref<IPCountryServiceMgr> IPCountryServiceMgr::Instance() {
  static const reflect::Ref<IPCountryServiceMgr> instance = reflect::make<IPCountryServiceMgr>();
  return instance;
}

std::string IPCountryServiceMgr::GEO_DETAIL_URL_Format() { return setting("geoip.detail_url_format"); }

std::string IPCountryServiceMgr::TOKEN_SALT() { return setting("geoip.token_salt"); }

void IPCountryServiceMgr::StartLoadIPInfo() { m_IPCountryCo = run_shared(LoadCountryCodeWithRetry()); }

std::shared_ptr<Promise<>> IPCountryServiceMgr::WaitForFinishNew() {
  auto promise = Promise<>::Create();
  run_shared(
      wait_for(reflect::Ref<IPCountryServiceMgr>(this), promise, engine::Time::current().frame_count()));
  return promise;
}

engine::Step IPCountryServiceMgr::wait_for(reflect::Ref<IPCountryServiceMgr> self,
                                           std::shared_ptr<Promise<>> promise, int32_t asked) {
  const engine::NextFrame next;
  if (self->m_IPCountryCo) {
    const reflect::Ref<engine::StepHandle> lookup = self->m_IPCountryCo;
    co_await lookup;
    co_await next;
  } else if (engine::Time::current().frame_count() == asked) {
    co_await next;  // a runner that defers first turns has waited a frame already
  }
  promise->Resolve();
}

std::string IPCountryServiceMgr::GetCountryCode() const {
  if (m_UserCountryCode.empty()) {
    D::Log(reflect::Value("!!! return default GetCountryCode US"));
    return "US";
  }
  return m_UserCountryCode;
}

engine::Step IPCountryServiceMgr::LoadCountryCodeWithRetry() {
  reflect::Ref<IPCountryServiceMgr> self(this);
  std::string country, region;
  if (IsLocalDataValid(country, region)) {
    m_UserCountryCode = country;
    m_UserRegionCode = region;
    D::LogFormat("!!! LoadCountryCodeWithRetry load Saved CountryCode: {0} RegionCode: {1}",
                 {reflect::Value(country), reflect::Value(region)});
    co_return;
  }
  // Start-up waits for this lookup: without a configured service there is nothing to wait for.
  if (GEO_DETAIL_URL_Format().empty() || TOKEN_SALT().empty()) {
    D::LogError(
        reflect::Value("LoadCountryCodeWithRetry: the settings name no geo-IP service "
                       "(geoip.detail_url_format, geoip.token_salt)"));
    co_return;
  }
  int32_t attempt = 0;
  do {
    ++attempt;
    engine::Step one = LoadIPInfo();
    co_await std::move(one);
  } while (!m_Complete && attempt < RETRY_TIME);
  D::LogFormat(
      "!!! LoadCountryCodeWithRetry CountryCode: {0} RegionCode: {1}, requestTime = {2}, tryTime: {3}",
      {reflect::Value(m_UserCountryCode), reflect::Value(m_UserRegionCode),
       reflect::Value(m_GeoIPRequestTime), reflect::Value(attempt)});
}

engine::Step IPCountryServiceMgr::LoadIPInfo() {
  reflect::Ref<IPCountryServiceMgr> self(this);
  TimeTracker::Instance()->TraceEvent("LoadIPInfo begin");
  std::string url;
  try {
    url = GetGeoIPURL();
  } catch (const std::exception& e) {
    D::LogException(e);
    url = GEO_DETAIL_URL_Format();
  }
  auto request = engine::WebRequest::Get(url);
  struct Release {
    reflect::Ref<engine::WebRequest>& request;
    ~Release() {
      if (request) request->Dispose();
    }
  } release{request};
  request->SendWebRequest();
  const engine::NextFrame next;
  while (!request->isDone()) {
    m_GeoIPRequestTime += engine::Time::current().delta_time();
    if (m_GeoIPRequestTime > TIME_OUT) {
      request->Dispose();
      request = nullptr;
      m_UserCountryCode.clear();
      m_UserRegionCode.clear();
      m_Complete = true;
      break;
    }
    co_await next;
  }
  if (request) SetupSuccessGeoIP(std::exchange(request, nullptr));
  SaveCountryToLocalData();
  TimeTracker::Instance()->TraceEvent("LoadIPInfo end");
}

std::string IPCountryServiceMgr::GetGeoIPURL() const {
  const std::string seconds = GetUnixSeconds();
  const std::string token = Utilities::GetStringMD5(seconds + TOKEN_SALT());
  const std::string url =
      base::replace_all(base::replace_all(GEO_DETAIL_URL_Format(), "{0}", seconds), "{1}", token);
  return Extensions::MakeTimestampURL(url).value_or(url);
}

std::string IPCountryServiceMgr::GetUnixSeconds() {
  return std::to_string(VUSK::Engine::Utility::TotalSeconds(engine::utc_now()));
}

void IPCountryServiceMgr::SetupSuccessGeoIP(reflect::Ref<engine::WebRequest> request) {
  if (request->error || request->responseCode() != 200) {
    request->Dispose();
    return;
  }
  const std::string text = request->text();
  request->Dispose();
  try {
    const base::Json answer = base::parse_json(text);
    const auto status = answer.find("status");
    if (answer.is_object() && status != answer.end() && status->is_number_integer() && *status == 200)
      SetupUserCountryCode(answer);
  } catch (const std::exception& e) {
    D::LogException(e);
  }
  m_Complete = !m_UserCountryCode.empty();
}

void IPCountryServiceMgr::SetupUserCountryCode(const base::Json& answer) {
  const auto data = answer.find("data");
  if (data != answer.end() && data->is_array() && data->size() == 3) {
    m_UserCountryCode = (*data)[0].is_string() ? (*data)[0].get<std::string>() : std::string();
    m_UserRegionCode = (*data)[1].is_string() ? (*data)[1].get<std::string>() : std::string();
  } else {
    m_UserCountryCode.clear();
    m_UserRegionCode.clear();
  }
}

bool IPCountryServiceMgr::IsLocalDataValid(std::string& countryCode, std::string& regionCode) const {
  const auto data = record();
  if (!data) return false;
  countryCode = data->get_CountryCode();
  regionCode = data->get_RegionCode();
  return !countryCode.empty();
}

void IPCountryServiceMgr::SaveCountryToLocalData() {
  const auto data = record();
  if (!data || m_UserCountryCode.empty()) return;
  data->set_CountryCode(m_UserCountryCode);
  data->set_RegionCode(m_UserRegionCode);
}

VUSK_CLASS(IPCountryServiceMgr, reflect::Object) {
  type.static_property("Instance", &Self::Instance);
  type.field("m_UserCountryCode", &Self::m_UserCountryCode);
  type.field("m_UserRegionCode", &Self::m_UserRegionCode);
  type.field("m_GeoIPRequestTime", &Self::m_GeoIPRequestTime);
  type.field("m_IPCountryCo", &Self::m_IPCountryCo);
  type.field("m_Complete", &Self::m_Complete);
  type.method("StartLoadIPInfo", &Self::StartLoadIPInfo);
  type.method("GetCountryCode", &Self::GetCountryCode);
  type.method("GetRegionCode", &Self::GetRegionCode);
  type.method("GetGeoIPRequestTime", &Self::GetGeoIPRequestTime);
}
