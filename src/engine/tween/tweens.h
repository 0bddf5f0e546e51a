#pragma once
// Making tweens: one function per kind of target, as the engine and scripts call them.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/maths.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tracks.h"
#include "engine/tween/tween_manager.h"
#include "reflect/delegate.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class Material;
class RectTransform;
class Text;

/// Each maker returns a tween that the current manager runs (see Tween for when it starts); a none
/// or destroyed target is refused with NullReference or Destroyed. Transform tweens are bound to
/// the transform, so kill-by-target finds them; value tweens are bound to nothing unless given a
/// target.
class Tweens {
 public:
  static reflect::Ref<Tweener> Move(Transform* transform, Vector3 end, float duration);
  static reflect::Ref<Tweener> LocalMove(Transform* transform, Vector3 end, float duration);
  static reflect::Ref<Tweener> MoveX(Transform* transform, float end, float duration);
  static reflect::Ref<Tweener> MoveY(Transform* transform, float end, float duration);
  static reflect::Ref<Tweener> MoveZ(Transform* transform, float end, float duration);
  static reflect::Ref<Tweener> LocalMoveX(Transform* transform, float end, float duration);
  static reflect::Ref<Tweener> LocalMoveY(Transform* transform, float end, float duration);
  static reflect::Ref<Tweener> LocalMoveZ(Transform* transform, float end, float duration);
  static reflect::Ref<Tweener> AnchorPos(RectTransform* rect, Vector2 end, float duration);
  static reflect::Ref<Tweener> AnchorPos3D(RectTransform* rect, Vector3 end, float duration);
  static reflect::Ref<Tweener> AnchorPosX(RectTransform* rect, float end, float duration);
  static reflect::Ref<Tweener> AnchorPosY(RectTransform* rect, float end, float duration);
  static reflect::Ref<Tweener> Rotate(Transform* transform, Vector3 end, float duration, RotateMode mode);
  static reflect::Ref<Tweener> LocalRotate(Transform* transform, Vector3 end, float duration,
                                           RotateMode mode);
  static reflect::Ref<Tweener> Scale(Transform* transform, Vector3 end, float duration);
  static reflect::Ref<Tweener> ScaleUniform(Transform* transform, float end, float duration);
  static reflect::Ref<Tweener> PunchPosition(Transform* transform, Vector3 punch, float duration,
                                             int32_t vibrato, float elasticity);
  static reflect::Ref<Tweener> PunchRotation(Transform* transform, Vector3 punch, float duration,
                                             int32_t vibrato, float elasticity);
  static reflect::Ref<Tweener> PunchScale(Transform* transform, Vector3 punch, float duration,
                                          int32_t vibrato, float elasticity);
  static reflect::Ref<Tweener> ShakePosition(Transform* transform, float duration, Vector3 strength,
                                             int32_t vibrato, float randomness, bool fade_out);
  static reflect::Ref<Tweener> ShakeRotation(Transform* transform, float duration, Vector3 strength,
                                             int32_t vibrato, float randomness, bool fade_out);
  static reflect::Ref<Tweener> ShakeScale(Transform* transform, float duration, Vector3 strength,
                                          int32_t vibrato, float randomness, bool fade_out);
  static reflect::Ref<Tweener> Path(Transform* transform, const std::vector<Vector3>& waypoints,
                                    float duration, PathType type, PathMode mode, int32_t resolution);
  static reflect::Ref<Tweener> LocalPath(Transform* transform, const std::vector<Vector3>& waypoints,
                                         float duration, PathType type, PathMode mode, int32_t resolution);

  // Plain values through a getter and a setter.
  static reflect::Ref<Tweener> Float(const reflect::Delegate<float()>& get,
                                     const reflect::Delegate<void(float)>& set, float end, float duration);
  static reflect::Ref<Tweener> Pair(const reflect::Delegate<Vector2()>& get,
                                    const reflect::Delegate<void(Vector2)>& set, Vector2 end, float duration);
  static reflect::Ref<Tweener> Vector(const reflect::Delegate<Vector3()>& get,
                                      const reflect::Delegate<void(Vector3)>& set, Vector3 end,
                                      float duration);
  static reflect::Ref<Tweener> Colour(const reflect::Delegate<Color()>& get,
                                      const reflect::Delegate<void(Color)>& set, Color end, float duration);
  /// Types `text` out over `duration` through the setter, starting from what the getter gives.
  static reflect::Ref<Tweener> Text(const reflect::Delegate<std::string()>& get,
                                    const reflect::Delegate<void(std::string)>& set, std::string text,
                                    float duration);

  // Graphics.
  static reflect::Ref<Tweener> GraphicColor(Graphic* graphic, Color end, float duration);
  /// The colour's alpha alone.
  static reflect::Ref<Tweener> GraphicFade(Graphic* graphic, float end, float duration);
  static reflect::Ref<Tweener> GroupFade(CanvasGroup* group, float end, float duration);
  static reflect::Ref<Tweener> FillAmount(Image* image, float end, float duration);
  /// Types `text` out into the text graphic, tags kept whole.
  static reflect::Ref<Tweener> TypeText(engine::Text* graphic, std::string text, float duration);

  // Material properties by name, from their values when the tween starts.
  static reflect::Ref<Tweener> MaterialColor(Material* material, std::string property, Color end,
                                             float duration);
  static reflect::Ref<Tweener> MaterialFloat(Material* material, std::string property, float end,
                                             float duration);
  static reflect::Ref<Tweener> MaterialOffset(Material* material, std::string property, Vector2 end,
                                              float duration);

  static reflect::Ref<Sequence> CreateSequence();

  /// A property of `owner` through a getter and a setter: the one function a shortcut for any
  /// engine object needs. Bound to `owner`, and killed when it is destroyed. T is float, glm::vec2,
  /// glm::vec3 or glm::vec4.
  template <class T, class O>
  static reflect::Ref<Tweener> property(O* owner, std::function<T(O&)> get,
                                        std::function<void(O&, const T&)> set, T end, float duration) {
    O& o = live(owner);
    auto track = std::make_unique<ValueTrack<T>>(
        reflect::Ref<reflect::Object>(&o), [&o, get = std::move(get)] { return get(o); },
        [&o, set = std::move(set)](const T& v) { set(o, v); }, end);
    return bound(&o, std::move(track), duration);
  }

 private:
  template <class O>
  static O& live(O* owner) {
    return reflect::Ref<O>(owner).live();
  }
  static reflect::Ref<Tweener> bound(reflect::Object* target, std::unique_ptr<Track> track, float duration);
};

}  // namespace engine
