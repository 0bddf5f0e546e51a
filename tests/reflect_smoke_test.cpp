/*
 * Registers a small class with the reflection builder, then finds it by name in the registry and
 * calls one of its methods through a value stack. The test body reads what the registration block
 * has set up, so a renamed member must be changed in both places.
 */
#include <gtest/gtest.h>

#include "reflect/builder.h"
#include "reflect/delegate.h"

namespace probe {
class Thing : public reflect::Object {
 public:
  int value = 3;
  int Add(int a, int b = 2) const { return value + a + b; }
  static int Twice(int a) {
    VUSK_HOTFIX_STATIC(&Thing::Twice, a);
    return a * 2;
  }
  bool TryGet(int key, std::string& out) {
    VUSK_HOTFIX(&Thing::TryGet, key, out);
    out = std::to_string(key);
    return key > 0;
  }
};
}  // namespace probe

VUSK_CLASS(probe::Thing, reflect::Object) {
  type.constructor<>();
  type.field("value", &Self::value);
  // A C++ default argument is not part of a function's type, so the 2 is given again here and must
  // follow the declaration of Add.
  type.method("Add", &Self::Add).defaults(2);
  type.method("Twice", &Self::Twice);
  type.method("TryGet", &Self::TryGet);
}

TEST(ReflectSmoke, DescribesAndCalls) {
  const reflect::TypeInfo* t = reflect::Registry::get().find("probe.Thing");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->is_a(reflect::type_of<reflect::Object>()));
  auto thing = reflect::make<probe::Thing>();
  reflect::ValueStack s;
  s.push(reflect::Value(5));
  const reflect::Member* add = t->find("Add");
  ASSERT_NE(add, nullptr);
  reflect::Object* self = thing.get();
  // Only 5 is pushed, so b comes from the registered default: 3 + 5 + 2 = 10. The result lands
  // just above the argument, at position 2.
  int n = add->overloads[0].thunk(add->overloads[0], s, self, 1, 1);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(s.at(2).as_int(), 10);
  EXPECT_NE(reflect::hotfix_slot<&probe::Thing::Twice>.name, "");
}
