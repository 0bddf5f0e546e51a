// Curves: Hermite and weighted segments, wrap modes, key editing, and curves from scripts and
// templates.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/animation/animation_curve.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/template_loader.h"
#include "engine/scene/world.h"
#include "reflect/builder.h"
#include "script/state.h"

namespace curvetest {

/// A component whose fields hold curves, as authored components do.
class CurveHolder : public engine::Component {
 public:
  // Two fields of the same type let a test point both at one curve and check that a copy keeps
  // that sharing.
  reflect::Ref<engine::AnimationCurve> curve, other;
};

}  // namespace curvetest

// The strings given here are the names templates use: the type is written as
// "curvetest.CurveHolder" and its fields as "curve" and "other".
VUSK_CLASS(curvetest::CurveHolder, engine::Component) {
  type.field("curve", &Self::curve);
  type.field("other", &Self::other);
}

namespace {

using engine::AnimationCurve;
using engine::Keyframe;
using engine::WrapMode;
using reflect::Ref;

// Serves both as a tangent that turns a segment into a step and as a key time that AddKey must
// refuse.
constexpr float kInf = std::numeric_limits<float>::infinity();

Ref<AnimationCurve> keys(std::vector<Keyframe> k) { return reflect::make<AnimationCurve>(std::move(k)); }
// Changes the curve it is handed and returns the same reference, so it suits a curve built just
// for the call.
Ref<AnimationCurve> wrapped(Ref<AnimationCurve> c, WrapMode pre, WrapMode post) {
  c->preWrapMode = pre;
  c->postWrapMode = post;
  return c;
}

// The curve is held as a factory, so a row's curve is built only when the loop reaches that row,
// and no row can alter another's.
struct Case {
  const char* what;
  std::function<Ref<AnimationCurve>()> curve;
  float time, expected;
};

TEST(AnimationCurve, Evaluates) {
  const Case cases[] = {
      {"linear inside", [] { return AnimationCurve::Linear(0, 0, 2, 4); }, 0.5f, 1},
      {"clamped before", [] { return AnimationCurve::Linear(0, 0, 2, 4); }, -1, 0},
      {"clamped after", [] { return AnimationCurve::Linear(0, 0, 2, 4); }, 3, 4},
      {"reversed times sort", [] { return AnimationCurve::Linear(2, 4, 0, 0); }, 1.5f, 3},
      {"ease in-out", [] { return AnimationCurve::EaseInOut(0, 0, 1, 1); }, 0.25f, 0.15625f},
      {"constant", [] { return AnimationCurve::Constant(0, 1, 3); }, 0.5f, 3},
      {"hermite with slopes",
       [] {
         // Halfway along, the end value weighs 0.5 and the end slope -0.125, so 0.5 * 2 - 0.125 *
         // 4 = 0.5.
         return keys({{0, 0, 0, 0}, {1, 2, 4, 4}});
       },
       0.5f, 0.5f},
      {"overshoots its keys",
       [] {
         // At 0.75 the end value weighs 0.84375 and the end slope -0.140625: 0.84375 + 0.5625 =
         // 1.40625, above both keys. Evaluate must not clamp to the key values.
         return keys({{0, 0, 0, 0}, {1, 1, -4, 0}});
       },
       0.75f, 1.40625f},
      {"stepped by an infinite tangent",
       [] {
         // The left value has to hold right up to the next key, so 0.99 still reads 1 and nothing
         // is blended towards 3.
         return keys({{0, 1, 0, kInf}, {1, 3, 0, 0}});
       },
       0.99f, 1},
      {"weighted both sides",
       [] {
         // Weights place the inner control points in time, here both at 0.5. Time must first be
         // solved for the curve parameter, about 0.202 for time 0.25, and the value is then read
         // there; without weights the result would be 0.15625.
         return keys({{0, 0, 0, 0, 0.5f, 0.5f}, {1, 1, 0, 0, 0.5f, 0.5f}});
       },
       0.25f, 0.1058925f},
      {"weighted out side only",
       [] {
         // The side without a weight counts as one third. Over the two seconds the control points
         // fall at times 1.6 and 1.333 with values 3.2 and 1.
         return keys({{0, 0, 0, 2, 0, 0.8f}, {2, 1, 0, 0}});
       },
       0.5f, 0.9315177f},
      {"third weights are Hermite",
       [] {
         // With both weights at one third, time runs evenly along the segment, so the weighted
         // path must agree with plain Hermite: 0.147 * 1 + 0.216 * 1 - 0.063 * 3 = 0.174.
         return keys({{0, 0, 0, 1, 1 / 3.f, 1 / 3.f}, {1, 1, 3, 0, 1 / 3.f, 1 / 3.f}});
       },
       0.3f, 0.174f},
      {"single key",
       [] {
         // With one key there is no segment to interpolate, so its value answers for a time far
         // before it too.
         return keys({{2, 5}});
       },
       -10, 5},
      {"no keys", [] { return keys({}); }, 1, 0},
      {"loops after",
       [] { return wrapped(AnimationCurve::Linear(0, 0, 1, 1), WrapMode::Clamp, WrapMode::Loop); }, 2.25f,
       0.25f},
      {"ping-pongs before",
       [] { return wrapped(AnimationCurve::Linear(0, 0, 1, 1), WrapMode::PingPong, WrapMode::Clamp); },
       -0.25f, 0.25f},
      {"ping-pongs after",
       [] { return wrapped(AnimationCurve::Linear(0, 0, 1, 1), WrapMode::Clamp, WrapMode::PingPong); }, 1.25f,
       0.75f},
      {"not a number reads the start", [] { return AnimationCurve::Linear(0, 2, 1, 3); }, std::nanf(""), 2},
  };
  // The row's name is streamed into the message because the line number is the same for every row.
  for (const Case& c : cases) EXPECT_NEAR(c.curve()->Evaluate(c.time), c.expected, 1e-5f) << c.what;
}

// The steps build on one another: each index and value expected below depends on the keys left by
// the edits before it.
TEST(AnimationCurve, EditsKeepKeysSortedAndRefuseClashes) {
  AnimationCurve c;
  EXPECT_EQ(c.AddKey({1, 10}), 0);
  // The returned index is the place after sorting, so a key at an earlier time takes 0 and pushes
  // the first key to 1.
  EXPECT_EQ(c.AddKey({0, 0}), 0);
  EXPECT_EQ(c.AddKey({1, 5}), -1);  // a key already sits there
  // AddKeyAt takes no tangents and works them out from the neighbours: (20 - 10) / (2 - 1) = 10.
  EXPECT_EQ(c.AddKeyAt(2, 20), 2);
  EXPECT_EQ(c.keys()[2].inTangent, 10);  // towards its one neighbour
  // The slope comes from the keys at 0 and 1 alone, (10 - 0) / (1 - 0) = 10; the new value 7 plays
  // no part in it.
  EXPECT_EQ(c.AddKeyAt(0.5f, 7), 1);
  EXPECT_EQ(c.keys()[1].outTangent, 10);  // the slope between its neighbours
  EXPECT_EQ(c.length(), 4);

  // A move can change the order, so the key's new index is returned. The times are now 0.5, 1, 2
  // and 3.
  EXPECT_EQ(c.MoveKey(0, {3, 1}), 3);
  EXPECT_EQ(c.keys()[3].value, 1);
  // Unlike AddKey, a clash here does not refuse the whole edit: the value 9 is taken and only the
  // time is kept.
  EXPECT_EQ(c.MoveKey(0, {2, 9}), 0);  // 2 is taken: the old time stays
  EXPECT_EQ(c.keys()[0].time, 0.5f);
  EXPECT_EQ(c.keys()[0].value, 9);
  c.RemoveKey(0);
  EXPECT_EQ(c.keys()[0].time, 1);
  // Three keys are left, so 3 is the first index past the end.
  EXPECT_THROW(c.RemoveKey(3), base::Failure);
  EXPECT_THROW(c.MoveKey(-1, {}), base::Failure);
  EXPECT_THROW(c.AddKey({kInf, 0}), base::Failure);

  // Replacing the whole list accepts equal times, which AddKey refuses, and needs a stable sort to
  // keep their order.
  c.set_keys({{2, 0}, {1, 1}, {1, 2}});
  EXPECT_EQ(c.keys()[0].value, 1);  // equal times keep their order
  EXPECT_EQ(c.keys()[1].value, 2);
  EXPECT_EQ(c.keys()[2].time, 2);
}

TEST(AnimationCurve, FromScripts) {
  script::ScriptState state;
  state.run(R"(
    local E = Host.Engine
    c = E.AnimationCurve(E.Keyframe(0, 0, 0, 2), E.Keyframe(1, 1, 0, 0))
    added = c:AddKey(0.5, 0.8)
    listed = E.AnimationCurve({E.Keyframe(1, 1), E.Keyframe(0, 3)})
    line = E.AnimationCurve.Linear(0, 0, 2, 4)
    line.postWrapMode = E.WrapMode.Loop
    weighted = E.Keyframe(0, 0, 1, 2, 0.25, 0.75)
    same = c
  )");
  // Adding 0.0 makes an integer result a float before as_number reads it, so lengths and indices
  // go through the same helper as values.
  auto number = [&](const std::string& e) { return state.run("return (" + e + ") + 0.0")[0].as_number(); };
  // AddKey returns the same zero-based index as in C++, while the keys list counts from 1: the key
  // added at index 1 is read below as c.keys[2].
  EXPECT_EQ(number("added"), 1);
  EXPECT_EQ(number("c.length"), 3);
  EXPECT_NEAR(number("c.keys[2].value"), 0.8, 1e-6);
  EXPECT_NEAR(number("c.keys[2].inTangent"), 1, 1e-6);
  // The segment runs from 0 to 0.5 with slopes 2 and 1. Slopes are scaled by its length: 0.5 * 0.8
  // + 0.125 * 0.5 * 2 - 0.125 * 0.5 * 1 = 0.4625.
  EXPECT_NEAR(number("c:Evaluate(0.25)"), 0.4625, 1e-6);
  // The line lasts 2 seconds and loops, so 2.5 wraps to 0.5, where the value is 1.
  EXPECT_NEAR(number("line:Evaluate(2.5)"), 1, 1e-6);
  EXPECT_EQ(number("listed.keys[1].value"), 3);
  EXPECT_EQ(number("weighted.weightedMode"), 3);
  EXPECT_NEAR(number("weighted.outWeight"), 0.75, 1e-6);

  state.run("same.keys = {Host.Engine.Keyframe(0, 5)}");  // one curve behind both names
  EXPECT_EQ(number("c:Evaluate(3)"), 5);
  // The curve now has a single key, so the removal fails; the failure must arrive as a script
  // error that pcall can catch, giving false as its first result.
  EXPECT_FALSE(state.run("return pcall(function() c:RemoveKey(4) end)")[0].as_bool());
}

// Shows both spellings of a curve, a bare list of keys and an object with wrap modes, and both
// spellings of a key. A key row reads time, value, in tangent, out tangent, in weight, out weight,
// weighted mode. The keys of "other" are out of order on purpose.
constexpr const char* kTemplate = R"({
  "name": "Holder", "components": [{"type": "curvetest.CurveHolder", "fields": {
    "curve": [[0, 0, 0, 0], [1, 2, 4, 4]],
    "other": {"keys": [[2, 3, 0, 0, 0.5, 0.5, 3], {"time": 0, "value": 1}], "postWrapMode": 2}
  }}]
})";

