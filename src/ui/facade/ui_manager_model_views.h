#pragma once
// Model views for the scripts: an off-screen camera under the facade renders a model or an effect
// into a pooled render texture, which a UI image shows as its material's "_MainTex". A view is
// named by an identifier; creating it again finds it, destroying it gives its texture back.
#include <string>

#include "reflect/callable.h"
#include "reflect/value.h"

namespace reflect {
template <class C>
class TypeBuilder;
}
namespace engine {
class Camera;
class Image;
class SceneObject;
class Transform;
}  // namespace engine

namespace VUSK::UI {

class UIManager;

/// Targets are UI images (head, custom models) or raw images (wheel, unlock effect, earth), given
/// as the widget or its scene object. A script's mistake is logged and the operation does nothing
/// more. Main thread only.
struct UIManagerModelViews {
  using Script = reflect::Ref<reflect::Callable>;
  using Value = reflect::Value;

  /// f(luaObj, identifier, render object, camera) once the target's material has come or failed.
  static void Vello_KAGUCreate3DHeadImageTexture(const std::string& identifier, const Value& targetImage,
                                                 float modelRotation, const std::string& owner,
                                                 const Script& f, const Value& luaObj);
  static void Vello_KAGUDestroy3DHeadImageTexture(const std::string& identifier, const Value& targetImage);

  /// f(luaObj, render object, view root) at once; onBillBoadLoaded(luaObj, billboard, camera) when
  /// the billboard's template arrives.
  static void Vello_KAGUCreateWheelModelTexture(const std::string& identifier, const Value& targetRawImage,
                                                const std::string& owner, const Script& f,
                                                const Script& onBillBoadLoaded, const Value& luaObj);
  /// Gives the texture back and keeps the view: the next create takes a new one.
  static void Vello_KAGUClearWheelModelTexture(const std::string& identifier, const Value& targetRawImage);
  static void Vello_KAGUDestroyWheelModelTexture(const std::string& identifier, const Value& targetRawImage);

  /// f(luaObj, camera, effect instance) when the effect's template arrives.
  static void Vello_KAGUCreatePlayModeUnLockFxTexture(const std::string& identifier,
                                                      const Value& targetRawImage,
                                                      const std::string& playModeResPath,
                                                      const std::string& owner, const Script& f,
                                                      const Value& luaObj);
  /// Destroys the view root at once, not at the end of the frame.
  static void Vello_KAGUDestroyPlayModeUnLockFxTexture(const std::string& identifier,
                                                       const Value& targetRawImage);

  /// f(luaObj, render object) at once.
  static void Vello_KAGUCreateEarthModelTexture(const std::string& identifier, const Value& targetRawImage,
                                                float modelRotation, const Script& f, const Value& luaObj);
  static void Vello_KAGUDestroyEarthModelTexture(const std::string& identifier, const Value& targetRawImage);

  /// A model in front of a backdrop quad drawing bgImg's material; f(luaObj, model's "LocalTransform",
  /// arg). Created again, the view keeps its camera and texture and replaces its model.
  static void Vello_KAGUCreateCustomModelTexture(float cameraOffset, const std::string& identifier,
                                                 const Value& bgImg, const Value& targetImage,
                                                 const Script& f, const Value& luaObj, const Value& arg);
  /// A model inside a small canvas of its own; f(luaObj, pivot2, arg).
  static void Vello_KAGUCreateUIFXCustomModelTexture(float cameraOffset, const std::string& identifier,
                                                     const Value& bgImg, const Value& targetImage,
                                                     const Script& f, const Value& luaObj, const Value& arg);
  /// As above with the backdrop's material loaded by path; targetImage stays hidden until it came.
  /// f(luaObj, pivot, pivot2, arg) at once.
  static void Vello_KAGUCreateUIFXCustomModelTexture2(float cameraOffset, const std::string& identifier,
                                                      const std::string& bgImgPath, const Value& targetImage,
                                                      const std::string& owner, const Script& f,
                                                      const Value& luaObj, const Value& arg);
  /// Tears down any of the three custom views.
  static void Vello_KAGUDestroyCustomModelTexture(const std::string& identifier, const Value& targetImage);

  /// Builds "Canvas" (drawn by modelCamera) under root, with a stretched image "ImageBg" sorted
  /// behind the rest and the pivots "Pivot" and "Pivot2" for the model's UI.
  static void CreateRTPivot(const reflect::Ref<engine::Transform>& root,
                            const reflect::Ref<engine::Camera>& modelCamera, reflect::Ref<engine::Image>& img,
                            reflect::Ref<engine::SceneObject>& pivot,
                            reflect::Ref<engine::SceneObject>& pivot2);

  static void describe(reflect::TypeBuilder<UIManager>& type);
};

}  // namespace VUSK::UI
