// GIF images in a window the loader created, driven from Lua: the file comes from a packed bundle,
// plays its frames by their delays and its loop count, fits its rectangle, reports to the completion
// holder, and gives every texture back; failed loads leave the player ready for the next one.
#include <gtest/gtest.h>

#include "../facade_fixture.h"
#include "engine/canvas/image.h"
#include "support/gif_file.h"
#include "support/picture.h"
#include "ui/widgets/glimo_image.h"

namespace facade_test {
namespace {

using test_support::gif_fill;
using test_support::GifSpec;
using VUSK::UI::GlimoImage;

const std::string kSpin = "Assets/Res/UI/Gif/Spin.gif";        // 8 x 4: red, green, blue; loops twice
const std::string kEndless = "Assets/Res/UI/Gif/Endless.gif";  // loops for ever, no delays
const std::string kLarge = "Assets/Res/UI/Gif/Large.gif";      // decodes over several frames
const std::string kBroken = "Assets/Res/UI/Gif/Broken.gif";

std::string gif_file(int32_t width, int32_t height, std::optional<int32_t> loops, int32_t delay, int frames) {
  GifSpec spec{width, height, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, loops, {}};
  for (int i = 0; i < frames; ++i) {
    spec.frames.push_back(gif_fill(0, 0, width, height, static_cast<uint8_t>(i % 3)));
    spec.frames.back().delay = delay;
  }
  const base::Bytes bytes = test_support::write_gif(spec);
  return std::string(bytes.begin(), bytes.end());
}

struct Gifs : Facade {
  reflect::Ref<GlimoImage> gif;
  int64_t textures = 0;

