#include <array>
#include <string_view>

#include "engine/app/application.h"
#include "host/utilities/utilities.h"
#include "reflect/hotfix.h"

std::string Utilities::GetSystemLanguage() {
  VUSK_HOTFIX_STATIC(&Utilities::GetSystemLanguage);
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kCodes = {{
      {"Arabic", "AR"},
      {"Belarusian", "RU"},
      {"Russian", "RU"},
      {"Chinese", "CN"},
      {"Chinese Simplified", "CN"},
      {"Chinese Traditional", "ZH_T"},
      {"French", "FR"},
      {"German", "DE"},
      {"Italian", "IT"},
      {"Japanese", "JP"},
      {"Korean", "KO"},
      {"Portuguese", "PT_BR"},
      {"Spanish", "ES"},
  }};
  const std::string& language = engine::Application::current().system_language;
  for (const auto& [name, code] : kCodes) {
    if (name == language) return std::string(code);
  }
  return "EN";
}
