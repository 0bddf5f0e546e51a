// GIF frames composed on the logical screen, checked by pixels: disposal, transparency, interlacing,
// local colour tables and clipping; loop counts and delays; damaged files; and sizes refused before
// anything is allocated.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "../engine_core/support.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/gif/gif_decoder.h"
#include "engine/scene/scene_object.h"
#include "support/gif_file.h"
#include "support/render_fixture.h"

namespace {

using engine::GifDecoder;
using test_support::gif_fill;
using test_support::GifSpec;
using test_support::write_gif;
using Rgba = std::array<uint8_t, 4>;

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kClear{0, 0, 0, 0};

/// The pixel at (x, y) of the screen, y counted from the top as the file counts it.
Rgba at(const engine::Texture2D& texture, int32_t x, int32_t y) {
  // Texture rows run bottom to top, so y is flipped. On a 4x4 screen, (1, 2) becomes row 4 - 1 - 2
  // = 1, pixel 1 * 4 + 1 = 5, byte 20.
  const uint8_t* p =
      texture.pixels().data() + (static_cast<size_t>(texture.height() - 1 - y) * texture.width() + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Gives either the complete list or an empty one, so a check on the size also catches a decode
// that broke off halfway.
std::vector<engine::GifFrame> decode_all(const base::Bytes& bytes, std::string* why = nullptr) {
  std::vector<engine::GifFrame> frames;
  auto decoder = GifDecoder::open(bytes, {}, why);
  if (!decoder) return frames;
  while (auto frame = decoder->next(why)) frames.push_back(std::move(*frame));
  // next() gives nothing both at the end and on damage, and done() is true after either. Only the
  // comparison with the announced count tells them apart.
  if (!decoder->done() || static_cast<int32_t>(frames.size()) != decoder->frame_count()) frames.clear();
  return frames;
}

/// Offsets in a file of one frame with a four-colour global table and no looping block.
constexpr size_t kScreenWidth = 6, kDescriptor = 33, kFrameSize = kDescriptor + 5, kFirstDataBlock = 44;

// The offsets above hold for this shape alone. Header and screen descriptor take 13 bytes, the
// table 12 and the graphic control block 8, so the image descriptor starts at 33; its 10 bytes and
// the code size byte put the first data block's length at 44. A looping block or a larger table
// would shift them all.
GifSpec one_frame(int32_t width, int32_t height) {
  GifSpec spec{width, height, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}, std::nullopt, {}};
  spec.frames.push_back(gif_fill(0, 0, width, height, 1));
  return spec;
}

// GIF stores numbers low byte first: 4097 is 0x1001 and is written as 01 10.
void put_u16(base::Bytes& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value & 0xff);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Each frame's disposal is applied after it has been shown, so its effect is seen in the next
// frame: 1 leaves the pixels, 2 clears the frame's rectangle, 3 puts back what was there before.
TEST(GifDecoder, DisposalAndTransparencyComposeOnTheScreen) {
  GifSpec spec{4, 4, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}, std::nullopt, {}};
  auto all_red = gif_fill(0, 0, 4, 4, 0);
  all_red.disposal = 1;
  auto green = gif_fill(1, 1, 2, 2, 1);  // its top-left pixel transparent; cleared afterwards
  // Index 3 is white in the table, so white at (1, 1) would mean transparency was ignored; the red
  // below must show through.
  green.indexes[0] = 3;
  green.transparent = 3;
  green.disposal = 2;
  green.delay = 7;
  auto blue = gif_fill(0, 0, 1, 1, 2);  // taken back afterwards
  blue.disposal = 3;
  blue.delay = 100;
  auto white = gif_fill(3, 3, 1, 1, 3);
  spec.frames = {all_red, green, blue, white};
  const auto frames = decode_all(write_gif(spec));
  ASSERT_EQ(frames.size(), 4u);

  struct Case {
    size_t frame;
    int32_t x, y;
    Rgba expected;
  };
  // Follow (1, 1): red under the transparent pixel in frame 1, then clear in frame 2, because
  // disposal clears the whole rectangle, transparent pixel included. Follow (0, 0): blue in frame
  // 2, and red again in frame 3 once blue is taken back.
  const Case cases[] = {
      {0, 0, 0, kRed}, {0, 3, 3, kRed},   {1, 1, 1, kRed},   {1, 2, 1, kGreen}, {1, 2, 2, kGreen},
      {1, 0, 3, kRed}, {2, 0, 0, kBlue},  {2, 1, 1, kClear}, {2, 2, 2, kClear}, {2, 3, 0, kRed},
      {3, 0, 0, kRed}, {3, 2, 1, kClear}, {3, 3, 3, kWhite}, {3, 3, 2, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << " at " << c.x << "," << c.y);
    EXPECT_EQ(at(*frames[c.frame].texture, c.x, c.y), c.expected);
  }
  EXPECT_EQ(frames[0].delaySec, 0.f);  // 0 stays 0
  // Delays are written in hundredths of a second, so 7 reads as 0.07.
  EXPECT_FLOAT_EQ(frames[1].delaySec, 0.07f);
  EXPECT_FLOAT_EQ(frames[2].delaySec, 1.f);
  for (const auto& frame : frames) {
    EXPECT_EQ(frame.texture->width(), 4);
    EXPECT_EQ(frame.texture->format(), engine::TextureFormat::RGBA32);
    EXPECT_EQ(frame.texture->wrapMode, engine::TextureWrapMode::Clamp);
  }
}

TEST(GifDecoder, InterlacedRowsLocalTablesAndFramesOverhangingTheScreen) {
  GifSpec spec{3, 10, {{0, 0, 0}, {255, 255, 255}}, std::nullopt, {}};
  test_support::GifFrameSpec stripes = gif_fill(0, 0, 3, 10, 0);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 3; ++x)
      stripes.indexes[static_cast<size_t>(y * 3 + x)] = static_cast<uint8_t>(y % 4);
  // The indexes are given in display order, but interlacing stores the rows as 0, 8, 4, 2, 6, 1,
  // 3, 5, 7, 9. A decoder that ignored the flag would show row 8's red in row 1, where green
  // belongs.
  stripes.interlaced = true;
  stripes.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  // Of its 4x4 pixels only (2, 8) and (2, 9) fall on the 3x10 screen; the rest must be clipped,
  // not wrapped into other rows.
  auto corner = gif_fill(2, 8, 4, 4, 1);  // hangs over the right and the bottom edge
  spec.frames = {stripes, corner};
  const auto frames = decode_all(write_gif(spec));
  ASSERT_EQ(frames.size(), 2u);
  const Rgba stripe[] = {kRed, kGreen, kBlue, kWhite};
  for (int32_t y = 0; y < 10; ++y) EXPECT_EQ(at(*frames[0].texture, 1, y), stripe[y % 4]) << "row " << y;
  // The second frame takes the global table: index 1 is white there.
  EXPECT_EQ(at(*frames[1].texture, 2, 8), kWhite);
  EXPECT_EQ(at(*frames[1].texture, 2, 9), kWhite);
  // Pixels beside and above the corner still show the first frame, which the second is drawn over.
  EXPECT_EQ(at(*frames[1].texture, 1, 9), stripe[1]);
  EXPECT_EQ(at(*frames[1].texture, 2, 7), stripe[3]);
}