  Gifs() {
    // The source folder's "assets" is lower-case; the client asks by the "Assets/..." path.
    const auto put = [this](const std::string& url, const std::string& bytes) {
      content.put("a" + url.substr(1), bytes);
    };
    const std::string spin = gif_file(8, 4, 2, 5, 3);
    put(kSpin, spin);
    put(kEndless, gif_file(2, 2, 0, 0, 3));
    put(kLarge, gif_file(1024, 1024, std::nullopt, 0, 3));
    put(kBroken, spin.substr(0, spin.size() / 2));
    content.put("package/Gif/Spin.gif", spin);  // for the older step, which reads the packaged folder
    content.put("assets/Res/UI/Texture/Placeholder.png", test_support::png(5, 5));
    content.put("assets/Res/UI/Prefab/GifWnd.prefab", R"({"name": "GifWnd", "layer": "UI", "rect": {},
      "components": [{"type": "Canvas"}],
      "children": [{"name": "Gif", "rect": {"sizeDelta": [100, 100]}, "components": [
        {"type": "RawImage"},
        {"type": "AspectRatioFitter", "fields": {"m_AspectMode": 1}},
        {"type": "GlimoImage", "fields": {"m_imgAspectCtrl": {"ref": "Gif"}, "m_filterMode": 0,
                                          "m_rotateOnLoading": true}}]},
        {"name": "Auto", "active": false, "rect": {}, "components": [
          {"type": "RawImage", "fields": {"m_Texture": {"asset": "Assets/Res/UI/Texture/Placeholder.png",
                                                        "kind": "Texture2D"}}},
          {"type": "GlimoImage", "fields": {"m_rawImage": {"ref": "Auto"}, "m_loadOnStart": true,
                                            "m_loadOnStartUrl": "Assets/Res/UI/Gif/Endless.gif",
                                            "m_rotateOnLoading": true}}]}]})");
    start();
    run(R"(
      UI = Host.VUSK.UI.UIManager
      function LoadWidgetOkCallback(go) wnd = go end
      Host.UIDefine.GenerateUIData(1, "Assets/Res/UI/Prefab/GifWnd.prefab", "gif", true, 0, 0, 0)
    )");
    fetch_callbacks();
    run(R"(UI.LoadWidget(1, 1, "gif", 0, false, false))");
    for (int i = 0; i < 50 && !ui->m_dicLoaded.count(1); ++i) frame();
    run(R"(
      wnd:SetActive(true)
      gif = UI.Vello_GetGlimoImage(wnd, "Gif", true)
      told = {}
      local holder = Host.LoadCompletedHandler()
      holder.OnLoadCompleted = function(url, ok) told[#told + 1] = url .. (ok and " ok" or " failed") end
      gif.notifyCallback = holder
    )");
    frame();  // the player starts
    gif = lua().global("gif").as_object().as<GlimoImage>();
    textures = engine::Texture2D::live_count();
  }
  int64_t state() { return run("return gif.nowState").at(0).as_int(); }
  std::string told() { return run("return table.concat(told, '; ')").at(0).as_text(); }
  /// Frames until the state leaves Loading; whether it did.
  bool arrive() {
    return driver.frames_until([&] { return gif->nowState() != GlimoImage::State::Loading; });
  }
  /// The frame index on screen: 0 red, 1 green, 2 blue, judged by the shown pixel.
  int shown() {
    const auto texture = gif->m_rawImage->texture().as<engine::Texture2D>();
    if (!texture) return -1;
    const engine::Color c = texture->GetPixel(0, 0);
    return c.r > 0.5f ? 0 : c.g > 0.5f ? 1 : 2;
  }
};

TEST_F(Gifs, AGifPlaysTwiceByItsDelaysAndStopsOnItsLastFrame) {
  EXPECT_FALSE(gif->m_rawImage->enabled());  // off while there are no frames
  run("gif:SetGifFromUrl('" + kSpin + "', true)");
  EXPECT_EQ(state(), 1);
  ASSERT_TRUE(arrive());
  EXPECT_EQ(state(), 3);
  EXPECT_EQ(told(), kSpin + " ok");
  EXPECT_EQ(run("return gif.loopCount, gif.width, gif.height, #gif.m_gifTextureList"),
            (reflect::ValueList{2, 8, 4, 3}));
  EXPECT_EQ(engine::Texture2D::live_count(), textures + 3);
  EXPECT_EQ(held(GlimoImage::GLIMO_IMAGE_OWNER_NAME), 0u);  // the file is given back once read
  EXPECT_TRUE(gif->m_rawImage->enabled());
  EXPECT_EQ(gif->m_rawImage->texture().as<engine::Texture2D>()->filterMode, engine::FilterMode::Point);
  // 8 x 4 fitted by width: 100 wide, 50 high; the loading spin undone.
  EXPECT_EQ(gif->transform().as_rect()->size(), glm::vec2(100, 50));
  EXPECT_EQ(gif->transform().local_rotation(), glm::quat(1, 0, 0, 0));

  // Each frame shows for 0.05 s of 16 ms frames: four frames each, then the next.
  std::vector<int> order{shown()};
  for (int i = 0; i < 60 && gif->nowState() == GlimoImage::State::Playing; ++i) {
    frame();
    if (shown() != order.back()) order.push_back(shown());
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1, 2}));
  EXPECT_EQ(state(), 2);
  EXPECT_EQ(run("return gif.m_nowLoopCount").at(0).as_int(), 2);
  frames(10);
  EXPECT_EQ(shown(), 2);

  run("gif:Clear()");
  EXPECT_EQ(state(), 0);
  EXPECT_EQ(engine::Texture2D::live_count(), textures);
  EXPECT_FALSE(gif->m_rawImage->texture());  // the default, none
  EXPECT_EQ(run("return #gif.m_gifTextureList").at(0).as_int(), 0);
}

