/*
 * Downloads web pictures on a per-frame step and reports each load to its caller once, with a
 * texture or with an exception. BrandNewLoadAsset starts Load, which checks the address, waits for
 * the request frame by frame, then checks the size of the decoded picture. Refusals, request
 * errors and successes are posted as analytics events before the caller hears of them. The loader
 * keeps no record of running loads, so nothing here can cancel one.
 */
#include "resource/web_texture_loader.h"

#include "engine/step/step_runner.h"
#include "engine/web/web_request.h"
#include "host/analytics/event_post_manager.h"
#include "host/logging/d.h"
#include "resource/web_picture_rules.h"

using RoviraDezeri::Engine::WWWAssetException;

WebTextureLoader& WebTextureLoader::Instance() {
  static WebTextureLoader* instance = new WebTextureLoader();  // for the process
  return *instance;
}

void WebTextureLoader::BrandNewLoadAsset(const std::string& path, const reflect::Value& param,
                                         IResourceLoadFinish& caller) {
  // That runner takes a step's first turn in its next pass, so the report never comes inside this call.
  engine::StepRunner::simple().start(Load(path, param, &caller));
}

// The address and the parameter are taken by value because the step outlives the call that starts
// it; references would dangle after the first co_await. The caller is a bare pointer and must stay
// alive until it has been told.
engine::Step WebTextureLoader::Load(std::string url, reflect::Value param, IResourceLoadFinish* caller) {
  reflect::Ref<engine::Texture2D> texture;
  PromiseFailure failure;
  if (const auto refused = WebPictureRules::RefusedAddress(url)) {
    // Answered from a later turn, as every download is.
    co_await engine::NextFrame{};
    WritePlayfabEvent(param, url, false, *refused);
    caller->OnResourceLoadFinish(url, nullptr, std::make_exception_ptr(WWWAssetException(*refused)));
    co_return;
  }
  auto request = engine::WebRequest::GetTexture(url);
  try {
    request->timeout = kTimeoutSeconds;
    request->SendWebRequest();
    const engine::NextFrame next;
    while (!request->isDone()) co_await next;
    // A picture that does not decode fails like a download: nobody can show it.
    if (request->error) {
      WritePlayfabEvent(param, url, false, *request->error);
      failure = std::make_exception_ptr(WWWAssetException(*request->error));
    } else {
      texture = request->downloadHandler.as<engine::DownloadHandlerTexture>()->texture();
      if (const auto refused = WebPictureRules::RefusedSize(*texture, url)) {
        // The caller receives null for a refused size, so the decoded texture has to be destroyed
        // here.
        texture->destroy();
        texture = nullptr;
        WritePlayfabEvent(param, url, false, *refused);
        failure = std::make_exception_ptr(WWWAssetException(*refused));
      } else {
        WritePlayfabEvent(param, url, true, "");
        texture->wrapMode = engine::TextureWrapMode::Clamp;
      }
    }
  } catch (const std::exception& e) {
    // Turning the exception into a failure lets control reach the Dispose and the report below.
    failure = std::make_exception_ptr(WWWAssetException(e.what()));
  }
  request->Dispose();
  caller->OnResourceLoadFinish(url, texture, failure);
}

reflect::Ref<reflect::Object> WebTextureLoader::BrandNewLoadAssetSync(const std::string&,
                                                                      const reflect::Value&) {
  throw base::Failure(base::FailureKind::NotSupported, "The method or operation is not implemented.");
}

void WebTextureLoader::DestroyAsset(const reflect::Ref<reflect::Object>& asset) {
  if (asset) asset->destroy();
}

std::optional<std::string> WebTextureLoader::EventName(const reflect::Value& param) {
  // A parameter that is not a text, or is an empty one, means that no event is posted.
  if (param.kind() != reflect::Value::Kind::Text || param.as_text().empty()) return std::nullopt;
  return param.as_text();
}

void WebTextureLoader::WritePlayfabEvent(const reflect::Value& param, const std::string& url, bool success,
                                         const std::string& reason) {
  const auto name = EventName(param);
  if (!name) return;
  auto& events = EventPostManager::Inst();
  auto& body = events.GetCacheDict();
  body["url"] = reflect::Value(url);
  body["success"] = reflect::Value(success);
  // A success passes an empty reason, so its event has no "reason" entry.
  if (!reason.empty()) body["reason"] = reflect::Value(reason);
  events.RequestWriteClientPlayerEventForHosk(*name, body);
}