TEST(GifDecoder, TheLoopingBlockGivesTheLoopCountAndItsAbsenceOne) {
  // Pairs of the value written and the count expected. No block gives 1, a written 0 stays 0 and
  // is not taken for a missing block, and 65535 is the most the 16-bit field holds.
  const std::optional<int32_t> cases[][2] = {{std::nullopt, 1}, {0, 0}, {2, 2}, {65535, 65535}};
  for (const auto& [written, expected] : cases) {
    GifSpec spec = one_frame(2, 2);
    spec.loops = written;
    auto decoder = GifDecoder::open(write_gif(spec), {});
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->loop_count(), *expected);
    EXPECT_EQ(decoder->frame_count(), 1);
  }
}

TEST(GifDecoder, DamagedFilesFailAndTheStepGivesNoFrames) {
  const base::Bytes good = write_gif(one_frame(8, 8));
  // Guards the fixed offsets: 0x2C introduces an image descriptor, so a change in the writer's
  // layout fails here and not in some puzzling way below.
  ASSERT_EQ(good[kDescriptor], 0x2C);
  base::Bytes garbage = good;  // block lengths kept, codes that name no table entry
  // The length byte itself is left alone and gives the loop its bound, so the chain of blocks can
  // still be walked and only the pixel data is spoilt.
  for (size_t i = 0; i < garbage[kFirstDataBlock]; ++i) garbage[kFirstDataBlock + 1 + i] = 0xFF;
  struct Case {
    const char* name;
    base::Bytes bytes;
    bool opens;  // the structure reads, the pixels do not
  };
  const Case cases[] = {
      {"empty", {}, false},
      {"not a picture", base::Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, false},
      {"cut in the pixels", base::Bytes(good.begin(), good.begin() + kFirstDataBlock + 2), false},
      {"codes out of the table", garbage, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    auto decoder = GifDecoder::open(c.bytes, {}, &why);
    EXPECT_EQ(static_cast<bool>(decoder), c.opens) << why;
    if (decoder) {
      EXPECT_FALSE(decoder->next(&why));
      // A failed frame ends the decoder, so a caller looping on next() does not retry the same
      // damage forever.
      EXPECT_TRUE(decoder->done());
    }
    // Finding the word at position 0 means the message starts with it; what follows is free to
    // differ.
    EXPECT_EQ(why.rfind("damaged", 0), 0u) << why;

    core_test::Frames frames;
    engine::StepRunner runner({}, &frames.time);
    std::optional<engine::GifImage> result;
    // The callback must run even when decoding fails, with an image without frames, and it does so
    // within start(), before any frame of the loop.
    runner.start(engine::DecodeGif(c.bytes, {}, [&](engine::GifImage image) { result = std::move(image); }));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->frames.empty());
  }
  // The untouched file decodes, so the failures above come from the damage and not from the
  // writer.
  EXPECT_EQ(decode_all(good).size(), 1u);
}

