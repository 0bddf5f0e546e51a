/*
 * Creates an order by a signed form POST and turns the answer into a Payment. apply checks the
 * settings, signs the text built by text_to_sign, sends the request and then blocks while polling
 * it. Failures before a usable answer come back as a Payment with an error text, while a malformed
 * answer throws. The timestamp and the field values must be the same in the signed text and in the
 * request.
 */
#include "platform/sdk/order_apply.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

#include "base/base64.h"
#include "base/digest.h"
#include "base/failure.h"
#include "base/json.h"
#include "engine/time/clock.h"
#include "engine/web/web_request.h"
#include "host/settings/settings.h"
#include "reflect/builder.h"

namespace CvHubSdk::Vello3d {

namespace {

reflect::Ref<Payment> failed(std::string error) {
  auto payment = reflect::make<Payment>();
  payment->error_msg = std::move(error);
  return payment;
}

}  // namespace

// Timestamp 1700000000, uid "7", goods "gem", price "6" and game "g1" give the lines POST,
// 1700000000, uid=7&goods_name=gem&price=6 and /vorl/games/g1/orders. The path comes from the game
// id, so changing the URL setting does not change the signed text.
std::string OrderApply::text_to_sign(int64_t timestamp, const std::string& uid, const std::string& goods_name,
                                     const std::string& price, const std::string& game_id) {
  const std::string query = "uid=" + uid + "&goods_name=" + goods_name + "&price=" + price;
  return "POST\n" + std::to_string(timestamp) + "\n" + query + "\n/vorl/games/" + game_id + "/orders";
}

std::string OrderApply::sign(const std::string& api_key, const std::string& text) {
  return base::base64_encode(
      base::hmac(base::DigestKind::Sha1, base::as_bytes(api_key), base::as_bytes(text)));
}

reflect::Ref<Payment> OrderApply::apply(const std::string& uid, const std::string& goods_name,
                                        const std::string& price) {
  const Settings& settings = Settings::current();
  // The first setting found absent or empty ends the call before anything is sent, and the error
  // names its key.
  for (const char* key : {kApiKeyKey, kGameIdKey, kUrlKey})
    if (!settings.has(key) || settings.get_string(key).empty())
      return failed(std::string("the payment service is not configured: no ") + key);
  const std::string game_id = settings.get_string(kGameIdKey);
  const double timeout = settings.has(kTimeoutKey) ? settings.get_number(kTimeoutKey) : 30.0;

  auto form = reflect::make<engine::WebForm>();
  form->AddField("uid", uid);
  form->AddField("goods_name", goods_name);
  form->AddField("price", price);
  // Integer division drops the fraction: 1700000000999 ms becomes 1700000000 s.
  const int64_t timestamp = engine::utc_now().to_unix_milliseconds() / 1000;
  const std::string signature =
      sign(settings.get_string(kApiKeyKey), text_to_sign(timestamp, uid, goods_name, price, game_id));

  auto request = engine::WebRequest::PostForm(settings.get_string(kUrlKey), form);
  request->SetRequestHeader("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
  request->SetRequestHeader("Authorization", "VORL :" + signature);
  request->SetRequestHeader("X-Vorl-Timestamp", std::to_string(timestamp));
  // Disposes the request on every way out, whether a time-out, an error, an exception or success.
  // It is declared after request, so it is destroyed first and its reference is still valid.
  struct Release {
    reflect::Ref<engine::WebRequest>& request;
    ~Release() { request->Dispose(); }
  } release{request};
  request->SendWebRequest();

  // The caller waits on the main thread: the request is polled, without frames, against the wall clock.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
  // Completion is tested before the deadline, so an answer that is already in is accepted even
  // when the time has just run out. The steady clock keeps the wait unaffected by changes to the
  // system time.
  while (!request->isDone()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      request->Abort();
      return failed(fmt::format("the payment service did not answer within {} s", timeout));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Comes before parsing, so a transport error is returned as a Payment and does not surface as a
  // parse failure.
  if (request->error) return failed(*request->error);

  const base::Json body = base::parse_json(request->text());
  const auto order = body.is_object() ? body.find("order") : body.end();
  if (order == body.end() || !order->is_object())
    base::fail(base::FailureKind::Parse, "the payment service's answer has no \"order\" object");
  auto payment = reflect::make<Payment>();
  payment->success = true;
  // A text id is taken without quotes and another type as its JSON text, so 42 becomes "42". An
  // absent id leaves order_id at its default and the payment still counts as a success.
  if (const auto id = order->find("id"); id != order->end())
    payment->order_id = id->is_string() ? id->get<std::string>() : base::dump_json(*id);
  return payment;
}

}  // namespace CvHubSdk::Vello3d

VUSK_CLASS(CvHubSdk::Vello3d::OrderApply, reflect::Object) {
  type.constructor<>();
  type.method("apply", &Self::apply);
}
