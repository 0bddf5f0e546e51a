// Reading `.skeleton` files: what the fixture gives, and errors that name the field at fault.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>

#include "base/failure.h"
#include "skeleton_fixture.h"

namespace {

TEST(SkeletonData, ReadsBonesRegionsSlotsEventsAndAnimationsInOrder) {
  const auto data = skeleton_test::hero();
  ASSERT_EQ(data->bones.size(), 2u);
  EXPECT_EQ(data->bones[1].parent, 0);
  EXPECT_EQ(data->bones[1].x, 10);
  EXPECT_EQ(data->regions[1].uv, glm::vec4(0.5f, 0, 1, 1));
  EXPECT_EQ(data->regions[0].width, 32);  // the rectangle's size unless given
  EXPECT_EQ(data->slots[1].attachment, 1);
  EXPECT_EQ(data->slots[1].color, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(data->GetAnimationNames(), (std::vector<std::string>{"idle", "attack", "wave"}));
  EXPECT_EQ(data->GetDuration("attack"), 1);
  EXPECT_EQ(data->GetDuration("dance"), 0);
  const auto* attack = data->FindAnimation("attack");
  ASSERT_EQ(attack->events.size(), 3u);
  EXPECT_EQ(attack->events[0].intValue, 7);  // the event's default
  EXPECT_EQ(attack->events[1].intValue, 8);
  EXPECT_EQ(attack->events[1].stringValue, "boom");
  EXPECT_EQ(data->FindEvent("hit")->stringValue, "boom");
}

// A key found from an earlier answer is the key a search finds, whatever the answer was: time
// moving on, going back, jumping past several keys, landing on keys of equal time, or not a number.
TEST(SkeletonData, AKeyFoundFromAnEarlierOneIsTheKeyASearchFinds) {
  engine::Timeline t;
  for (const float time : {0.f, 0.5f, 0.5f, 1.f, 1.5f, 2.f, 2.5f, 3.f})
    t.add_key(time, glm::vec4(0), engine::CurveKind::Linear);
  const float times[] = {-1, 0, 0.25f, 0.5f, 0.75f, 1, 2.9f, 3, 7, std::nanf("")};
  for (const float time : times)
    for (int32_t from = -3; from <= 9; ++from)
      EXPECT_EQ(t.key_at(time, from), t.key_at(time)) << "time " << time << " from " << from;
}

// Between keys a value moves in a straight line, an angle the short way round; a stepped key holds
// its value to the next key; before the first and after the last, the end keys hold.
TEST(SkeletonData, TimelinesSampleBetweenAndBeyondTheirKeys) {
  using engine::CurveKind;
  engine::Timeline angle;
  angle.add_key(0, glm::vec4(170, 0, 0, 0), CurveKind::Linear);
  angle.add_key(1, glm::vec4(-170, 0, 0, 0), CurveKind::Stepped);
  angle.add_key(2, glm::vec4(10, 0, 0, 0), CurveKind::Linear);
  const std::pair<float, float> angles[] = {{-1, 170},    {0, 170}, {0.5f, 180}, {1, -170},
                                            {1.9f, -170}, {2, 10},  {5, 10}};
  for (const auto& [time, expected] : angles)
    EXPECT_NEAR(angle.sample<1>(angle.key_at(time), time).x, expected, 1e-4f) << "time " << time;

  engine::Timeline colour;
  colour.kind = engine::Timeline::Kind::Color;
  colour.add_key(1, glm::vec4(0, 1, 0, 0), CurveKind::Linear);
  colour.add_key(3, glm::vec4(1, 0, 0.5f, 1), CurveKind::Linear);
  const std::pair<float, glm::vec4> colours[] = {
      {0, {0, 1, 0, 0}}, {2, {0.5f, 0.5f, 0.25f, 0.5f}}, {3, {1, 0, 0.5f, 1}}, {4, {1, 0, 0.5f, 1}}};
  for (const auto& [time, expected] : colours)
    EXPECT_EQ(colour.sample<4>(colour.key_at(time), time), expected) << "time " << time;
}

struct BadFile {
  const char* from;
  const char* to;
  const char* names;  // in the error
};

// Keeps the listed test names the same from one build to the next.
void PrintTo(const BadFile& file, std::ostream* out) { *out << file.names; }

class SkeletonDataErrors : public ::testing::TestWithParam<BadFile> {};

TEST_P(SkeletonDataErrors, NameTheFieldAtFault) {
  std::string text = skeleton_test::kSkeleton;
  const size_t at = text.find(GetParam().from);
  ASSERT_NE(at, std::string::npos) << GetParam().from;
  text.replace(at, std::string(GetParam().from).size(), GetParam().to);
  try {
    engine::load_skeleton_data(std::string_view(text), "hero.skeleton", {});
    FAIL() << "accepted: " << GetParam().to;
  } catch (const base::Failure& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().names), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("hero.skeleton"), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, SkeletonDataErrors,
    ::testing::Values(BadFile{R"("parent": "root")", R"("parent": "rot")", "bones[1].parent"},
                      BadFile{R"("attachment": "hand")", R"("attachment": "foot")", "slots[1].attachment"},
                      BadFile{R"("color": "ff0000ff")", R"("color": "red")", "slots[1].color"},
                      BadFile{R"({"time": 2, "angle": 90})", R"({"time": -1, "angle": 90})", "time"},
                      BadFile{R"("curve": "stepped")", R"("curve": "smooth")", "curve"},
                      BadFile{R"({"time": 0.8, "name": "hit"})", R"({"time": 0.8, "name": "miss"})",
                              "events[2].name"},
                      BadFile{R"("rect": [32, 0, 32, 32])", R"("rect": [32, 0])", "regions[1].rect"},
                      BadFile{R"("name": "hero")", R"("name": "hero", "bonez": [])", "bonez"}));

}  // namespace
