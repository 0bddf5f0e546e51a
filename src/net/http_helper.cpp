/*
 * Runs web requests as coroutine steps and reports each outcome through a callback. Most void
 * methods start their step at once through run_on_main, while those returning a handle give it
 * back unstarted. A step holds its request in a Release, so the request is disposed of however the
 * step ends. The server-list download also keeps its handle and its two delegates in static
 * fields, so that a new call can replace a running one. Notices build on DownloadFile and compare
 * digests with the patch manager's local record.
 */
#include "net/http_helper.h"

#include <nlohmann/json.hpp>

#include <filesystem>

#include "base/base64.h"
#include "base/digest.h"
#include "base/file.h"
#include "base/json.h"
#include "base/text.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/folders.h"
#include "engine/time/clock.h"
#include "host/analytics/event_post_manager.h"
#include "host/app/app_client.h"
#include "host/app/game_main.h"
#include "host/logging/d.h"
#include "host/settings/settings.h"
#include "host/utilities/extensions.h"
#include "launch/patch_mgr.h"
#include "reflect/builder.h"
#include "resource/cacheable_download_handler.h"
#include "resource/web_picture_rules.h"

namespace VUSK::Engine::Network {

namespace {

using engine::WebRequest;
using engine::WebResult;
using reflect::Ref;

/// Lets go of the request when the step ends in any way, stopped or failed included.
struct Release {
  Ref<WebRequest> request;
  // The holder lives in the coroutine frame, so destroying a suspended step runs this too. The
  // test covers DoPostFile, which declares its holder before there is a request.
  ~Release() {
    if (request) request->Dispose();
  }
};

/// Sends the request and waits until it has ended, and then one frame more.
engine::Step SendAndSettle(Ref<WebRequest> request) {
  request->SendWebRequest();
  const engine::WaitUntil done = request->wait();
  co_await done;
  const engine::NextFrame next;
  co_await next;
}

// Uses the address as it is when no stamped one can be made.
std::string stamped(const std::string& url) { return Extensions::MakeTimestampURL(url).value_or(url); }

/// No error text and exactly 200.
bool succeeded(const WebRequest& request) { return !request.error && request.responseCode() == 200; }

/// Runs on the main object; without one (no client running) on the process's shared runner.
Ref<engine::StepHandle> run_on_main(engine::Step step) {
  if (auto* main = VUSK::Game::GameMain::Inst) return main->StartCoroutine(std::move(step));
  return engine::StepRunner::global().start(std::move(step));
}

/// A table's pairs whose key and value are both texts, in the table's own order.
template <class Visit>
void string_pairs(const Ref<reflect::Table>& table, Visit visit) {
  if (!table) return;
  table->for_each([&](const reflect::Value& key, const reflect::Value& value) {
    // Pairs with another kind on either side are passed over without a word: of name = "a" and
    // level = 5, only name is visited.
    if (key.kind() == reflect::Value::Kind::Text && value.kind() == reflect::Value::Kind::Text)
      visit(key.as_text(), value.as_text());
  });
}

}  // namespace

// The trailing slash is part of the value; VOICE_CACHE_DIR appends to it directly.
std::string HTTPHelper::CACHE_DIR() { return engine::Folders::current().temporary_cache() + "/"; }

std::string HTTPHelper::VOICE_CACHE_DIR() { return CACHE_DIR() + "voices/"; }

// The delegates are static and would outlive the component, keeping hold of their targets. A
// server-list download still running finds them empty and reports to nobody.
void HTTPHelper::OnDestroy() {
  m_ServerListDownloadOk = nullptr;
  m_ServerListDownloadFailed = nullptr;
}

// Object-storage form upload.

std::string HTTPHelper::getPolicy(const std::string& s3Bucket, const std::string& key) {
  // A tick is 100 nanoseconds, so 86400 seconds times 10,000,000 is one day. The product,
  // 864,000,000,000, does not fit 32 bits, hence the int64_t.
  const base::DateTime expiry = engine::utc_now().add_ticks(int64_t{86400} * 10'000'000);
  base::Json policy = base::Json::object();
  policy["expiration"] = expiry.format("yyyy-MM-dd'T'HH:mm:ss") + "Z";
  base::Json conditions = base::Json::array();
  // A braced list of name and value pairs becomes a JSON object, here one with the single member
  // bucket. The conditions below that are lists are built with array. The fields DoPostFile adds
  // must meet all of these: a changed acl or Content-Type has to change in both places, or the
  // storage refuses the form.
  conditions.push_back({{"bucket", s3Bucket}});
  conditions.push_back({{"acl", "public-read"}});
  conditions.push_back(base::Json::array({"eq", "$key", key}));
  conditions.push_back(base::Json::array({"starts-with", "$Content-Type", "application/octet-stream"}));
  policy["conditions"] = std::move(conditions);
  return policy.dump();
}

Ref<engine::StepHandle> HTTPHelper::PostFile_S3(
    const std::string& s3Bucket, const std::string& key, const std::string& path,
    reflect::Delegate<void(bool, std::string)> onUploadFinishCallback) {
  return DoPostFile(s3Bucket, key, path, std::move(onUploadFinishCallback)).unstarted();
}

// Takes its arguments by value because the step runs after PostFile_S3 has returned; references
// would dangle by then. The same holds for the other steps here.
engine::Step HTTPHelper::DoPostFile(std::string s3Bucket, std::string key, std::string path,
                                    reflect::Delegate<void(bool, std::string)> onUploadFinishCallback) {
  Release held;
  // Covers the preparation only. An exception while the file is read or the form is built is
  // logged and answered with false and the key, so the caller still hears of it.
  try {
    const std::string policy = base::base64_encode(base::as_bytes(getPolicy(s3Bucket, key)));
    const std::string secret = Settings::current().get_string("s3_form.secret");
    // The signature covers the base64 text of the policy, not its JSON, and that same text goes
    // into the policy field, since the storage signs what it receives and compares.
    const std::string signature = base::base64_encode(
        base::hmac(base::DigestKind::Sha1, base::as_bytes(secret), base::as_bytes(policy)));
    auto form = reflect::make<engine::WebForm>();  // BuildPostRequest_S3
    form->AddField("key", key);
    form->AddField("acl", "public-read");
    form->AddField("Content-Type", "application/octet-stream");
    form->AddField("AWSAccessKeyId", Settings::current().get_string("s3_form.access_key_id"));
    form->AddField("policy", policy);
    form->AddField("signature", signature);
    // The key serves twice, as the name of the stored object and as the file's name below path.
    const std::string file = path + "/" + key;
    // The storage ignores form fields that come after the file, so new fields belong above this
    // call.
    form->AddBinaryData("file", base::read_file_bytes(file), std::filesystem::path(file).filename().string(),
                        "text/plain");
    held.request =
        WebRequest::PostMultipart(Settings::current().get_string("s3_form.endpoint") + "/" + s3Bucket, form);
  } catch (const std::exception& e) {
    D::LogException(e);
    if (onUploadFinishCallback) onUploadFinishCallback(false, key);
    co_return;
  }
  held.request->SendWebRequest();
  const engine::WaitUntil done = held.request->wait();
  co_await done;
  const WebRequest& request = *held.request;
  const int64_t code = request.responseCode();
  // The storage answers a form upload with 204 unless told otherwise, so 200 alone would not do.
  const bool ok = !request.error && (code == 200 || code == 201 || code == 204);
  if (ok) {
    D::LogWarning(reflect::Value("[DoPostFile]: success"));
  } else {
    D::LogWarning(reflect::Value("[DoPostFile]: Error " + request.error.value_or("") +
                                 " code =" + std::to_string(code) + " " + request.text()));
  }
  if (onUploadFinishCallback) onUploadFinishCallback(ok, key);
}

// Server list.

void HTTPHelper::GetServerlist(const std::string& serverListUrl) {
  // Stops the earlier download first, so that two of them cannot both report. This happens even
  // when the new address is empty, and in that case neither delegate is called.
  if (s_ServerListStep) {
    s_ServerListStep->stop();
    s_ServerListStep = nullptr;
  }
  if (serverListUrl.empty()) {
    D::LogError(reflect::Value("DownloadServerlist Error: serverListUrl is null"));
    return;
  }
  s_ServerListStep = run_on_main(DownloadServerList(serverListUrl));
  // A step that ended within the start call has already cleared the field, and the assignment
  // above put its handle back; this drops it again.
  if (s_ServerListStep && s_ServerListStep->done()) s_ServerListStep = nullptr;
}

engine::Step HTTPHelper::DownloadServerList(std::string serverListUrl) {
  Release held{WebRequest::Get(stamped(serverListUrl))};
  engine::Step send = SendAndSettle(held.request);
  co_await std::move(send);
  const WebRequest& request = *held.request;
  const std::string text = request.text();
  if (succeeded(request)) {
    // Cleared before the delegate runs, so that a GetServerlist called from inside it does not
    // find and stop this very step.
    s_ServerListStep = nullptr;
    // An empty list is logged but still counts as success: the delegate gets "".
    if (text.empty())
      D::LogError(reflect::Value("DownloadServerlist Error: Server List Download Failed!! =========="));
    if (m_ServerListDownloadOk) {
      // Calls a copy, so the delegate may replace or clear the static field while it runs.
      const reflect::Delegate<void(std::string)> ok(m_ServerListDownloadOk);
      ok(text);
    }
  } else {
    D::LogErrorFormat("Error: Server List Request Failed!! ==========\r\nURL: {0}; Code: {1}; Error: {2}",
                      {reflect::Value(serverListUrl), reflect::Value(request.responseCode()),
                       reflect::Value(request.error.value_or(""))});
    if (m_ServerListDownloadFailed) {
      const reflect::Delegate<void(std::string)> failed(m_ServerListDownloadFailed);
      failed(text);
    }
  }
}

// Simple requests.

void HTTPHelper::SimpleHttpGet(const std::string& url, ScriptCallback callback, int32_t timeout) {
  run_on_main(SimpleHttpGetImpl(url, std::move(callback), timeout));
}

void HTTPHelper::QASimpleHttpGet(const std::string& url, ScriptCallback callback, int32_t timeout) {
  run_on_main(QASimpleHttpGetImpl(url, std::move(callback), timeout));
}

engine::Step HTTPHelper::QASimpleHttpGetImpl(std::string url, ScriptCallback callback, int32_t timeout) {
  // Not a coroutine of its own; it hands on the plain step, so both names behave alike, log text
  // included.
  return SimpleHttpGetImpl(std::move(url), std::move(callback), timeout);
}

engine::Step HTTPHelper::SimpleHttpGetImpl(std::string url, ScriptCallback callback, int32_t timeout) {
  Release held{WebRequest::Get(stamped(url))};
  held.request->timeout = timeout;
  engine::Step send = SendAndSettle(held.request);
  co_await std::move(send);
  const WebRequest& request = *held.request;
  const bool ok = succeeded(request);
  if (!ok)
    D::LogError(reflect::Value("SimpleHttpGet error, code: " + std::to_string(request.responseCode()) +
                               ", url: " + url + ", error: " + request.error.value_or("")));
  if (callback) {
    const ScriptCallback once = std::move(callback);
    // The body is passed on failure as well, so the callback has to go by the flag and not by
    // whether there is text.
    once(ok, request.text());
  }
}

void HTTPHelper::SimpleHttpPost(const std::string& url, const Ref<reflect::Table>& postData,
                                ScriptCallback callback) {
  // The table is read here and not in the step, so the script may change it as soon as this
  // returns.
  auto form = reflect::make<engine::WebForm>();
  string_pairs(postData,
               [&](const std::string& key, const std::string& value) { form->AddField(key, value); });
  run_on_main(SimpleHttpPostImpl(url, std::move(form), std::move(callback)));
}

engine::Step HTTPHelper::SimpleHttpPostImpl(std::string url, Ref<engine::WebForm> form,
                                            ScriptCallback callback) {
  // Posts go to the address as given; only GET requests are stamped.
  Release held{WebRequest::PostForm(url, form)};
  engine::Step send = SendAndSettle(held.request);
  co_await std::move(send);
  const WebRequest& request = *held.request;
  const bool ok = succeeded(request);
  if (!ok)
    D::LogError(reflect::Value("SimpleHttpPostImpl error, code: " + std::to_string(request.responseCode()) +
                               ", url: " + url));
  if (callback) {
    const ScriptCallback once = std::move(callback);
    once(ok, request.text());
  }
}

// Builds the request before any step starts, so a refused header is caught here. The action then
// runs before this method returns; otherwise it is called from the step once the request has
// ended.
void HTTPHelper::SimpleHttpPostHeaderRawBody(const std::string& url, int32_t timeout,
                                             const std::string& rawBodyString,
                                             const Ref<reflect::Table>& headerLuaTable,
                                             ScriptCallback action) {
  Ref<WebRequest> request;
  try {
    request = WebRequest::Post(url, base::Bytes(rawBodyString.begin(), rawBodyString.end()));
    request->timeout = timeout;
    string_pairs(headerLuaTable, [&](const std::string& name, const std::string& value) {
      request->SetRequestHeader(name, value);
    });
  } catch (const std::exception& e) {
    // A header holding a line break, say: refused, and told like any failed request.
    D::LogException(e);
    if (action) action(false, e.what());
    return;
  }
  engine::StepRunner::simple().start(
      SimpleHttpPostAuthRawBodyInternal(std::move(request), std::move(action)));
}

// Looser than succeeded: every code below 400 passes if the request reports no connection or
// protocol error, so a 204 is a success here and a failure in SimpleHttpGet. On failure the action
// gets the error text and not the body.
engine::Step HTTPHelper::SimpleHttpPostAuthRawBodyInternal(Ref<WebRequest> sent, ScriptCallback action) {
  Release held{std::move(sent)};
  held.request->SendWebRequest();
  const engine::NextFrame next;
  while (!held.request->isDone()) co_await next;
  const WebRequest& request = *held.request;
  const bool ok = request.result() != WebResult::ConnectionError && request.responseCode() < 400 &&
                  request.result() != WebResult::ProtocolError;
  if (action) action(ok, ok ? request.text() : request.error.value_or(""));
}

// Notices.

Ref<engine::StepHandle> HTTPHelper::LoadBulletinInfo(int32_t eType, LoadCompletedHandler handler,
                                                     const std::string& urlName) {
  return LoadBulletin(eType, std::move(handler), urlName).unstarted();
}

engine::Step HTTPHelper::LoadBulletin(int32_t eType, LoadCompletedHandler handler, std::string urlName) {
  static const char* const kKeys[][2] = {{"publicnotice_url", "backup_publicnotice_url"},
                                         {"server_close_notice_url", "backup_server_close_notice_url"},
                                         {"server_stop_notice_url", "backup_server_stop_notice_url"},
                                         {"server_stop_time_url", "backup_server_stop_time_url"}};
  std::string url;
  // Types 0 to 3 have fixed setting names. Any other type needs urlName: with 7 and "event_url"
  // the names asked for are "event_url" and "backup_event_url". Without one the address stays
  // empty and the load fails.
  if (eType >= 0 && eType < 4) {
    url = PatchMgr::Inst().GetPublicNoticeURL(false, kKeys[eType][1], kKeys[eType][0]);
  } else if (!urlName.empty()) {
    url = PatchMgr::Inst().GetPublicNoticeURL(false, "backup_" + urlName, urlName);
  }
  if (url.empty()) {
    if (handler.OnLoadFail) handler.OnLoadFail(std::to_string(eType) + "---------url is empty");
    co_return;
  }
  const std::string processed = base::replace_all(url, "%BUILDTYPEFLAG%", "android");
  // The ending is cut so that the language can go before it: notice.txt with language DE becomes
  // notice_DE.txt.
  const std::string base =
      processed.ends_with(".txt") ? processed.substr(0, processed.size() - 4) : processed;
  const std::string language = VUSK::Engine::CAppClient::Inst && VUSK::Engine::CAppClient::Inst->m_LocalData
                                   ? VUSK::Engine::CAppClient::Inst->m_LocalData->m_Language
                                   : std::string();

  struct Outcome {
    std::optional<base::Bytes> body;
    bool ok = false;
    int64_t code = 0;
    std::string error;
  } last;
  // Capturing last by reference holds because last lives in this step's frame and both downloads
  // are awaited within it.
  const DownloadAction keep(
      [&last](std::optional<base::Bytes> body, bool ok, int64_t code, std::string error) {
        last = {std::move(body), ok, code, std::move(error)};
      });
  // Type 3 has no language variants. It skips this request, and since last.ok starts as false it
  // goes on to the plain address.
  if (eType != 3) {
    engine::Step variant = DownloadFile(base + "_" + language + ".txt", keep);
    co_await std::move(variant);
  }
  // The second download overwrites the first outcome, so a failure is reported with the plain
  // address's code and error. A missing variant has by then posted its own failure event in
  // DownloadFile, even if the plain file loads.
  if (!last.ok) {
    engine::Step main = DownloadFile(processed, keep);
    co_await std::move(main);
  }
  if (!last.ok) {
    if (handler.OnLoadFail)
      handler.OnLoadFail(language + "-----" + processed + "-----" + std::to_string(last.code) + ":" +
                         last.error);
    co_return;
  }
  const std::string content(base::as_text(*last.body));
  const std::string digest = base::digest_hex(base::DigestKind::Md5, base::as_bytes(content));
  const auto record = PatchMgr::Inst().GetLocalData();
  // Without a local record there is nothing to compare with, so the notice counts as changed each
  // time.
  const bool changed = !record || record->GetBulletinMD5(eType) != digest;
  if (changed) {
    if (handler.OnLoadCompleted) handler.OnLoadCompleted(content, true);
    // Stored after the handler has run, so a handler that throws leaves the notice counting as
    // changed next time. The digest is stored even when no handler is set.
    if (record) record->SetBulletinMD5(eType, digest);
  } else if (handler.OnLoadCompleted) {
    handler.OnLoadCompleted(content, false);
  }
}

// Files.

void HTTPHelper::DownloadFileFromURL(const std::string& url,
                                     reflect::Delegate<void(bool, reflect::Value)> callback) {
  DownloadAction report([url, callback = std::move(callback)](std::optional<base::Bytes> body, bool ok,
                                                              int64_t code, std::string error) mutable {
    if (!ok)
      D::LogError(reflect::Value("DownloadFileFromURL error, code: " + std::to_string(code) +
                                 ", url: " + url + ",error: " + error));
    if (!callback) return;
    reflect::Value bytes;
    if (body) {
      reflect::ValueList list;
      list.reserve(body->size());
      // Scripts get the body as a list of whole numbers from 0 to 255, one per byte. After a
      // failure the value stays empty.
      for (uint8_t b : *body) list.emplace_back(int64_t{b});
      bytes = reflect::Value(std::move(list));
    }
    const auto once = std::move(callback);
    // The captured callback is emptied before the call, so it runs at most once and is let go as
    // soon as it returns.
    callback = {};
    once(ok, std::move(bytes));
  });
  run_on_main(DownloadFile(url, std::move(report)));
}

Ref<engine::StepHandle> HTTPHelper::DownloadFileFromURLImpl(const std::string& url, DownloadAction action) {
  return DownloadFile(url, std::move(action)).unstarted();
}

// Calls the action exactly once if the step runs to its end, with a body only on success. On
// failure the action comes first and the event after it, so an action that throws keeps the event
// from being written.
engine::Step HTTPHelper::DownloadFile(std::string url, DownloadAction action) {
  Release held{WebRequest::Get(stamped(url))};
  held.request->timeout = DOWNLOAD_FILE_TIMEOUT;
  held.request->SendWebRequest();
  const engine::WaitUntil done = held.request->wait();
  co_await done;
  const WebRequest& request = *held.request;
  const std::string error = request.error.value_or("");
  if (succeeded(request)) {
    if (action) action(request.data(), true, request.responseCode(), error);
    co_return;
  }
  if (action) action(std::nullopt, false, request.responseCode(), error);
  auto& events = EventPostManager::Inst();
  // A reference to the manager's own dictionary, not a copy. No suspension lies between filling
  // and writing it, so another step on this thread cannot put its values in between.
  auto& body = events.GetCacheDict();
  body["url"] = reflect::Value(url);
  body["error"] = reflect::Value(error);
  events.RequestWriteClientPlayerEventForHosk("client_app_download_url_failed", body);
}

// Pictures.

Ref<engine::StepHandle> HTTPHelper::LoadTextureFromURL(const std::string& url, TextureAction action) {
  return LoadTexture(url, std::move(action)).unstarted();
}

namespace {

/// A picture address that may not be downloaded answers nothing, in a later turn as a download does.
engine::Step refuse(std::string why, HTTPHelper::TextureAction action) {
  co_await engine::NextFrame{};
  D::LogError(reflect::Value(why));
  if (action) action(nullptr);
}

/// A decoded picture too large to keep is destroyed, logged and answered as nothing.
Ref<engine::Texture2D> within_size(Ref<engine::Texture2D> picture, const std::string& url) {
  // Nothing in, nothing out: a failed decode passes through without a size check or a log entry.
  if (!picture) return picture;
  const auto refused = WebPictureRules::RefusedSize(*picture, url);
  if (!refused) return picture;
  engine::Destroy(Ref<reflect::Object>(picture));
  D::LogError(reflect::Value(*refused));
  return nullptr;
}

}  // namespace

engine::Step HTTPHelper::LoadTexture(std::string url, TextureAction action) {
  // Checked before a request exists, so a refused address causes no traffic.
  if (auto refused = WebPictureRules::RefusedAddress(url)) {
    co_await refuse(std::move(*refused), std::move(action));
    co_return;
  }
  Release held{WebRequest::GetTexture(stamped(url))};
  held.request->SendWebRequest();
  const engine::WaitUntil done = held.request->wait();
  co_await done;
  auto handler = held.request->downloadHandler.as<engine::DownloadHandlerTexture>();
  // Stays null when the request's handler is of another type, which the test below treats like a
  // failed download.
  Ref<engine::Texture2D> loaded = handler ? handler->texture() : nullptr;
  if (!held.request->error) loaded = within_size(loaded, url);
  if (held.request->error || !loaded) {
    if (action) action(nullptr);
    co_return;
  }
  // A texture of its own for the caller, decoded once more; the loader's goes with the loader.
  Ref<engine::Texture2D> copy = engine::Texture2D::decode(held.request->data());
  // The copy was decoded from the downloaded bytes and does not depend on this picture, so it can
  // be destroyed before the action runs.
  engine::Destroy(Ref<reflect::Object>(loaded));
  if (action) action(copy);
}

Ref<engine::StepHandle> HTTPHelper::LoadTextureFromURLCache(const std::string& url, TextureAction action) {
  return LoadTextureCache(url, std::move(action)).unstarted();
}

engine::Step HTTPHelper::LoadTextureCache(std::string url, TextureAction action) {
  if (auto refused = WebPictureRules::RefusedAddress(url)) {
    co_await refuse(std::move(*refused), std::move(action));
    co_return;
  }
  // The address goes in without the stamp LoadTexture adds, so the same picture keeps the same
  // address for the cache.
  Release held{reflect::make<WebRequest>(url, "GET")};
  auto handler = reflect::make<CacheableDownloadHandlerTexture>(held.request);
  // Has to come before the request is sent, since it ties the caching handler to it.
  VelloWebRequestCachingExtensions::SetCacheable(held.request, handler);
  held.request->SendWebRequest();
  const engine::NextFrame next;
  while (!held.request->isDone()) co_await next;
  if (held.request->result() == WebResult::ConnectionError ||
      held.request->result() == WebResult::ProtocolError) {
    D::LogError(reflect::Value(held.request->error.value_or("")));
    if (action) action(nullptr);
  } else if (auto picture = within_size(handler->texture(), url); action) {
    // The size check sits in the condition's initializer, so an oversized picture is destroyed
    // even when no action is set; with one, the action gets null. Unlike in LoadTexture, this is
    // the handler's own picture and not a second decode.
    action(picture);
  }
  // Comes after the action, which still uses the handler's picture; the request itself is disposed
  // of when held goes.
  handler->Dispose();
}

}  // namespace VUSK::Engine::Network

