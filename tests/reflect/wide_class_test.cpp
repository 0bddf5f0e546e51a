// A class of one hundred members, registered one line each: the cost of a large registration
// stays reasonable to build, and every member works from a script.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "reflect/builder.h"
#include "script/state.h"

namespace wide {

class Wide : public reflect::Object {
 public:
  int32_t int_0 = 0;
  float float_1 = 0;
  std::string text_2 = "";
  bool flag_3 = false;
  int64_t big_4 = 0;
  int32_t int_5 = 0;
  float float_6 = 0;
  std::string text_7 = "";
  bool flag_8 = false;
  int64_t big_9 = 0;
  int32_t int_10 = 0;
  float float_11 = 0;
  std::string text_12 = "";
  bool flag_13 = false;
  int64_t big_14 = 0;
  int32_t int_15 = 0;
  float float_16 = 0;
  std::string text_17 = "";
  bool flag_18 = false;
  int64_t big_19 = 0;
  int32_t int_20 = 0;
  float float_21 = 0;
  std::string text_22 = "";
  bool flag_23 = false;
  int64_t big_24 = 0;
  int32_t int_25 = 0;
  float float_26 = 0;
  std::string text_27 = "";
  bool flag_28 = false;
  int64_t big_29 = 0;
  int32_t int_30 = 0;
  float float_31 = 0;
  std::string text_32 = "";
  bool flag_33 = false;
  int64_t big_34 = 0;
  int32_t int_35 = 0;
  float float_36 = 0;
  std::string text_37 = "";
  bool flag_38 = false;
  int64_t big_39 = 0;
  int32_t int_40 = 0;
  float float_41 = 0;
  std::string text_42 = "";
  bool flag_43 = false;
  int64_t big_44 = 0;
  int32_t int_45 = 0;
  float float_46 = 0;
  std::string text_47 = "";
  bool flag_48 = false;
  int64_t big_49 = 0;
  int32_t Op0(int32_t a) { return a + 0; }
  std::string Op1(const std::string& s, int32_t n) { return s + std::to_string(n + 1); }
  float Op2(float a, float b) { return a * b + 2; }
  bool Op3(int64_t v) { return v > 3; }
  void Op4(int32_t v) { int_0 = v; }
  int32_t Op5(int32_t a) { return a + 5; }
  std::string Op6(const std::string& s, int32_t n) { return s + std::to_string(n + 6); }
  float Op7(float a, float b) { return a * b + 7; }
  bool Op8(int64_t v) { return v > 8; }
  void Op9(int32_t v) { int_5 = v; }
  int32_t Op10(int32_t a) { return a + 10; }
  std::string Op11(const std::string& s, int32_t n) { return s + std::to_string(n + 11); }
  float Op12(float a, float b) { return a * b + 12; }
  bool Op13(int64_t v) { return v > 13; }
  void Op14(int32_t v) { int_10 = v; }
  int32_t Op15(int32_t a) { return a + 15; }
  std::string Op16(const std::string& s, int32_t n) { return s + std::to_string(n + 16); }
  float Op17(float a, float b) { return a * b + 17; }
  bool Op18(int64_t v) { return v > 18; }
  void Op19(int32_t v) { int_15 = v; }
  int32_t Op20(int32_t a) { return a + 20; }
  std::string Op21(const std::string& s, int32_t n) { return s + std::to_string(n + 21); }
  float Op22(float a, float b) { return a * b + 22; }
  bool Op23(int64_t v) { return v > 23; }
  void Op24(int32_t v) { int_20 = v; }
  int32_t Op25(int32_t a) { return a + 25; }
  std::string Op26(const std::string& s, int32_t n) { return s + std::to_string(n + 26); }
  float Op27(float a, float b) { return a * b + 27; }
  bool Op28(int64_t v) { return v > 28; }
  void Op29(int32_t v) { int_25 = v; }
  int32_t Op30(int32_t a) { return a + 30; }
  std::string Op31(const std::string& s, int32_t n) { return s + std::to_string(n + 31); }
  float Op32(float a, float b) { return a * b + 32; }
  bool Op33(int64_t v) { return v > 33; }
  void Op34(int32_t v) { int_30 = v; }
  int32_t Op35(int32_t a) { return a + 35; }
  std::string Op36(const std::string& s, int32_t n) { return s + std::to_string(n + 36); }
  float Op37(float a, float b) { return a * b + 37; }
  bool Op38(int64_t v) { return v > 38; }
  void Op39(int32_t v) { int_35 = v; }
  int32_t Op40(int32_t a) { return a + 40; }
  std::string Op41(const std::string& s, int32_t n) { return s + std::to_string(n + 41); }
  float Op42(float a, float b) { return a * b + 42; }
  bool Op43(int64_t v) { return v > 43; }
  void Op44(int32_t v) { int_40 = v; }
  int32_t Op45(int32_t a) { return a + 45; }
  std::string Op46(const std::string& s, int32_t n) { return s + std::to_string(n + 46); }
  float Op47(float a, float b) { return a * b + 47; }
  bool Op48(int64_t v) { return v > 48; }
  void Op49(int32_t v) { int_45 = v; }
};

}  // namespace wide