TEST_F(Gifs, FailedLoadsEndInNoneAndTheNextLoadPlays) {
  struct Case {
    std::string url;
    std::string logged;
  };
  const Case cases[] = {
      {"Assets/Res/UI/Gif/Missing.gif", "File load error.\nAssets/Res/UI/Gif/Missing.gif"},
      {kBroken, "Gif texture get error."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    run("told = {} gif:SetGifFromUrl('" + c.url + "', true)");
    ASSERT_TRUE(arrive());
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(logged(c.logged), 1u);
    EXPECT_EQ(told(), "");
    EXPECT_EQ(held(GlimoImage::GLIMO_IMAGE_OWNER_NAME), 0u);
    EXPECT_EQ(engine::Texture2D::live_count(), textures);

    run("gif:SetGifFromUrl('" + kSpin + "', true)");
    ASSERT_TRUE(arrive());
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(told(), kSpin + " ok");
    run("gif:Clear()");
  }
  EXPECT_EQ(logged("Already loading."), 0u);
}

TEST_F(Gifs, TheStateMachineRefusesWhatItsStateForbids) {
  run("gif:SetGifFromUrl('', true)");
  EXPECT_EQ(logged("URL is nothing."), 1u);
  EXPECT_EQ(state(), 0);
  run("gif:SetGifFromUrl('" + kSpin + "', false) gif:Play() gif:SetGifFromUrl('" + kEndless + "', true)");
  EXPECT_EQ(logged("State is not READY."), 1u);
  EXPECT_EQ(logged("Already loading."), 1u);
  EXPECT_EQ(state(), 1);
  ASSERT_TRUE(arrive());
  EXPECT_EQ(state(), 2);  // the first load, without auto-play
  EXPECT_EQ(told(), kSpin + " ok");
  EXPECT_EQ(run("return gif.loopCount").at(0).as_int(), 2);

  struct Step {
    const char* call;
    int64_t state;
    const char* warning;  // "" for none
  };
  const Step steps[] = {
      {"Stop", 2, "State is not Playing and Pause."},
      {"Pause", 2, "State is not Playing."},
      {"Resume", 2, "State is not Pause."},
      {"Play", 3, ""},
      {"Resume", 3, "State is not Pause."},
      {"Pause", 4, ""},
      {"Pause", 4, "State is not Playing."},
      {"Resume", 3, ""},
      {"Pause", 4, ""},
      {"Stop", 2, ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.call);
    const size_t before = std::string(s.warning).empty() ? 0 : logged(s.warning);
    run(std::string("gif:") + s.call + "()");
    EXPECT_EQ(state(), s.state);
    if (*s.warning) {
      EXPECT_EQ(logged(s.warning), before + 1);
    }
  }
  // Paused, the frame stays.
  run("gif:Play() gif:Pause()");
  const int paused = shown();
  frames(20);
  EXPECT_EQ(shown(), paused);
  run("gif:Clear() gif:Play()");
  EXPECT_EQ(logged("State is not READY."), 2u);
}

TEST_F(Gifs, ZeroDelaysAdvanceOneFrameAnEngineFrameAndLoopCountZeroPlaysForEver) {
  run("gif:SetGifFromUrl('" + kEndless + "', true)");
  ASSERT_TRUE(arrive());
  std::vector<int> order{shown()};
  for (int i = 0; i < 12; ++i) {
    frame();
    order.push_back(shown());
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0}));
  EXPECT_EQ(state(), 3);
  EXPECT_EQ(run("return gif.m_nowLoopCount").at(0).as_int(), 0);
}

TEST_F(Gifs, ClearWhileDecodingReleasesTheFramesOnArrivalAndReportsFalse) {
  run("gif:SetGifFromUrl('" + kLarge + "', true)");
  // Three 1024² frames decode over three engine frames; clear once the decoder has begun.
  ASSERT_TRUE(driver.frames_until([&] { return engine::Texture2D::live_count() > textures; }));
  run("gif:Clear()");
  EXPECT_EQ(state(), 0);
  ASSERT_TRUE(driver.frames_until([&] { return !told().empty(); }));
  EXPECT_EQ(told(), kLarge + " failed");
  EXPECT_EQ(state(), 0);
  EXPECT_EQ(engine::Texture2D::live_count(), textures);
  EXPECT_EQ(run("return #gif.m_gifTextureList").at(0).as_int(), 0);

  // Cleared before the file came: nothing is decoded and nothing reported.
  run("told = {} gif:SetGifFromUrl('" + kSpin + "', true) gif:Clear()");
  frames(20);
  EXPECT_EQ(state(), 0);
  EXPECT_EQ(told(), "");
  EXPECT_EQ(engine::Texture2D::live_count(), textures);
  EXPECT_EQ(held(GlimoImage::GLIMO_IMAGE_OWNER_NAME), 0u);
}

