#pragma once
// A text with links: each a tag's words are shown without the tag, underlined in the link's colour
// one frame after the mesh is built, and a tap inside them tells the scripts the link's name
// through the notification table.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/event_data.h"
#include "engine/step/step.h"
#include "engine/step/step_handle.h"
#include "engine/text/text.h"

class OutlineOpt;

/// One link of a rich text.
struct HrefInfo {
  using IsReflectedValue = void;
  int32_t startIndex = 0;  ///< the first vertex of its first drawn character
  int32_t endIndex = 0;    ///< its last vertex
  std::string name;        ///< what a tap reports
  engine::Color color{1, 1, 1, 1};
  std::string content;              ///< the visible words
  std::vector<engine::Rect> boxes;  ///< one per line it covers, in the text's local space
  friend bool operator==(const HrefInfo&, const HrefInfo&) = default;
};

class RichText : public engine::Text, public engine::IPointerClickHandler {
 public:
  std::string m_OutputText;  ///< what is laid out: the text without its link tags
  reflect::Ref<engine::StepHandle> m_Corou;
  std::vector<reflect::Ref<engine::Text>> m_UnderlineTextLst;  ///< reused in order
  bool _DisableUnderline = false;
  std::array<engine::UIVertex, 4> m_TempVerts;
  std::vector<HrefInfo> m_HrefInfos;  ///< in text order

  void OnDisable() override;
  void OnDestroy() override;
  /// Marks the mesh for rebuilding, then parses the text again.
  void SetVerticesDirty() override;
  /// The first box, of the first link, that holds the press reports that link's name.
  void OnPointerClick(engine::PointerEventData& data) override;
  /// The links of a text, counted in drawn characters: the b, i, size and colour tags and white
  /// space draw nothing. The result keeps every other tag and all white space.
  virtual std::string GetOutputText_Opt(const std::string& outputText);
  /// A plainer parse: only a tags with a blank-free href value, counted with tags and white space.
  virtual std::string GetOutputText(const std::string& outputText);

  /// "RRGGBB" as a 32-bit hexadecimal number (its low 24 bits), opaque; white when it does not parse.
  static engine::Color ConvertColorHex2Color(std::string_view hex);
  /// Shows one underline under each link, making any that are missing.
  void CreateUnderline();
  /// Places one underline under the link's first box as underscores as wide as its words.
  void UpdateUnderline(engine::Text& underline, OutlineOpt* outline, const HrefInfo& info);
  engine::Step DelayCreateUnderLine();

 protected:
  void OnPopulateMesh(engine::VertexHelper& vh) override;

 private:
  void stop_underline_step();
};
