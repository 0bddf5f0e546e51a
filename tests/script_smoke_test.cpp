/*
 * Describes a small class to the reflection layer, then has a script construct it, call its
 * methods, read its field and replace its static method.
 */
#include <gtest/gtest.h>

#include "reflect/builder.h"
#include "script/state.h"

namespace probe2 {
class Counter : public reflect::Object {
 public:
  int count = 0;
  int Bump(int by) { return count += by; }
  static int Twice(int a) {
    // Stands ahead of the body so that an installed replacement can answer in its place.
    VUSK_HOTFIX_STATIC(&Counter::Twice, a);
    return a * 2;
  }
};
}  // namespace probe2

VUSK_CLASS(probe2::Counter, reflect::Object) {
  type.constructor<>();
  type.field("count", &Self::count);
  type.method("Bump", &Self::Bump);
  type.method("Twice", &Self::Twice);
}

TEST(ScriptSmoke, CallsAndHotfix) {
  script::ScriptState state;
  // Bump adds 2 and 3 to give 5; Twice(21) is 42 from the body and 22 once the replacement adds 1.
  auto r = state.run(R"(
    local c = Host.probe2.Counter()
    c:Bump(2); c:Bump(3)
    local before = Host.probe2.Counter.Twice(21)
    bridge.hotfix(Host.probe2.Counter, "Twice", function(a) return a + 1 end)
    return c.count, before, Host.probe2.Counter.Twice(21)
  )");
  // Stops the test on a wrong count, as the lines below index three results.
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].as_int(), 5);
  EXPECT_EQ(r[1].as_int(), 42);
  EXPECT_EQ(r[2].as_int(), 22);
  EXPECT_EQ(probe2::Counter::Twice(1), 2);  // the native caller is diverted too
}
