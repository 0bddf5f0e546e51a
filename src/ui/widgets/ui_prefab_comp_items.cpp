/*
 * Ties the catalogue's Chinese names to the C++ enumerators through the reflection builder, then
 * registers the component that carries one identifier and one kind. Most names are written out by
 * hand; those of the plain buttons are put together in a loop from word tables, with the same
 * arithmetic the header uses for their values. Scripts know the entries by these strings, so
 * changing one changes what a script has to ask for.
 */
#include "ui/widgets/ui_prefab_comp_items.h"

#include <string>

#include "reflect/builder.h"

using namespace RoviraDezeri::Engine;

// The kinds are coarser than the identifiers below: one kind such as 进度条 (progress bar) stands
// beside three progress bar identifiers. A new enumerator needs its own line here, as nothing
// derives these names.
VUSK_ENUM(EnumPrefabCompType) {
  type.value("未定义", EnumPrefabCompType::Undefined);
  type.value("无图标按钮", EnumPrefabCompType::ButtonWithoutIcon);
  type.value("图文混排按钮", EnumPrefabCompType::ButtonWithIconAndText);
  type.value("CheckBox", EnumPrefabCompType::CheckBox);
  type.value("页签相关", EnumPrefabCompType::Tabs);
  type.value("Dropdown", EnumPrefabCompType::Dropdown);
  type.value("通用圆形按钮", EnumPrefabCompType::CommonRoundButton);
  type.value("关闭按钮", EnumPrefabCompType::CloseButton);
  type.value("进度条", EnumPrefabCompType::ProgressBar);
  type.value("红点", EnumPrefabCompType::RedDot);
  type.value("字效", EnumPrefabCompType::TextEffect);
  type.value("窗口相关", EnumPrefabCompType::WindowParts);
  type.value("窗口标题", EnumPrefabCompType::WindowTitle);
  type.value("拍脸", EnumPrefabCompType::FullFacePopup);
  type.value("其他组合组件", EnumPrefabCompType::OtherCombined);
  type.value("所有", EnumPrefabCompType::All);
}

