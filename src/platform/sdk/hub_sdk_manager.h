#pragma once
// The game's owner of the publisher SDK, a component on the scene object "HubSdkManager" beside the
// callback receiver: it registers that object for the SDK's messages, opens the SDK's exit view on
// the back or Home key, starts purchases, and feeds the SDK's data reports through a queue that
// sends the first report at once and holds the rest until three seconds after it.
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "reflect/table.h"
#include "reflect/value.h"

class HubSdkManager : public engine::Component {
 public:
  using Body = std::map<std::string, reflect::Value>;

  /// The newest instance; none before the first.
  static reflect::Ref<HubSdkManager> get_Inst() { return Inst; }

  /// Unscaled engine time at creation, in seconds.
  float ActiveTime = 0;

  static inline float QMTR_WAIT_TIME = 3.0f;
  /// Report texts waiting to be sent, oldest first. Static: reports made before the component exists
  /// wait for it.
  static inline std::deque<std::string> CacheQMTRList;
  /// Real time since start at which the first report was sent; the largest float until then.
  static inline float FirstQMTRTime = std::numeric_limits<float>::max();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// Starts a purchase when the SDK reports a sign-in; the answer comes later as "OnOrderCheck".
  static void checkOrder(const std::string& productId, const std::string& orderDesc,
                         const std::string& jfExt);
  static void finishedOrders();
  static void clearOrdersList();
  /// Builds a report: "project", "source", "type", "imei", "udid", "app_ver", then each of the
  /// caller's keys not already present, in the caller's order; queues its JSON text.
  static void QMTR(const std::string& type, const Body* dic);
  /// Queues a ready report text; an absent or empty one is refused with an error line.
  static void QMTRJsonStr(const std::optional<std::string>& jsonStr);
  /// The patch manager's media folder.
  std::string GetMediaPath() const;

  static void showFloatBtn();
  static void hideFloatBtn();
  /// The SDK's exit view when it has one; otherwise the SDK exits and the application quits.
  static void openExitView();
  static void openGMView() {}
  static void hasNotification();

  /// A body as JSON text, as logs show it.
  static std::string BodyText(const Body& body);
  /// QMTR as scripts call it: a table's text keys (nil for none).
  static void QMTRTable(const std::string& type, const reflect::Ref<reflect::Table>& dic);

 private:
  /// Sends what is due. A report leaves the queue only once it was sent, so a failing send loses
  /// none and repeats none.
  static void FlushQMTR();

  static inline reflect::Ref<HubSdkManager> Inst;
};
