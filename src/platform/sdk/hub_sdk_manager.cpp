/*
 * Forwards purchases, exit handling and data reports from the game and its scripts to SdkV3d.
 * Reports take one path: QMTR or QMTRJsonStr puts JSON text at the back of a static queue, and
 * Update drains that queue through FlushQMTR. Because the queue and its timing are static, a
 * report can be made before Awake has run, but it is sent only once a component is updating. Awake
 * fills the shared Inst slot and OnDestroy clears it; the order, report and button methods are
 * static and need no instance.
 */
#include "platform/sdk/hub_sdk_manager.h"

#include <nlohmann/json.hpp>

#include "base/json.h"
#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "host/app/game_main.h"
#include "host/logging/d.h"
#include "host/utilities/utilities.h"
#include "launch/patch_mgr.h"
#include "platform/sdk/cv_order_info.h"
#include "platform/sdk/sdk_v3d.h"
#include "reflect/builder.h"

namespace {

using CvHubSdk::Vello3d::SdkV3d;

// Nil and scalar values keep their JSON type. Whatever kind is not listed goes through D::text_of
// and so arrives as one JSON string, not as nested JSON.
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

/// The one working record, refilled for every report.
base::Json& working_record() {
  // Being a function-local static, the record still holds the previous report when it is handed
  // out, so a caller has to empty it before writing.
  static base::Json record = base::Json::object();
  return record;
}

}  // namespace

void HubSdkManager::Awake() {
  // The check is handed the slot's previous value, so it has to run before the next line
  // overwrites Inst.
  Utilities::CheckMultipleInst(reflect::Ref<reflect::Object>(Inst));
  Inst = reflect::Ref<HubSdkManager>(this);
  ActiveTime = engine::Time::current().unscaled_time();
  D::Log(reflect::Value("====setPropStr===="));
  SdkV3d::setCallbackModule("HubSdkManager");
}

// When a newer instance has already taken the slot, destroying the older one fails the comparison
// and leaves Inst alone.
void HubSdkManager::OnDestroy() {
  // The slot must not keep a component of a world that is gone.
  if (Inst.get() == this) Inst = nullptr;
}

void HubSdkManager::Update() {
  // The SDK is asked about its exit view only in the frame of a key press.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape) ||
      engine::Input::GetKeyDown(engine::KeyCode::Home)) {
    // Without the feature a key press does nothing here; only openExitView falls back to quitting.
    if (SdkV3d::hasFeature("FEATURE_EXIT_VIEW")) SdkV3d::cvOpenExitView();
  }
  FlushQMTR();
}

void HubSdkManager::FlushQMTR() {
  if (CacheQMTRList.empty()) return;
  const float now = engine::Time::current().realtime_since_startup();
  // The largest float marks that nothing was sent yet. The time is stored after the send, so if
  // cvQMTR throws, the mark stays and the next flush tries the same report again.
  if (FirstQMTRTime == std::numeric_limits<float>::max()) {
    SdkV3d::cvQMTR(CacheQMTRList.front());
    CacheQMTRList.pop_front();
    FirstQMTRTime = now;
    return;
  }
  // With the first report sent at 10.0 s and a wait of 3.0 s, a flush at 13.0 still returns and
  // the first one after 13.0 sends the whole backlog. FirstQMTRTime is not moved again here, so
  // from then on reports leave at the next flush.
  if (now <= FirstQMTRTime + QMTR_WAIT_TIME) return;
  while (!CacheQMTRList.empty()) {
    SdkV3d::cvQMTR(CacheQMTRList.front());
    CacheQMTRList.pop_front();
  }
}

void HubSdkManager::checkOrder(const std::string& productId, const std::string& orderDesc,
                               const std::string& jfExt) {
  if (!SdkV3d::hasLogin()) {
    D::Log(reflect::Value("You hasn't login"));
    return;
  }
  auto order = reflect::make<CvHubSdk::Vello3d::CvOrderInfo>();
  order->productId = productId;
  order->orderDesc = orderDesc;
  order->jfExtInfo = jfExt;
  SdkV3d::cvCheckOrder(order);
}

void HubSdkManager::finishedOrders() {
  std::string line = "finishedOrders: ";
  for (const auto& order : SdkV3d::getCheckedOrders())
    line += "OrderId:" + order->orderId + "\nreciecpt:" + order->transactionReceipt + "\n";
  D::Log(reflect::Value(line));
}

