#pragma once
// The client's HTTP operations for scripts and the UI facade: form uploads to object storage, the
// server list, simple requests, notices, file and picture downloads. Every operation reports
// through its callback on the main thread; none blocks and none lets a failure escape.
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string>

#include "base/bytes.h"
#include "engine/assets/texture.h"
#include "engine/scene/component.h"
#include "engine/step/step.h"
#include "engine/step/step_handle.h"
#include "engine/web/web_request.h"
#include "host/coroutine/coroutine_starter.h"
#include "platform/voice/voice_msg.h"
#include "reflect/callable.h"
#include "reflect/delegate.h"
#include "reflect/table.h"

namespace VUSK::Engine::Network {

class HTTPHelper : public engine::Component {
 public:
  /// (success, text): the script functions of the simple requests and uploads.
  using ScriptCallback = reflect::Delegate<void(bool, std::string)>;
  /// (body, success, status, error text); the body is none on failure. For native callers.
  using DownloadAction = std::function<void(std::optional<base::Bytes>, bool, int64_t, std::string)>;
  using TextureAction = reflect::Delegate<void(reflect::Ref<engine::Texture2D>)>;

  /// Seconds; the launch code's downloads use it too.
  static inline int32_t DOWNLOAD_FILE_TIMEOUT = 10;
  /// The temporary cache folder followed by "/".
  static std::string CACHE_DIR();
  /// CACHE_DIR followed by "voices/": voice messages by their id.
  static std::string VOICE_CACHE_DIR();

  /// Filled by the UI facade from the script globals; released when this component is destroyed.
  static inline reflect::Ref<reflect::Callable> m_ServerListDownloadOk;
  static inline reflect::Ref<reflect::Callable> m_ServerListDownloadFailed;

  /// An unstarted step: a signed form upload of the file `path` + "/" + `key` to the bucket at the
  /// object-storage endpoint of the settings ("s3_form.endpoint", ".access_key_id", ".secret").
  /// Calls back (success, key); 200, 201 and 204 are successes.
  static reflect::Ref<engine::StepHandle> PostFile_S3(
      const std::string& s3Bucket, const std::string& key, const std::string& path,
      reflect::Delegate<void(bool, std::string)> onUploadFinishCallback);
  /// Uploads through the object store, readable by everyone, under `s3BucketPath` + "/" + `s3Key`
  /// (the key alone for an empty folder). Each logs "[Upload] True|False <key>" and calls back
  /// (success, key) when a callback is given.
  static void UploadFBImage(const std::string& s3Key, const std::string& fileFullPath,
                            const std::string& s3Bucket, const std::string& s3BucketPath,
                            ScriptCallback callback);
  static void UploadFBImageByBase64(const std::string& s3Key, const std::optional<std::string>& imgBase64,
                                    const std::string& s3Bucket, const std::string& s3BucketPath,
                                    ScriptCallback callback);
  static void UploadFBImageByBytes(const std::string& s3Key, const base::Bytes& bytes,
                                   const std::string& s3Bucket, const std::string& s3BucketPath,
                                   ScriptCallback callback);
  static void UploadStream(std::istream& stream, const std::string& s3Key, const std::string& s3Bucket,
                           const std::string& s3BucketPath, ScriptCallback callback);

  /// Uploads a recording to the voice folder under `Identify` + its extension, then moves it into
  /// the voice cache and hands the voice message to the scripts (a failed upload deletes it). An
  /// empty `Identify` does nothing; one holding a separator or ".." fails without uploading.
  static void UploadVoice(const std::string& filePath, const VUSK::Game::VoiceRecordInfo& info,
                          double timeDuration);
  static void OnUploadVoiceFinishCallBack(const std::string& filePath,
                                          const VUSK::Game::VoiceRecordInfo& info, double timeDuration,
                                          bool success, const std::string& result);

  /// The policy document of a form upload: expiry a day from now (UTC) and the four conditions.
  static std::string getPolicy(const std::string& s3Bucket, const std::string& key);

  /// Stops a running server-list download; then GETs the time-stamped address and calls
  /// m_ServerListDownloadOk or m_ServerListDownloadFailed with the body one frame after the answer.
  static void GetServerlist(const std::string& serverListUrl);
  static void SimpleHttpGet(const std::string& url, ScriptCallback callback, int32_t timeout);
  static void QASimpleHttpGet(const std::string& url, ScriptCallback callback, int32_t timeout);
  /// The table's string pairs as a URL-encoded form, POSTed to the address as passed.
  static void SimpleHttpPost(const std::string& url, const reflect::Ref<reflect::Table>& postData,
                             ScriptCallback callback);
  /// The text's bytes as the body; the table's string pairs as headers. Success is neither a
  /// connection error nor a status of 400 or more: (true, body) or (false, error text).
  static void SimpleHttpPostHeaderRawBody(const std::string& url, int32_t timeout,
                                          const std::string& rawBodyString,
                                          const reflect::Ref<reflect::Table>& headerLuaTable,
                                          ScriptCallback action);

  /// An unstarted step that loads the notice of `eType` (its language variant first, except for
  /// type 3) and reports whether its text changed since the last load.
  static reflect::Ref<engine::StepHandle> LoadBulletinInfo(int32_t eType, LoadCompletedHandler handler,
                                                           const std::string& urlName);
  /// The time-stamped address with a 10 s time-out; (success, bytes or nil) to the script.
  static void DownloadFileFromURL(const std::string& url,
                                  reflect::Delegate<void(bool, reflect::Value)> callback);
  static reflect::Ref<engine::StepHandle> DownloadFileFromURLImpl(const std::string& url,
                                                                  DownloadAction action);
  /// Unstarted steps giving the picture at the address to `action`, or none.
  static reflect::Ref<engine::StepHandle> LoadTextureFromURL(const std::string& url, TextureAction action);
  static reflect::Ref<engine::StepHandle> LoadTextureFromURLCache(const std::string& url,
                                                                  TextureAction action);

  static std::string GetPlatformStr() { return "android"; }
  /// A player id holds its host in its last four decimal digits, its number on the host above.
  static uint64_t GetHostByPlayerId(uint64_t playerId) { return playerId % 10000; }
  static uint64_t GetUserNumByPlayerId(uint64_t playerId) { return playerId / 10000; }

  void OnDestroy() override;

  // The steps, for native callers that run them themselves.
  static engine::Step DoPostFile(std::string s3Bucket, std::string key, std::string path,
                                 reflect::Delegate<void(bool, std::string)> onUploadFinishCallback);
  static engine::Step DownloadServerList(std::string serverListUrl);
  static engine::Step SimpleHttpGetImpl(std::string url, ScriptCallback callback, int32_t timeout);
  /// The same step under its own name, with the same log text.
  static engine::Step QASimpleHttpGetImpl(std::string url, ScriptCallback callback, int32_t timeout);
  static engine::Step SimpleHttpPostImpl(std::string url, reflect::Ref<engine::WebForm> form,
                                         ScriptCallback callback);
  static engine::Step SimpleHttpPostAuthRawBodyInternal(reflect::Ref<engine::WebRequest> request,
                                                        ScriptCallback action);
  static engine::Step LoadBulletin(int32_t eType, LoadCompletedHandler handler, std::string urlName);
  static engine::Step DownloadFile(std::string url, DownloadAction action);
  static engine::Step LoadTexture(std::string url, TextureAction action);
  static engine::Step LoadTextureCache(std::string url, TextureAction action);

 private:
  static inline reflect::Ref<engine::StepHandle> s_ServerListStep;
};

}  // namespace VUSK::Engine::Network
