/*
 * Checks the JSON layer of base: strict parsing, dumping back to text, and flattening an object
 * into a text map. Texts go through parse_json and dump_json and are compared as strings, so a
 * moved key or a lost digit shows up. Rejected input goes through one helper that takes only a
 * Failure of kind Parse; another exception type escapes it and fails the test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/failure.h"
#include "base/json.h"

namespace {

void expect_parse_failure(std::string_view text, bool trailing_commas = false) {
  try {
    base::parse_json(text, trailing_commas);
    ADD_FAILURE() << "accepted " << text.substr(0, 40);
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.kind(), base::FailureKind::Parse);
  }
}

TEST(Json, KeepsOrderAndEveryDigit) {
  const char* texts[] = {
      R"({"b":1,"a":2,"c":{"z":true,"y":null}})",
      R"([18446744073709551615,-9223372036854775808,9223372036854775807,0.1,-0.0,1e+300])",
      R"({"s":"é\"\\","e":[],"o":{}})",
  };
  for (const char* text : texts) EXPECT_EQ(base::dump_json(base::parse_json(text)), text);
  // A double would round the first number to 18446744073709551616, so both ends of the 64-bit
  // range must be held as integers.
  base::Json big = base::parse_json("[18446744073709551615, -9223372036854775808]");
  EXPECT_EQ(big[0].get<std::uint64_t>(), 18446744073709551615ull);
  EXPECT_EQ(big[1].get<std::int64_t>(), INT64_MIN);
  EXPECT_EQ(base::dump_json(base::Json(std::string("a\xFF"))), "\"a\xEF\xBF\xBD\"");
}

TEST(Json, TrailingCommasOnlyWhenAsked) {
  // The last two texts also have a comma before a bracket inside a string, once after an escaped
  // quote; only the comma outside the string may go.
  const std::pair<const char*, const char*> cases[] = {
      {"{\"a\":[1,2,],}", R"({"a":[1,2]})"},
      {"[ 1 ,\n\t] ", "[1]"},
      {R"({"s":"x,}",})", R"({"s":"x,}"})"},
      {R"({"s":"q\",]",})", R"({"s":"q\",]"})"},
  };
  for (auto [text, expected] : cases) {
    EXPECT_EQ(base::dump_json(base::parse_json(text, true)), expected) << text;
    expect_parse_failure(text);
  }
  // The flag forgives one comma after a value, not a missing value.
  expect_parse_failure("[1,,]", true);
  expect_parse_failure("[,]", true);
  expect_parse_failure("{\"a\":,}", true);
}

TEST(Json, BadInputFailsWithPosition) {
  try {
    base::parse_json("{\"a\":}");
    FAIL();
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.kind(), base::FailureKind::Parse);
    // Bytes count from 1: the closing brace, where a value was due, is the sixth.
    EXPECT_NE(std::string(failure.what()).find("byte 6"), std::string::npos) << failure.what();
  }
  for (const char* bad : {"", "{", "[1 2]", "nul", "\"\xFF\"", "{\"a\":1}x", "01"}) expect_parse_failure(bad);
  expect_parse_failure(std::string(100'000, '['));
  EXPECT_NO_THROW(base::parse_json(std::string(500, '[') + std::string(500, ']')));
}

TEST(Json, ObjectToTextMap) {
  base::TextMap map = base::json_to_text_map(
      base::parse_json(R"({"s":"text","u":18446744073709551615,"d":4.5,"b":true,"n":null,"o":{"x":[1]}})"));
  const base::TextMap expected = {{"s", "text"}, {"u", "18446744073709551615"}, {"d", "4.5"},
                                  {"b", "true"}, {"n", std::nullopt},           {"o", R"({"x":[1]})"}};
  EXPECT_EQ(map, expected);
  EXPECT_THROW(base::json_to_text_map(base::parse_json("[1]")), base::Failure);
}

}  // namespace