VUSK_CLASS(wide::Wide, reflect::Object) {
  type.constructor<>();
  type.field("int_0", &Self::int_0);
  type.field("float_1", &Self::float_1);
  type.field("text_2", &Self::text_2);
  type.field("flag_3", &Self::flag_3);
  type.field("big_4", &Self::big_4);
  type.field("int_5", &Self::int_5);
  type.field("float_6", &Self::float_6);
  type.field("text_7", &Self::text_7);
  type.field("flag_8", &Self::flag_8);
  type.field("big_9", &Self::big_9);
  type.field("int_10", &Self::int_10);
  type.field("float_11", &Self::float_11);
  type.field("text_12", &Self::text_12);
  type.field("flag_13", &Self::flag_13);
  type.field("big_14", &Self::big_14);
  type.field("int_15", &Self::int_15);
  type.field("float_16", &Self::float_16);
  type.field("text_17", &Self::text_17);
  type.field("flag_18", &Self::flag_18);
  type.field("big_19", &Self::big_19);
  type.field("int_20", &Self::int_20);
  type.field("float_21", &Self::float_21);
  type.field("text_22", &Self::text_22);
  type.field("flag_23", &Self::flag_23);
  type.field("big_24", &Self::big_24);
  type.field("int_25", &Self::int_25);
  type.field("float_26", &Self::float_26);
  type.field("text_27", &Self::text_27);
  type.field("flag_28", &Self::flag_28);
  type.field("big_29", &Self::big_29);
  type.field("int_30", &Self::int_30);
  type.field("float_31", &Self::float_31);
  type.field("text_32", &Self::text_32);
  type.field("flag_33", &Self::flag_33);
  type.field("big_34", &Self::big_34);
  type.field("int_35", &Self::int_35);
  type.field("float_36", &Self::float_36);
  type.field("text_37", &Self::text_37);
  type.field("flag_38", &Self::flag_38);
  type.field("big_39", &Self::big_39);
  type.field("int_40", &Self::int_40);
  type.field("float_41", &Self::float_41);
  type.field("text_42", &Self::text_42);
  type.field("flag_43", &Self::flag_43);
  type.field("big_44", &Self::big_44);
  type.field("int_45", &Self::int_45);
  type.field("float_46", &Self::float_46);
  type.field("text_47", &Self::text_47);
  type.field("flag_48", &Self::flag_48);
  type.field("big_49", &Self::big_49);
  type.method("Op0", &Self::Op0);
  type.method("Op1", &Self::Op1);
  type.method("Op2", &Self::Op2);
  type.method("Op3", &Self::Op3);
  type.method("Op4", &Self::Op4);
  type.method("Op5", &Self::Op5);
  type.method("Op6", &Self::Op6);
  type.method("Op7", &Self::Op7);
  type.method("Op8", &Self::Op8);
  type.method("Op9", &Self::Op9);
  type.method("Op10", &Self::Op10);
  type.method("Op11", &Self::Op11);
  type.method("Op12", &Self::Op12);
  type.method("Op13", &Self::Op13);
  type.method("Op14", &Self::Op14);
  type.method("Op15", &Self::Op15);
  type.method("Op16", &Self::Op16);
  type.method("Op17", &Self::Op17);
  type.method("Op18", &Self::Op18);
  type.method("Op19", &Self::Op19);
  type.method("Op20", &Self::Op20);
  type.method("Op21", &Self::Op21);
  type.method("Op22", &Self::Op22);
  type.method("Op23", &Self::Op23);
  type.method("Op24", &Self::Op24);
  type.method("Op25", &Self::Op25);
  type.method("Op26", &Self::Op26);
  type.method("Op27", &Self::Op27);
  type.method("Op28", &Self::Op28);
  type.method("Op29", &Self::Op29);
  type.method("Op30", &Self::Op30);
  type.method("Op31", &Self::Op31);
  type.method("Op32", &Self::Op32);
  type.method("Op33", &Self::Op33);
  type.method("Op34", &Self::Op34);
  type.method("Op35", &Self::Op35);
  type.method("Op36", &Self::Op36);
  type.method("Op37", &Self::Op37);
  type.method("Op38", &Self::Op38);
  type.method("Op39", &Self::Op39);
  type.method("Op40", &Self::Op40);
  type.method("Op41", &Self::Op41);
  type.method("Op42", &Self::Op42);
  type.method("Op43", &Self::Op43);
  type.method("Op44", &Self::Op44);
  type.method("Op45", &Self::Op45);
  type.method("Op46", &Self::Op46);
  type.method("Op47", &Self::Op47);
  type.method("Op48", &Self::Op48);
  type.method("Op49", &Self::Op49);
}

TEST(WideClass, EveryMemberIsReachable) {
  script::ScriptState state;
  auto r = state.run(R"(
    local w = Host.wide.Wide()
    local names = bridge.members(Host.wide.Wide)
    w.int_0 = 7
    w.text_2 = "t"
    w:Op4(9)
    return #names, w:Op0(1), w:Op1("n", 1), w:Op2(2, 3), w:Op3(4), w.int_0, w.text_2
  )");
  EXPECT_EQ(r[0].as_int(), 100);
  EXPECT_EQ(r[1].as_int(), 1);
  EXPECT_EQ(r[2].as_text(), "n2");
  EXPECT_EQ(r[3].as_number(), 8.0);
  EXPECT_TRUE(r[4].as_bool());
  EXPECT_EQ(r[5].as_int(), 9);
  EXPECT_EQ(r[6].as_text(), "t");
}
