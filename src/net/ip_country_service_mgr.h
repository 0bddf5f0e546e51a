#pragma once
// The player's country and region from the geo-IP service, asked at start-up until a country was
// once found; after that the preferences give it without asking. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "base/json.h"
#include "engine/step/step.h"
#include "engine/step/step_handle.h"
#include "engine/web/web_request.h"
#include "host/promise/promise.h"
#include "reflect/object.h"
#include "reflect/value.h"

class IPCountryServiceMgr final : public reflect::Object {
 public:
  static reflect::Ref<IPCountryServiceMgr> Instance();

  static constexpr int32_t RETRY_TIME = 3;
  /// Seconds of frame time for the whole lookup, over all attempts.
  static constexpr float TIME_OUT = 10.0f;
  /// The address format from the settings ("geoip.detail_url_format", "...v1/ipdetail?t={0}&token={1}");
  /// empty when unset.
  static std::string GEO_DETAIL_URL_Format();
  /// The text agreed with the service and mixed into the token ("geoip.token_salt"). Without it, or
  /// without the format, the lookup ends at once and asks nothing.
  static std::string TOKEN_SALT();

  /// Empty until a lookup has answered.
  std::string m_UserCountryCode;
  std::string m_UserRegionCode;
  float m_GeoIPRequestTime = 0;  ///< seconds spent waiting for answers, over all attempts
  reflect::Ref<engine::StepHandle> m_IPCountryCo;
  bool m_Complete = false;

  /// Starts the lookup on the shared step host (CoroutineStarter; the global runner without one).
  void StartLoadIPInfo();
  /// Resolves once the lookup's step has ended (a frame later when it never started); never rejects.
  std::shared_ptr<Promise<>> WaitForFinishNew();
  /// "US", with a log line, while no country is known.
  std::string GetCountryCode() const;
  std::string GetRegionCode() const { return m_UserRegionCode; }
  float GetGeoIPRequestTime() const { return m_GeoIPRequestTime; }

  // The steps and their parts.
  engine::Step LoadCountryCodeWithRetry();
  engine::Step LoadIPInfo();
  std::string GetGeoIPURL() const;
  static std::string GetUnixSeconds();
  void SetupSuccessGeoIP(reflect::Ref<engine::WebRequest> request);
  void SetupUserCountryCode(const base::Json& answer);
  bool IsLocalDataValid(std::string& countryCode, std::string& regionCode) const;
  void SaveCountryToLocalData();

 private:
  /// `asked`: the frame of the WaitForFinishNew call.
  static engine::Step wait_for(reflect::Ref<IPCountryServiceMgr> self, std::shared_ptr<Promise<>> promise,
                               int32_t asked);
};
