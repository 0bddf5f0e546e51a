#pragma once
// The launch scene's pictures, drawn in code: it shows before any bundle can be read.
#include "engine/assets/texture.h"

namespace app {

/// A playing card face with a diamond at its heart, square.
reflect::Ref<engine::Sprite> draw_card_logo(int size);
/// Four diamonds in a row on a dark band, twice as wide as high.
reflect::Ref<engine::Sprite> draw_suit_band_logo(int height);
/// A dark vertical gradient, lighter towards the top.
reflect::Ref<engine::Sprite> draw_loading_background(int width, int height);

}  // namespace app