void HubSdkManager::clearOrdersList() {
  for (const auto& order : SdkV3d::getCheckedOrders()) SdkV3d::removeCheckedOrders(order->orderId);
}

void HubSdkManager::QMTR(const std::string& type, const Body* dic) {
  base::Json& record = working_record();
  // Starting from an empty object keeps keys of the previous report out of this one.
  record = base::Json::object();
  record["project"] = "kj1";
  record["source"] = SdkV3d::getAppChannel();
  record["type"] = type;
  record["imei"] = SdkV3d::getMobileIMEI();
  record["udid"] = SdkV3d::getUdid();
  record["app_ver"] = std::to_string(VUSK::Game::GameMain::GetAppGameVersion());
  if (dic) {
    // The fixed fields are already in place, so a caller's "type" or "udid" is dropped while a new
    // key such as "level" is added. The map hands the keys over in sorted order.
    for (const auto& [key, value] : *dic)
      if (!record.contains(key)) record[key] = to_json(value);
  }
  CacheQMTRList.push_back(base::dump_json(record));
}

void HubSdkManager::QMTRTable(const std::string& type, const reflect::Ref<reflect::Table>& dic) {
  if (!dic) return QMTR(type, nullptr);
  Body body;
  dic->for_each([&](const reflect::Value& key, const reflect::Value& value) {
    // Entries whose key is not text are skipped: a table with "a" = 1 and [1] = "x" gives a body
    // holding only "a".
    if (key.kind() == reflect::Value::Kind::Text) body[key.as_text()] = value;
  });
  QMTR(type, &body);
}

void HubSdkManager::QMTRJsonStr(const std::optional<std::string>& jsonStr) {
  if (!jsonStr || jsonStr->empty()) {
    D::LogError(reflect::Value("!!! QMTRJsonStr jsonStr == null"));
    return;
  }
  // The text is queued as it is, without the fixed fields that QMTR adds.
  CacheQMTRList.push_back(*jsonStr);
}

std::string HubSdkManager::GetMediaPath() const { return VUSK::Engine::PatchMgr::Inst().get_MediaPath(); }

void HubSdkManager::showFloatBtn() { SdkV3d::cvSetFloatBtnVisible(true); }

void HubSdkManager::hideFloatBtn() { SdkV3d::cvSetFloatBtnVisible(false); }

void HubSdkManager::openExitView() {
  if (SdkV3d::hasFeature("FEATURE_EXIT_VIEW")) {
    SdkV3d::cvOpenExitView();
    return;
  }
  SdkV3d::exit();
  engine::Application::current().quit(0);
}

void HubSdkManager::hasNotification() {
  D::Log(reflect::Value(SdkV3d::cvHasNotification() ? "You has Notification" : "You hasn't Notification"));
}

std::string HubSdkManager::BodyText(const Body& body) {
  // Uses its own object, so logging a body leaves the shared working record untouched.
  base::Json out = base::Json::object();
  for (const auto& [key, value] : body) out[key] = to_json(value);
  return base::dump_json(out);
}

VUSK_CLASS(HubSdkManager, engine::Component) {
  type.constructor<>();
  type.static_property("Inst", &Self::get_Inst);
  type.field("ActiveTime", &Self::ActiveTime);
  type.static_field("QMTR_WAIT_TIME", &Self::QMTR_WAIT_TIME);
  type.static_field("FirstQMTRTime", &Self::FirstQMTRTime);
  type.method("checkOrder", &Self::checkOrder);
  type.method("finishedOrders", &Self::finishedOrders);
  type.method("clearOrdersList", &Self::clearOrdersList);
  // Scripts reach QMTRTable under the name "QMTR"; the nil default lets them leave the table out,
  // which gives a report of the fixed fields alone.
  type.method("QMTR", &Self::QMTRTable).defaults(reflect::Value());
  type.method("QMTRJsonStr", &Self::QMTRJsonStr);
  type.method("GetMediaPath", &Self::GetMediaPath);
  type.method("showFloatBtn", &Self::showFloatBtn);
  type.method("hideFloatBtn", &Self::hideFloatBtn);
  type.method("openExitView", &Self::openExitView);
  type.method("openGMView", &Self::openGMView);
  type.method("hasNotification", &Self::hasNotification);
}