TEST_F(Gifs, AStoppedLoadReturnsToNoneAndClosingTheWindowReleasesEverything) {
  run("gif:SetGifFromUrl('" + kLarge + "', true)");
  ASSERT_TRUE(driver.frames_until([&] { return engine::Texture2D::live_count() > textures; }));
  run("gif:StopAllCoroutines()");
  EXPECT_EQ(state(), 0);
  EXPECT_EQ(engine::Texture2D::live_count(), textures);

  run("gif:SetGifFromUrl('" + kSpin + "', true)");
  ASSERT_TRUE(arrive());
  EXPECT_EQ(state(), 3);
  const std::vector<GlimoImage::GifTexture> shown = gif->m_gifTextureList;
  run(R"(UI.UnloadWidget(1, "gif"))");
  frames(2);
  for (const auto& frame : shown) EXPECT_TRUE(frame.m_texture2d->destroyed());
  EXPECT_EQ(gif->nowState(), GlimoImage::State::None);
}

TEST_F(Gifs, LoadOnStartSpinsWhileLoadingAndClearingGivesBackTheTemplatesTexture) {
  run("auto = UI.Vello_GetGlimoImage(wnd, 'Auto', true) "
      "wnd.transform:Find('Auto').gameObject:SetActive(true)");
  const auto player = lua().global("auto").as_object().as<GlimoImage>();
  ASSERT_TRUE(player && player->m_DefaultTexture);
  EXPECT_EQ(player->m_DefaultTexture->width(), 5);
  frame();  // starts loading, with the picture hidden, and spins in the same frame
  EXPECT_EQ(player->nowState(), GlimoImage::State::Loading);
  EXPECT_FALSE(player->m_rawImage->enabled());
  frame();  // the bundle is still on its way: 30 degrees a second, two frames of 16 ms so far
  ASSERT_EQ(player->nowState(), GlimoImage::State::Loading);
  EXPECT_NEAR(player->transform().local_euler().z, 2 * 30 * 0.016f, 1e-3f);
  ASSERT_TRUE(driver.frames_until([&] { return player->nowState() == GlimoImage::State::Playing; }));
  EXPECT_EQ(player->transform().local_rotation(), glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(player->m_rawImage->enabled());
  EXPECT_NE(player->m_rawImage->texture(), player->m_DefaultTexture);
  run("auto:Clear()");
  EXPECT_EQ(player->m_rawImage->texture(), player->m_DefaultTexture);
  EXPECT_EQ(told(), "");  // the other player's holder hears nothing of this one
}

TEST_F(Gifs, TheOlderWebStepReadsThePackagedFolderAndTellsNoHolder) {
  const auto settle = [&] {
    return test_support::frames_until_settled([&] { frame(); },
                                              [&] { return gif->nowState() != GlimoImage::State::Loading; });
  };
  const auto loading_warnings = [&] {
    size_t n = 0;
    for (const auto& e : log.entries())
      n += e.type == engine::LogType::Warning && e.text.ends_with(" Loading");
    return n;
  };
  run("gif:StartCoroutine(gif:SetGifFromWebCoroutine('Gif/Spin.gif', true))");
  ASSERT_TRUE(settle());
  EXPECT_EQ(state(), 3);
  EXPECT_EQ(run("return #gif.m_gifTextureList").at(0).as_int(), 3);
  EXPECT_EQ(told(), "");
  EXPECT_EQ(loading_warnings(), 1u);  // the state, logged before the frames are taken

  run("gif:Clear() gif:StartCoroutine(gif:SetGifFromWebCoroutine('Gif/Missing.gif', true))");
  ASSERT_TRUE(settle());
  EXPECT_EQ(state(), 0);
  EXPECT_EQ(logged("File load error.\n"), 1u);
  EXPECT_EQ(told(), "");
}

}  // namespace
}  // namespace facade_test
