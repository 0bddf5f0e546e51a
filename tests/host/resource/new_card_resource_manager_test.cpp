// Card-face textures by category over a packed package, driven from scripts as the game drives them.
#include "host/resource/resource_fixture.h"

#include "resource/new_card_resource_manager.h"
#include "scene/render_object.h"

namespace {

// put_textures joins this root, a name and ".png", so "T/A" is stored as Textures/T/A.png: a
// name's category is also its folder. Names without a slash, such as "X", lie in the root itself
// and belong to the category "Default".
const std::string kTextures = "assets/Res/Character/NPC/VYKCard/Model/Textures/";

struct CardTextures : resource_test::Client {
  // The base class has already put a CoroutineStarter in the world when this script first asks for
  // the manager. The globals m and got last as long as the script state, so one chunk can read
  // answers that an earlier one collected.
  CardTextures() {
    lua.run(R"(
      m = Host.NewCardResourceManager.Instance
      got = {}
      -- Answers by texture, told apart by their widths.
      function answer(guid, texture)
        local list = got[texture.width] or {}
        list[#list + 1] = guid
        got[texture.width] = list
      end
      function answers(width) return table.concat(got[width] or {}, ",") end
      function status(category) return m:GetLoadStatus(category) end
    )");
  }
  /// A picture of the given width for each texture name.
  void put_textures(std::initializer_list<std::pair<const char*, int>> textures) {
    // The height stays 1 and the width is the texture's identity: a callback receives a guid and a
    // texture but no name, so textures that must be told apart need different widths.
    for (const auto& [name, width] : textures)
      content.put(kTextures + name + ".png", test_support::png(width, 1));
  }
  // Guids are joined in the order their callbacks ran. An empty string means that no callback has
  // received a texture of this width.
  std::string answers(int width) { return lua.call("answers", {reflect::Value(width)})[0].as_text(); }
  // The tests meet 0 for a category not started, removed or unknown, 1 while it loads and 2 once
  // it has ended, whether its textures arrived or not.
  int64_t status(const std::string& category) {
    return lua.call("status", {reflect::Value(category)})[0].as_int();
  }
  // This is also true before any load has started, so a wait on it only means something after a
  // request.
  bool all_done() { return lua.run("return m:IsAllResourceLoadDone()")[0].as_bool(); }
};

TEST_F(CardTextures, NamesFindTheirOwnCategoryOrTheDefaultOne) {
  put_textures({{"X", 3}, {"Back", 2}, {"T/A", 4}, {"T/X_R", 5}});
  content.install();
  lua.run(R"(
    m:RegisterTexturesLuaTable("Default", {"X", "Back"})
    m:RegisterTextures("T", {"T/A", "T/X_R"})
    m:RegisterTextures("S", {"S/Other"})
    m:GetTextureAsync("X", "g1", answer)
    m:GetTextureAsync("S/X_R", "g2", answer)   -- S lacks it, the default lacks X_R: X
    m:GetTextureAsync("X", "g3", answer)
    m:GetTextureAsync("S/Back", "g4", answer)  -- the bare name from the default
    m:GetTextureAsync("T/X_R", "g5", answer)   -- its own file
    m:GetTextureAsync("U/Z", "g6", answer)     -- no such category: never
  )");
  // The request g6 logs both lines, and its callback is dropped rather than called with an empty
  // texture.
  EXPECT_EQ(logged("!!! failed to get category: U"), 1u);
  EXPECT_EQ(logged("!!! GetTextureAsync not found category: U"), 1u);
  // A request starts its category's load; S itself was never asked for.
  EXPECT_EQ(status("Default"), 1);
  EXPECT_EQ(status("T"), 1);
  EXPECT_EQ(status("S"), 0);
  // No frame has run yet, so the three requests for X are still queued.
  EXPECT_EQ(answers(3), "");
  ASSERT_TRUE(frames_until([&] { return all_done(); }));

  // g2 asked for "S/X_R" but ended at X in the default category, so it waits in the same queue as
  // g1 and g3 and keeps its place between them.
  EXPECT_EQ(answers(3), "g1,g2,g3");  // in request order, each with its own id
  EXPECT_EQ(answers(2), "g4");
  EXPECT_EQ(answers(5), "g5");
  // T/A was loaded along with its category, but nobody has asked for it yet, so width 4 has no
  // answers.
  EXPECT_EQ(answers(4), "");
  EXPECT_EQ(status("Default"), 2);
  EXPECT_EQ(status("Nope"), 0);

  // Loaded: answered inside the call. A name nobody holds waits for ever.
  lua.run(R"(
    m:GetTextureAsync("T/A", "g7", answer)
    seen = answers(4)
    m:GetTextureAsync("T/None", "g8", answer)
  )");
  // The script copied the answers into seen straight after the request, before a frame could run,
  // which proves the callback ran inside GetTextureAsync.
  EXPECT_EQ(lua.run("return seen")[0].as_text(), "g7");
  EXPECT_EQ(logged("!!! failed to get new texture name: None"), 1u);
  // Ten frames give a late answer the chance to arrive; the list for width 4 must still hold g7
  // alone.
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(lua.run("return #got[4]")[0].as_int(), 1);
}

TEST_F(CardTextures, OneMissingTextureFailsItsWholeCategory) {
  std::vector<std::string> names;
  for (int i = 0; i < 10; ++i) {
    names.push_back("C/" + std::to_string(i));
    // All ten names get registered, but only nine have a file in the package.
    if (i != 6) content.put(kTextures + names.back() + ".png", test_support::png(1, 1));
  }
  content.install();
  lua.run(R"(
    local names = {}
    for i = 0, 9 do names[#names + 1] = "C/" .. i end
    m:RegisterTextures("C", names)
    m:GetTextureAsync("C/1", "a", answer)
    m:GetTextureAsync("C/2", "b", answer)
  )");
  ASSERT_TRUE(frames_until([&] { return all_done(); }));
  // Each of the ten names is reported, including the nine whose files exist.
  EXPECT_EQ(logged("!!! Fail to load texture category: C, textureName: "), 10u);
  EXPECT_EQ(logged("textureName: C/6, path: Assets/Res/Character/NPC/VYKCard/Model/Textures/C/6.png"), 1u);
  // C/1 and C/2 have files, yet neither a nor b is called: a caller gets no sign of the failure
  // through its callback.
  EXPECT_EQ(answers(1), "");
  // Status 2 and progress 1 mean that loading has ended, not that the textures can be used.
  EXPECT_EQ(status("C"), 2);
  EXPECT_EQ(lua.run("return m:GetLoadingProcess()")[0].as_number(), 1);
}

TEST_F(CardTextures, ProgressCountsTheCategoriesAndTheEffectTemplates) {
  const char* names[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
  for (const char* n : names) content.put(kTextures + n + ".png", test_support::png(1, 1));
  content.put("assets/Res/Character/NPC/InGameEffect/Prefab/Tornado.prefab", R"({"name": "Tornado"})");
  content.put("assets/Res/Character/NPC/InGameEffect/Prefab/BlackHole.prefab", R"({"name": "BlackHole"})");
  content.install();
  // Both repeated registrations are refused. "Z" has no file, so if it joined or replaced the
  // first set, Default would fail as a whole and the request for H below would go unanswered.
  lua.run(R"(
    m:RegisterExtraResource()
    m:RegisterExtraResource()
    m:RegisterTextures("Default", {"A", "B", "C", "D", "E", "F", "G", "H"})
    m:RegisterTextures("Default", {"Z"})
  )");
  EXPECT_EQ(logged("!!! RegisterExtraResource multi times"), 1u);
  EXPECT_EQ(logged("!!! Category already Added: Default"), 1u);
  // Progress is 0 while all_done is true: the first measures against everything registered, the
  // second looks only at loads that have begun.
  EXPECT_EQ(lua.run("return m:GetLoadingProcess()")[0].as_number(), 0);
  EXPECT_TRUE(all_done());  // registered but not started counts as done

  lua.run(R"(
    m:LoadExtraResource()
    m:LoadRegisterTextures("Default")
    m:LoadRegisterTextures("Default")
    m:LoadRegisterTextures("Nope")
    step = Host.CoroutineStarter.Instance:StartCoroutine(m:LoadAllResource())
  )");
  EXPECT_EQ(logged("!!! Not found _categoryTextureDict category: Nope"), 1u);
  EXPECT_FALSE(all_done());
  EXPECT_EQ(lua.run("return m:GetLoadingProcess()")[0].as_number(), 0);
  frame();
  // The coroutine's end says nothing about the loads, so the test still has to wait for all_done.
  EXPECT_TRUE(lua.run("return step.done")[0].as_bool());  // one frame at most, loaded or not
  ASSERT_TRUE(frames_until([&] { return all_done(); }));

  EXPECT_EQ(lua.run("return m:GetLoadingProcess()")[0].as_number(), 1);  // 10 of 10
  EXPECT_EQ(status("ExtraGoResourceKey"), 2);
  ASSERT_TRUE(CRenderObject::AssetTornado && CRenderObject::AssetBlackHole);
  EXPECT_EQ(CRenderObject::AssetTornado->name(), "Tornado");
  EXPECT_EQ(CRenderObject::AssetBlackHole->name(), "BlackHole");
  // Registered names hold the first registration's set.
  lua.run(R"(m:GetTextureAsync("H", "h", answer))");
  EXPECT_EQ(answers(1), "h");

  // The methods are replaceable, for native callers too.
  lua.run(R"(bridge.hotfix(Host.NewCardResourceManager, "GetLoadingProcess", function() return 0.25 end))");
  // 0.25 has an exact binary form, so comparing the float for equality is sound.
  EXPECT_EQ(NewCardResourceManager::Instance().GetLoadingProcess(), 0.25f);
  lua.run(R"(bridge.hotfix(Host.NewCardResourceManager, "GetLoadingProcess", nil))");
}

TEST_F(CardTextures, ACategoryRemovedWhileLoadingDropsItsCallbacksAndMayComeBack) {
  put_textures({{"X", 3}});
  content.install();
  lua.run(R"(
    m:RegisterTextures("Default", {"X"})
    m:GetTextureAsync("X", "early", answer)
    m:RemoveCategory("Default")
  )");
  EXPECT_EQ(status("Default"), 0);
  // The removed category must not hold progress below 1 for good, although it left in the middle
  // of its load.
  ASSERT_TRUE(frames_until([&] { return lua.run("return m:GetLoadingProcess()")[0].as_number() == 1; }));
  EXPECT_EQ(answers(3), "");
  // The category existed when the request was made, so the request was accepted; only its answer
  // is lost.
  EXPECT_EQ(logged("!!! GetTextureAsync not found category"), 0u);

  lua.run(R"(
    m:RegisterTextures("Default", {"X"})
    m:GetTextureAsync("X", "again", answer)
  )");
  ASSERT_TRUE(frames_until([&] { return all_done(); }));
  // Only the new request is answered: "early" does not come back with the category of the same
  // name.
  EXPECT_EQ(answers(3), "again");
}

}  // namespace