// Only the entry methods are registered; the coroutine steps behind them are not, so scripts reach
// those through a method that starts the step or returns its handle.
VUSK_CLASS(VUSK::Engine::Network::HTTPHelper, engine::Component) {
  type.static_field("DOWNLOAD_FILE_TIMEOUT", &Self::DOWNLOAD_FILE_TIMEOUT);
  type.static_property("CACHE_DIR", &Self::CACHE_DIR);
  type.static_property("VOICE_CACHE_DIR", &Self::VOICE_CACHE_DIR);
  type.static_field("m_ServerListDownloadOk", &Self::m_ServerListDownloadOk);
  type.static_field("m_ServerListDownloadFailed", &Self::m_ServerListDownloadFailed);
  type.method("PostFile_S3", &Self::PostFile_S3);
  type.method("getPolicy", &Self::getPolicy);
  type.method("UploadFBImage", &Self::UploadFBImage);
  type.method("UploadFBImageByBase64", &Self::UploadFBImageByBase64);
  type.method("UploadFBImageByBytes", &Self::UploadFBImageByBytes);
  type.method("UploadVoice", &Self::UploadVoice);
  type.method("GetServerlist", &Self::GetServerlist);
  type.method("SimpleHttpGet", &Self::SimpleHttpGet);
  type.method("QASimpleHttpGet", &Self::QASimpleHttpGet);
  type.method("SimpleHttpPost", &Self::SimpleHttpPost);
  type.method("SimpleHttpPostHeaderRawBody", &Self::SimpleHttpPostHeaderRawBody);
  type.method("LoadBulletinInfo", &Self::LoadBulletinInfo);
  type.method("DownloadFileFromURL", &Self::DownloadFileFromURL);
  type.method("LoadTextureFromURL", &Self::LoadTextureFromURL);
  type.method("LoadTextureFromURLCache", &Self::LoadTextureFromURLCache);
  type.method("GetPlatformStr", &Self::GetPlatformStr);
  type.method("GetHostByPlayerId", &Self::GetHostByPlayerId);
  type.method("GetUserNumByPlayerId", &Self::GetUserNumByPlayerId);
}
