/*
 * Shares one font among the tests and builds layout settings around it, with a text generator for
 * each test.
 */
#pragma once
// The installed DejaVu Sans, loaded from its file as a font asset would be.
#include <gtest/gtest.h>

#include "engine/text/font.h"
#include "engine/text/system_fonts.h"
#include "engine/text/text_generator.h"

namespace text_test {

inline reflect::Ref<engine::Font> dejavu() {
  // Loaded on the first call and kept for the process, so glyphs requested by one test are still
  // in the atlas for the next. A failed load is kept too, as an empty reference.
  static reflect::Ref<engine::Font> font = [] {
    auto face = engine::system_fonts::find("DejaVu Sans");
    return face ? engine::Font::load(face->path()) : reflect::Ref<engine::Font>();
  }();
  return font;
}

struct TextFixture : ::testing::Test {
  reflect::Ref<engine::Font> font = dejavu();
  engine::TextGenerator generator;

  void SetUp() override { ASSERT_TRUE(font) << "fonts-dejavu-core is a package of the build"; }

  engine::TextGenerationSettings settings(float width = 1000, float height = 1000, int32_t size = 20) const {
    engine::TextGenerationSettings s;
    s.font = font;
    s.fontSize = size;
    s.generationExtents = {width, height};
    s.pivot = {0, 1};  // the box's top-left corner is the origin
    return s;
  }

  // Measures with its own generator, leaving the fixture's layout untouched. Any fraction of the
  // width is cut off.
  int32_t advance(const std::string& text, int32_t size = 20) {
    engine::TextGenerationSettings s = settings(0, 0, size);
    s.richText = false;
    engine::TextGenerator measure;
    return static_cast<int32_t>(measure.GetPreferredWidth(text, s));
  }
};

}  // namespace text_test
