#include "platform/hub_sdk_manager.h"

#include <nlohmann/json.hpp>

#include "base/json.h"
#include "host/app/app_client.h"
#include "host/app/game_main.h"
#include "host/logging/d.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"

namespace {

base::Json to_json(const reflect::Value& value) {
  using Kind = reflect::Value::Kind;
  switch (value.kind()) {
    case Kind::Nil:
      return nullptr;
    case Kind::Bool:
      return value.as_bool();
    case Kind::Integer:
      return value.as_int();
    case Kind::Number:
      return value.as_number();
    case Kind::Text:
      return value.as_text();
    default:
      return D::text_of(value);
  }
}

}  // namespace

std::string HubSdkManager::MakeRecord(const std::string& type, const Body* body) {
  base::Json record = base::Json::object();
  record["project"] = "po95";
  record["source"] = Utilities::GetPackageChannel();
  record["type"] = type;
  record["imei"] = "";  // the desktop has no modem identity
  record["udid"] = VUSK::Engine::CAppClient::LoadUUIDFromLocal();
  record["app_ver"] = VUSK::Game::GameMain::GetAppGameVersion();
  if (body) {
    for (const auto& [key, value] : *body) {
      if (!record.contains(key)) record[key] = to_json(value);
    }
  }
  return base::dump_json(record);
}

std::string HubSdkManager::BodyText(const Body& body) {
  base::Json out = base::Json::object();
  for (const auto& [key, value] : body) out[key] = to_json(value);
  return base::dump_json(out);
}

void HubSdkManager::QMTR(const std::string& type, const Body* body) {
  m_QmtrQueue.push_back(MakeRecord(type, body));
}

std::string HubSdkManager::TakeDue(double now_seconds) {
  if (m_QmtrQueue.empty()) return {};
  if (m_SentCount == 1 && now_seconds - m_FirstSentAt < 3.0) return {};
  if (m_SentCount == 0) m_FirstSentAt = now_seconds;
  ++m_SentCount;
  std::string record = std::move(m_QmtrQueue.front());
  m_QmtrQueue.pop_front();
  return record;
}
