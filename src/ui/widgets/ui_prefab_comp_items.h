/*
 * Defines the numbers behind the component catalogue: a coarse kind, a finer identifier, and a
 * component holding one of each. The identifiers of the plain buttons are computed from size, icon
 * and colour by a constexpr function, which the registration code calls again to pair them with
 * their names; all others are fixed numbers in separate ranges.
 */
#pragma once
// Markers of the templates in the catalogue of reusable UI components. Data only. The scripts know
// the kinds and identifiers by their catalogue names (Chinese); the C++ names translate them.
#include <cstdint>

#include "engine/scene/component.h"

namespace RoviraDezeri::Engine {

// The values are written out, so reordering the lines changes nothing; 99 and 999 stand well apart
// from the run 0 to 13, which leaves room for further kinds.
enum class EnumPrefabCompType : int32_t {
  Undefined = 0,
  ButtonWithoutIcon = 1,
  ButtonWithIconAndText = 2,
  CheckBox = 3,
  Tabs = 4,
  Dropdown = 5,
  CommonRoundButton = 6,
  CloseButton = 7,
  ProgressBar = 8,
  RedDot = 9,
  TextEffect = 10,
  WindowParts = 11,
  WindowTitle = 12,
  FullFacePopup = 13,
  OtherCombined = 99,
  All = 999,
};

/// The plain buttons' identifier: size 0 large, 1 medium, 2 small; icon 0 none, 1 with; colour 0
/// green, 1 yellow, 2 red.
constexpr int32_t plain_button_id(int32_t size, int32_t icon, int32_t colour) {
  // The leading 1 keeps 0 free for Undefined. Small, with icon, red gives 1 + 9 + 6 + 2 = 18, the
  // highest. Arguments are not checked, and one out of range collides with another button: size 3
  // without icon gives 10, the same as large with icon.
  return 1 + 9 * icon + 3 * size + colour;
}

// Identifiers must stay distinct, because the registration gives each its own name.
enum class EnumPrefabCompID : int32_t {
  Undefined = 0,
  LargeNoIconGreenButton = plain_button_id(0, 0, 0),
  LargeNoIconYellowButton = plain_button_id(0, 0, 1),
  LargeNoIconRedButton = plain_button_id(0, 0, 2),
  MediumNoIconGreenButton = plain_button_id(1, 0, 0),
  MediumNoIconYellowButton = plain_button_id(1, 0, 1),
  MediumNoIconRedButton = plain_button_id(1, 0, 2),
  SmallNoIconGreenButton = plain_button_id(2, 0, 0),
  SmallNoIconYellowButton = plain_button_id(2, 0, 1),
  SmallNoIconRedButton = plain_button_id(2, 0, 2),
  LargeIconGreenButton = plain_button_id(0, 1, 0),
  LargeIconYellowButton = plain_button_id(0, 1, 1),
  LargeIconRedButton = plain_button_id(0, 1, 2),
  MediumIconGreenButton = plain_button_id(1, 1, 0),
  MediumIconYellowButton = plain_button_id(1, 1, 1),
  MediumIconRedButton = plain_button_id(1, 1, 2),
  SmallIconGreenButton = plain_button_id(2, 1, 0),
  SmallIconYellowButton = plain_button_id(2, 1, 1),
  SmallIconRedButton = plain_button_id(2, 1, 2),

  // Single components start at 101, clear of the buttons' 1 to 18, and each family begins a new
  // block of ten, such as 161 to 163 for the progress bars.
  CheckBox = 101,
  FirstLevelTab = 111,
  SecondLevelTab = 121,
  Dropdown = 131,
  RoundButton = 141,
  LargeRoundButton = 142,
  CloseButtonOnBlue = 151,
  CloseButtonWithoutBackground = 152,
  ProgressBar = 161,
  LargeProgressBar = 162,
  MediumProgressBar = 163,
  RedDot = 171,
  WhiteTextEffect = 181,
  YellowTextEffect = 182,
  LightBlueTextEffect = 183,
  BlueTextEffect = 184,
  BrownTextEffect = 185,

  LargeWindowBackground = 10000,
  MediumWindowBackground = 10001,
  SmallWindowBackground = 10002,
  GreenWindowTitle = 10003,
  RedWindowTitle = 10004,
  FullFaceBackground = 10005,
  FullFaceTitle = 10006,
  FullScreenBackground = 10007,

  // Related combinations share a block here too, with gaps between blocks: the item frames take
  // 100001 to 100003 and the windows 100061 to 100068.
  LargeItemFrame = 100001,
  SmallItemFrame = 100002,
  ItemFrameWithPurchase = 100003,
  AvatarFrame = 100011,
  Currency = 100021,
  FirstLevelTabGroup = 100031,
  SecondLevelTabGroup = 100041,
  Time = 100051,
  LargeGreenTitleWindow = 100061,
  MediumGreenTitleWindow = 100062,
  SmallGreenTitleWindow = 100063,
  LargeRedTitleWindow = 100064,
  MediumRedTitleWindow = 100065,
  SmallRedTitleWindow = 100066,
  FullScreenWindow = 100067,
  FullFaceWindow = 100068,

  // The first six follow the order of the titled windows from 100061 on, so LargeRedTitleWindow,
  // 100064, pairs with 1000003. The full-face window has a layout, the full-screen one has none.
  LargeGreenTitleWindowLayout = 1000000,
  MediumGreenTitleWindowLayout = 1000001,
  SmallGreenTitleWindowLayout = 1000002,
  LargeRedTitleWindowLayout = 1000003,
  MediumRedTitleWindowLayout = 1000004,
  SmallRedTitleWindowLayout = 1000005,
  FullFaceLayout = 1000006,
};

class UIPrefabCompItems final : public engine::Component {
 public:
  // Identifier and kind are set separately; nothing in this class derives one from the other or
  // checks that they agree.
  EnumPrefabCompID compID = EnumPrefabCompID::Undefined;
  EnumPrefabCompType compType = EnumPrefabCompType::Undefined;
};

class UIBasicCompTest final : public engine::Component {};

}  // namespace RoviraDezeri::Engine
