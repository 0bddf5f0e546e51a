#pragma once
// Numbers that count up to a value over time: on a text widget, or as digit sprites on the image
// widgets below a component.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/canvas/image.h"
#include "engine/scene/component.h"
#include "engine/text/text.h"
#include "reflect/delegate.h"

namespace VUSK::UI {

/// Counts the text of its object from one number to another. Enabled while counting.
class KAGUNumJump final : public engine::Component {
 public:
  using EndCallback = reflect::Delegate<void()>;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// Restarts the count; `formatStr` holds one "{0}" for the number, an empty one shows it bare.
  void Play(int64_t startNum, int64_t endNum, float duration, const std::string& formatStr,
            const EndCallback& endCb);

  bool m_IgnoreTimeScale = false;
  reflect::Ref<engine::Text> m_Text;
  int64_t m_StartNum = 0, m_EndNum = 0;
  float m_Duration = 0, m_Elapsed = 0;
  std::string m_FormatStr;
  EndCallback m_EndCb;
  bool m_Playing = false;

 private:
  void show(int64_t number) const;
  void clear();
};

/// Shows a number one digit sprite per image, most significant first; images past the number's
/// length are hidden. The ten digit sprites come with the template.
class NumJumpChange final : public engine::Component {
 public:
  using UpdateCallback = reflect::Delegate<void(int64_t)>;
  using EndCallback = reflect::Delegate<void()>;

  void Awake() override;
  void Update() override;

  /// Counts from `startNum` to `endNum` at an even speed over `duration` seconds, reporting every
  /// number shown; `callback` runs once, at the end.
  void StartUpdateNum(int64_t startNum, int64_t endNum, float duration, const UpdateCallback& updateCallback,
                      const EndCallback& callback);
  /// Shows `num` at once, without counting.
  void UpdateNumView(int64_t num);
  /// Stops counting at the end number; the end callback runs when `bComplete`.
  void JumpToEnd(bool bComplete);

  std::vector<reflect::Ref<engine::Sprite>> m_NumSprites;  ///< digits 0 to 9
  std::vector<reflect::Ref<engine::Image>> m_NumImages;    ///< the images below, when the template has none
  int64_t m_StartNum = 0, m_EndNum = 0, m_ShownNum = 0;
  double m_Speed = 0;  ///< numbers a second, signed
  float m_Elapsed = 0;
  UpdateCallback m_UpdateCallback;
  EndCallback m_Callback;
  bool m_Counting = false;

 private:
  void finish(bool call);
};

}  // namespace VUSK::UI