TEST(AnimationCurve, TemplatesWriteCurvesInPlaceAndCopiesOwnTheirs) {
  engine::World world;
  auto tree = engine::load_template(kTemplate);
  auto holder = tree->GetComponent<curvetest::CurveHolder>();
  ASSERT_TRUE(holder->curve && holder->other);
  EXPECT_NEAR(holder->curve->Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_EQ(holder->curve->Evaluate(1), 2);
  EXPECT_EQ(holder->other->keys()[0].value, 1);  // sorted
  EXPECT_EQ(holder->other->keys()[1].weightedMode, engine::WeightedMode::Both);
  EXPECT_EQ(holder->other->postWrapMode, WrapMode::Loop);
  // The keys span 0 to 2, so with looping time 3 lands on 1.
  EXPECT_NEAR(holder->other->Evaluate(3), holder->other->Evaluate(1), 1e-6f);

  // Both fields now refer to one curve, which sets up the sharing check on the copy.
  holder->other = holder->curve;
  auto copy = engine::Instantiate(*tree)->GetComponent<curvetest::CurveHolder>();
  // The copy must own its curve, or editing it would change the source; equal keys below show the
  // contents came along.
  EXPECT_NE(copy->curve, holder->curve);
  EXPECT_EQ(copy->curve, copy->other);  // one curve in two fields stays one
  EXPECT_EQ(copy->curve->keys(), holder->curve->keys());

  // A plain number is neither a key list nor an object, so loading must fail rather than leave the
  // field empty.
  EXPECT_THROW(engine::load_template(R"({"components": [{"type": "curvetest.CurveHolder",
      "fields": {"curve": 5}}]})"),
               std::exception);
  // The object form rejects a name it does not know, so a misspelt field cannot pass unnoticed.
  EXPECT_THROW(engine::load_template(R"({"components": [{"type": "curvetest.CurveHolder",
      "fields": {"curve": {"tangent": 1}}}]})"),
               std::exception);
}

}  // namespace