VUSK_ENUM(EnumPrefabCompID) {
  type.value("未定义", EnumPrefabCompID::Undefined);
  // The plain buttons are named by their size, icon and colour words, in identifier order.
  const char* const sizes[] = {"大", "中", "小"};
  // The tables are indexed by the arguments of plain_button_id, so their order is fixed: 大, 中, 小
  // are sizes 0 to 2, 无 and 有 are icon 0 and 1, and 绿, 黄, 红 are colours 0 to 2. Swapping two words
  // would attach names to the wrong buttons without any compile error.
  const char* const icons[] = {"无", "有"};
  const char* const colours[] = {"绿", "黄", "红"};
  // Icon outermost and colour innermost makes the identifiers run from 1 to 18 without a gap. For
  // icon 1, size 1, colour 2 the name is 中号有图标红色按钮 and the identifier 1 + 9 + 3 + 2 = 15, which is
  // MediumIconRedButton.
  for (int32_t icon = 0; icon < 2; ++icon)
    for (int32_t size = 0; size < 3; ++size)
      for (int32_t colour = 0; colour < 3; ++colour)
        type.value(std::string(sizes[size]) + "号" + icons[icon] + "图标" + colours[colour] + "色按钮",
                   static_cast<EnumPrefabCompID>(plain_button_id(size, icon, colour)));

  // CheckBox and Dropdown are names in both enums, with different values: CheckBox is 3 as a kind
  // and 101 as an identifier.
  type.value("CheckBox", EnumPrefabCompID::CheckBox);
  type.value("一级页签页卡", EnumPrefabCompID::FirstLevelTab);
  type.value("二级页签页卡", EnumPrefabCompID::SecondLevelTab);
  type.value("Dropdown", EnumPrefabCompID::Dropdown);
  type.value("圆形按钮", EnumPrefabCompID::RoundButton);
  type.value("圆形大按钮", EnumPrefabCompID::LargeRoundButton);
  type.value("关闭按钮_蓝色底", EnumPrefabCompID::CloseButtonOnBlue);
  type.value("关闭按钮_无底", EnumPrefabCompID::CloseButtonWithoutBackground);
  type.value("进度条组件", EnumPrefabCompID::ProgressBar);
  type.value("进度条组件_大", EnumPrefabCompID::LargeProgressBar);
  type.value("进度条组件_中", EnumPrefabCompID::MediumProgressBar);
  type.value("红点组件", EnumPrefabCompID::RedDot);
  type.value("白色字效", EnumPrefabCompID::WhiteTextEffect);
  type.value("黄色字效", EnumPrefabCompID::YellowTextEffect);
  type.value("淡蓝色字效", EnumPrefabCompID::LightBlueTextEffect);
  type.value("蓝色字效", EnumPrefabCompID::BlueTextEffect);
  type.value("棕色字效", EnumPrefabCompID::BrownTextEffect);

  // The suffix 仅窗口使用 means "for windows only": these are the parts that windows are built from.
  type.value("大窗口背景_仅窗口使用", EnumPrefabCompID::LargeWindowBackground);
  type.value("中窗口背景_仅窗口使用", EnumPrefabCompID::MediumWindowBackground);
  type.value("小窗口背景_仅窗口使用", EnumPrefabCompID::SmallWindowBackground);
  type.value("窗口绿色标题_仅窗口使用", EnumPrefabCompID::GreenWindowTitle);
  type.value("窗口红色标题_仅窗口使用", EnumPrefabCompID::RedWindowTitle);
  type.value("拍脸背景_仅窗口使用", EnumPrefabCompID::FullFaceBackground);
  type.value("拍脸标题_仅窗口使用", EnumPrefabCompID::FullFaceTitle);
  type.value("全屏界面背景_仅窗口使用", EnumPrefabCompID::FullScreenBackground);

  // The prefix 组合 means "combination" and marks components assembled from several parts.
  type.value("组合_大道具框组件", EnumPrefabCompID::LargeItemFrame);
  type.value("组合_小道具框组件", EnumPrefabCompID::SmallItemFrame);
  type.value("组合_带购买的道具框", EnumPrefabCompID::ItemFrameWithPurchase);
  type.value("组合_头像框组件", EnumPrefabCompID::AvatarFrame);
  type.value("组合_代币组件", EnumPrefabCompID::Currency);
  type.value("组合_一级页签组", EnumPrefabCompID::FirstLevelTabGroup);
  type.value("组合_二级页签组", EnumPrefabCompID::SecondLevelTabGroup);
  type.value("组合_时间组件", EnumPrefabCompID::Time);
  type.value("组合_绿色标题大窗口", EnumPrefabCompID::LargeGreenTitleWindow);
  type.value("组合_绿色标题中窗口", EnumPrefabCompID::MediumGreenTitleWindow);
  type.value("组合_绿色标题小窗口", EnumPrefabCompID::SmallGreenTitleWindow);
  type.value("组合_红色标题大窗口", EnumPrefabCompID::LargeRedTitleWindow);
  type.value("组合_红色标题中窗口", EnumPrefabCompID::MediumRedTitleWindow);
  type.value("组合_红色标题小窗口", EnumPrefabCompID::SmallRedTitleWindow);
  type.value("组合_全屏界面", EnumPrefabCompID::FullScreenWindow);
  type.value("组合_拍脸界面", EnumPrefabCompID::FullFaceWindow);

  // The suffix 布局 means "layout"; without it these names are close to those of the finished
  // windows above, so it must stay for the two groups to be told apart.
  type.value("组合_绿色标题大窗口布局", EnumPrefabCompID::LargeGreenTitleWindowLayout);
  type.value("组合_绿色标题中窗口布局", EnumPrefabCompID::MediumGreenTitleWindowLayout);
  type.value("组合_绿色标题小窗口布局", EnumPrefabCompID::SmallGreenTitleWindowLayout);
  type.value("组合_红色标题大窗口布局", EnumPrefabCompID::LargeRedTitleWindowLayout);
  type.value("组合_红色标题中窗口布局", EnumPrefabCompID::MediumRedTitleWindowLayout);
  type.value("组合_红色标题小窗口布局", EnumPrefabCompID::SmallRedTitleWindowLayout);
  type.value("组合_拍脸布局", EnumPrefabCompID::FullFaceLayout);
}

VUSK_CLASS(UIPrefabCompItems, engine::Component) {
  type.field("compID", &Self::compID);
  type.field("compType", &Self::compType);
}

VUSK_CLASS(UIBasicCompTest, engine::Component) {}
