#pragma once
// The layout vocabulary: what an element says about its size, and what controls sizes.
#include <cstdint>

#include "engine/scene/component.h"

namespace engine {

class RectTransform;

/// Sizes an element reports; a negative value means "no opinion". Among the elements of one object
/// the highest layoutPriority with an opinion wins, and within it the largest value.
struct ILayoutElement {
  virtual ~ILayoutElement() = default;
  /// Run children first, horizontal before vertical, before the sizes are read.
  virtual void CalculateLayoutInputHorizontal() = 0;
  virtual void CalculateLayoutInputVertical() = 0;
  virtual float minWidth() const = 0;
  virtual float preferredWidth() const = 0;
  virtual float flexibleWidth() const = 0;
  virtual float minHeight() const = 0;
  virtual float preferredHeight() const = 0;
  virtual float flexibleHeight() const = 0;
  virtual int32_t layoutPriority() const = 0;
};

/// Sets sizes: parents before children, horizontal for the whole tree before vertical.
struct ILayoutController {
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};
/// Places its children.
struct ILayoutGroup : ILayoutController {};
/// Sizes its own rectangle; runs before the other controllers of its object.
struct ILayoutSelfController : ILayoutController {};
/// An object a layout group leaves out.
struct ILayoutIgnorer {
  virtual ~ILayoutIgnorer() = default;
  virtual bool ignoreLayout() const = 0;
};

/// Overrides the sizes the other elements of its object report.
class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
 public:
  bool m_IgnoreLayout = false;
  float m_MinWidth = -1, m_MinHeight = -1;
  float m_PreferredWidth = -1, m_PreferredHeight = -1;
  float m_FlexibleWidth = -1, m_FlexibleHeight = -1;
  int32_t m_LayoutPriority = 1;

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return m_MinWidth; }
  float preferredWidth() const override { return m_PreferredWidth; }
  float flexibleWidth() const override { return m_FlexibleWidth; }
  float minHeight() const override { return m_MinHeight; }
  float preferredHeight() const override { return m_PreferredHeight; }
  float flexibleHeight() const override { return m_FlexibleHeight; }
  int32_t layoutPriority() const override { return m_LayoutPriority; }
  bool ignoreLayout() const override { return m_IgnoreLayout; }

  void set_ignoreLayout(bool on) { set(m_IgnoreLayout, on); }
  void set_minWidth(float v) { set(m_MinWidth, v); }
  void set_minHeight(float v) { set(m_MinHeight, v); }
  void set_preferredWidth(float v) { set(m_PreferredWidth, v); }
  void set_preferredHeight(float v) { set(m_PreferredHeight, v); }
  void set_flexibleWidth(float v) { set(m_FlexibleWidth, v); }
  void set_flexibleHeight(float v) { set(m_FlexibleHeight, v); }
  void set_layoutPriority(int32_t v) { set(m_LayoutPriority, v); }

  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }

 protected:
  void SetDirty();

 private:
  template <class T>
  void set(T& field, T value) {
    if (field == value) return;
    field = value;
    SetDirty();
  }
};

}  // namespace engine