TEST(GifDecoder, OversizedScreensAndFrameTotalsAreRefusedBeforeAnythingIsAllocated) {
  const int64_t textures = engine::Texture2D::live_count();
  // Sizes written into small files, which hold far fewer pixels than they claim: the refusal comes
  // from the headers alone.
  base::Bytes wide = write_gif(one_frame(2, 2));
  put_u16(wide, kScreenWidth, 4097);
  GifSpec four = one_frame(1, 1);
  // The frames stay 1x1, but each result covers the whole screen, so the total counts screens: 4 x
  // 4096 x 4096 = 67,108,864 pixels is refused, and three screens, 50,331,648, pass.
  four.frames.resize(4, four.frames[0]);
  base::Bytes fourScreens = write_gif(four);
  put_u16(fourScreens, kScreenWidth, 4096);
  put_u16(fourScreens, kScreenWidth + 2, 4096);
  GifSpec three = four;  // 3 x 4096² fits
  three.frames.resize(3);
  base::Bytes threeScreens = write_gif(three);
  put_u16(threeScreens, kScreenWidth, 4096);
  put_u16(threeScreens, kScreenWidth + 2, 4096);
  base::Bytes hugeFrame = write_gif(one_frame(16, 16));
  // The screen stays 16x16 here. The frame's own claim, 65535 x 1000 = 65,535,000 pixels, is what
  // gets it refused.
  put_u16(hugeFrame, kFrameSize, 65535);
  put_u16(hugeFrame, kFrameSize + 2, 1000);
  // Cut right after the fourth descriptor: the total is refused before its data would be read.
  base::Bytes cutFour(fourScreens.begin(), fourScreens.end() - 4);

  struct Case {
    const char* name;
    // A reference, so the byte buffers must outlive the table of cases.
    const base::Bytes& bytes;
    const char* why;  // "" opens
  };
  const Case cases[] = {
      {"a screen wider than 4096", wide, "too large: screen 4097x2"},
      {"four screens of 4096²", fourScreens, "too large: 4 frames of 4096x4096"},
      {"the same, cut in the last frame", cutFour, "too large: 4 frames of 4096x4096"},
      {"a frame of 65 million pixels", hugeFrame, "too large: frames of 65535000 pixels"},
      {"three screens of 4096²", threeScreens, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    auto decoder = GifDecoder::open(c.bytes, {}, &why);
    EXPECT_EQ(static_cast<bool>(decoder), std::string(c.why).empty());
    // A successful open leaves the message empty, so the same comparison serves both outcomes.
    EXPECT_EQ(why, c.why);
  }
  EXPECT_EQ(engine::Texture2D::live_count(), textures);
}

TEST(GifDecoder, TheStepDecodesAFewFramesATurnAndReleasesThemWhenStopped) {
  GifSpec spec = one_frame(4, 4);
  spec.frames.resize(5, spec.frames[0]);
  const base::Bytes bytes = write_gif(spec);
  engine::GifOptions options;
  // A 4x4 frame is 16 pixels. Five frames take three turns: two within start(), two in the first
  // update, and the last one, with the callback, in the second.
  options.pixelsPerTurn = 2 * 16;  // two frames a turn
  options.filterMode = engine::FilterMode::Point;
  core_test::Frames frames;
  engine::StepRunner runner({}, &frames.time);
  std::optional<engine::GifImage> result;
  runner.start(engine::DecodeGif(bytes, options, [&](engine::GifImage image) { result = std::move(image); }));
  frames.run({&runner});
  EXPECT_FALSE(result);  // frames 0-1, then 2-3
  frames.run({&runner});
  ASSERT_TRUE(result);
  ASSERT_EQ(result->frames.size(), 5u);
  EXPECT_EQ(result->width, 4);
  EXPECT_EQ(result->loopCount, 1);
  EXPECT_EQ(result->frames[4].texture->filterMode, engine::FilterMode::Point);
  EXPECT_EQ(at(*result->frames[4].texture, 3, 3), kGreen);
  // Lets go of the five textures before the next count and empties the result, so the final check
  // can tell whether the stopped step called back.
  result.reset();

  const int64_t textures = engine::Texture2D::live_count();
  auto handle = runner.start(
      engine::DecodeGif(bytes, options, [&](engine::GifImage image) { result = std::move(image); }));
  // The first turn has already run inside start(), leaving two finished frames that only the step
  // holds.
  EXPECT_EQ(engine::Texture2D::live_count(), textures + 2);
  // Stopping destroys the step along with the frames it had gathered, and the callback is never
  // called.
  runner.stop(*handle);
  EXPECT_EQ(engine::Texture2D::live_count(), textures);
  EXPECT_FALSE(result);
}

TEST(GifDecoder, AFrameDrawsUprightOnARawImage) {
  GifSpec spec = one_frame(4, 4);
  // Indexes run row by row from the top, four to a row, so 8 to 15 are the two bottom rows.
  for (size_t i = 8; i < 16; ++i) spec.frames[0].indexes[i] = 2;  // the lower half blue
  spec.frames[0].indexes[0] = 3;                                  // the top-left pixel white
  const auto frames = decode_all(write_gif(spec));
  ASSERT_EQ(frames.size(), 1u);
  // Without blending, each picture pixel becomes a solid 16x16 block on the screen, so the points
  // read below need not allow for mixed colours.
  frames[0].texture->filterMode = engine::FilterMode::Point;

  render_test::RenderFixture f(160, 120);
  auto root = f.world.create_object("Canvas");
  root->transform().upgrade();
  root->AddComponent<engine::Canvas>();
  auto picture = f.world.create_object("Gif");
  auto& rect = picture->transform().upgrade();
  rect.SetParent(&root->transform(), false);
  rect.set_size_delta({64, 64});  // (48, 28)..(112, 92) of the screen
  picture->AddComponent<engine::RawImage>()->set_texture(frames[0].texture);
  f.frame();
  using render_test::near;
  // Screen y counts from the bottom. (100, 80) lies 52 right of and 52 above the rectangle's
  // corner, so 52 / 16 gives column 3, row 3 from the bottom: the green top row. (52, 88) falls in
  // column 0 of that row, the white pixel, so a flip either way would show.
  EXPECT_TRUE(near(f.pixel(100, 80), engine::Color32(0, 255, 0)));
  EXPECT_TRUE(near(f.pixel(80, 40), engine::Color32(0, 0, 255)));
  EXPECT_TRUE(near(f.pixel(52, 88), engine::Color32(255, 255, 255)));
  // Left of the rectangle, where nothing is drawn.
  EXPECT_TRUE(near(f.pixel(20, 60), engine::Color32(0, 0, 0)));
}

}  // namespace
