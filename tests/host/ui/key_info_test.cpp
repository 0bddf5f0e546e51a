// The newest-request stamp that asynchronous loaders put on their target.
#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "script/state.h"
#include "ui/widgets/key_info.h"

namespace {

TEST(KeyInfoStamp, OnlyTheNewestRequestApplies) {
  engine::World world;
  auto image = world.create_object("Image");
  // Two paths, the second requested before the first finished: only the second applies.
  auto info = KeyInfo::Stamp(image, "assets/res/a.png");
  EXPECT_EQ(KeyInfo::Stamp(image, "assets/res/b.png"), info);
  EXPECT_EQ(image->GetComponents(reflect::type_of<KeyInfo>()).size(), 1u);
  EXPECT_FALSE(KeyInfo::IsCurrent(image, "assets/res/a.png"));
  EXPECT_TRUE(KeyInfo::IsCurrent(image, "assets/res/b.png"));
  EXPECT_FALSE(KeyInfo::IsCurrent(image, "Assets/Res/B.png"));
  // The same path twice: both results apply.
  KeyInfo::Stamp(image, "assets/res/b.png");
  EXPECT_TRUE(KeyInfo::IsCurrent(image, "assets/res/b.png"));
  EXPECT_TRUE(KeyInfo::IsCurrent(image, "assets/res/b.png"));
  // No stamp, or a target gone, drops the result.
  auto other = world.create_object("Other");
  EXPECT_FALSE(KeyInfo::IsCurrent(other, ""));
  engine::DestroyImmediate(image);
  EXPECT_FALSE(KeyInfo::IsCurrent(image, "assets/res/b.png"));
}

TEST(KeyInfoStamp, ScriptsReadAndWriteTheKey) {
  engine::World world;
  auto object = world.create_object("Image");
  script::ScriptState state;
  state.set_global("target", reflect::Value(object));
  auto r = state.run(R"(
    local k = Host.KeyInfo.Stamp(target, "p")
    local before = k.KeyValue
    k.KeyValue = "q"
    return before, k.m_KeyValue, Host.KeyInfo.IsCurrent(target, "q")
  )");
  EXPECT_EQ(r[0].as_text(), "p");
  EXPECT_EQ(r[1].as_text(), "q");
  EXPECT_TRUE(r[2].as_bool());
}

}  // namespace
