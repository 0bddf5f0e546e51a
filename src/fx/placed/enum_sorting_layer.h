#pragma once
// The canvas sorting-layer names of the UI windows, bottom to top.
namespace VUSK::UI {

struct EnumSortingLayer {
  static constexpr const char* eBG = "BG";
  static constexpr const char* eMainUI = "MainUI";
  static constexpr const char* eDialog = "Dialog";
  static constexpr const char* eMessage = "Message";
  static constexpr const char* eTop = "Top";
};

}  // namespace VUSK::UI
