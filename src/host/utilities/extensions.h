/*
 * Collects static helpers that work on the object, transform or text passed in; the state they
 * share is FilterFrames and the two private containers. In several families one form forwards to
 * another, as SetRenderQueueRecursively does to SetGoRenderQueue, so changing the inner one
 * changes both. Text parameters are optional, which keeps no text distinct from empty text.
 */
#pragma once
// Helpers on scene objects, transforms, renderers, time, text, web addresses and zip archives.
// Every method can be replaced by a script.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/date_time.h"
#include "base/zip.h"
#include "engine/scene/maths.h"
#include "engine/scene/scene_object.h"
#include "engine/web/web_request.h"
#include "reflect/value.h"

class Extensions {
 public:
  using Object = reflect::Ref<engine::SceneObject>;
  using Text = std::optional<std::string>;

  static inline int32_t FilterFrames = 5;

  // Applies to the whole subtree, not just to go; SetLayerRecursively calls it and gives the same
  // result.
  static void SetLayer(const Object& go, int32_t layer);
  static void SetLayerRecursively(const Object& go, int32_t layer);
  // Throws NullReference for a null transform, whereas RemoveAllChildren returns quietly for a
  // null or destroyed one.
  static void DestroyChildren(engine::Transform* t);
  static void RemoveAllChildren(engine::Transform* t);
  static void RemoveLastChild(engine::Transform* t);
  static void SetActiveIfNecessary(const Object& go, bool value);
  static void SetLocalPositionX(engine::Transform* t, float newX);
  static void SetLocalPositionY(engine::Transform* t, float newY);
  static void SetLocalPositionZ(engine::Transform* t, float newZ);
  static void SetPositionX(engine::Transform* t, float newX);
  static void SetPositionY(engine::Transform* t, float newY);
  static void SetPositionZ(engine::Transform* t, float newZ);
  static void SetLocalPositionXYZ(const Object& go, float x, float y, float z);
  static void SetLocalScaleXYZ(const Object& go, float x, float y, float z);
  static void GetLocalPosXYZ(const Object& go, float& x, float& y, float& z);
  static void GetLocalScaleXYZ(const Object& go, float& x, float& y, float& z);
  static void SetLocalRotationX(engine::Transform* t, float newX);
  static void SetLocalRotationY(engine::Transform* t, float newY);
  static void SetLocalRotationZ(engine::Transform* t, float newZ);
  static bool IsNull(const Object& go);
  static bool IsVelloObjectValid(const reflect::Value& rawObj);

  static void SetGoRenderQueue(const Object& go, int32_t QNum);
  static void SetRenderQueueRecursively(const Object& go, int32_t QNum);
  static void EnableRender(const Object& go, bool bRender);
  // Sets the float on the materials of go alone; the R form also takes in all descendants, and the
  // Recursive form forwards to R. For nGeometry2Transparent, -1 moves render queues 3000 to 3999
  // down by 1000, 1 moves 2000 to 2999 up by 1000, and other values leave the queue as it is.
  static void SetShaderFloatProp(const Object& go, int32_t nPid, float fPValue,
                                 int32_t nGeometry2Transparent);
  static void SetShaderFloatPropR(const Object& go, int32_t nPid, float fPValue,
                                  int32_t nGeometry2Transparent);
  static void SetShaderFloatPropRecursive(const Object& go, int32_t nPid, float fPValue,
                                          int32_t nGeometry2Transparent);
  static engine::Color SetColorFromRGBA32(const engine::Color& c, int32_t r, int32_t g, int32_t b, int32_t a);

  // Cuts toward zero, so -1.29 with one digit gives -1.2.
  static double Truncate(float value, int32_t digits);
  static double Truncate(double value, int32_t digits);
  // This and the next two clamp to the int32 range and give 0 for NaN.
  static int32_t RoundToInt(float value);
  static int32_t CeilToInt(float value);
  static int32_t FloorToInt(float value);
  static base::DateTime UnixTimeStampToDateTime(double unixTimeStamp);
  static double DateTimeToUnixTimeStamp(const base::DateTime& dt);
  // Whole seconds left until the next UTC midnight, rounded down.
  static int32_t GetUTCTomorrowSeconds();
  static std::string FormatSeconds(int32_t seconds);
  static std::string FormatDateTimeNow(const std::string& formatter);
  static std::string FormatDateTimeUtcNow(const std::string& formatter);
  // True only for one or more ASCII digits: a sign, a point or a blank makes it false, and so does
  // empty text. No text throws NullReference.
  static bool IsNumeric(const Text& text);
  static std::string NumericString(const Text& text);
  static std::string RemoveBlank(const Text& text);
  static std::string GetVersionName();

  static std::string GetLocalIp();
  static bool IsOK(const reflect::Ref<engine::WebRequest>& request);
  static std::string WebRequestAuthHeader(const std::string& username, const std::string& password);
  /// Adds "timestamp=<local ticks>" to http and https addresses outside the exempt prefixes.
  static Text MakeTimestampURL(const Text& url);

  /// Every entry below the folder. An entry that would land outside it stops the extraction with IO.
  static void ExtractToDirectory(base::ZipReader& archive, const std::string& destinationDirectoryName,
                                 bool overwrite);
  /// One object is accepted at most once within FilterFrames frames.
  static bool FilterLoopRectBottom(const Object& gameObject);

 private:
  static const std::vector<std::string>& URL_EXCEPTIONS();
  static void apply_shader_float(engine::SceneObject& go, int32_t nPid, float fPValue, int32_t move);
  static inline std::unordered_map<Object, int32_t> _loopRectDict;
  static inline std::vector<Object> _removalList;
};
