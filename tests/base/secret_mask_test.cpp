// Secrets in log lines: masked where they stand, everything around them kept.
#include <gtest/gtest.h>

#include "base/secret_mask.h"

namespace {

// An escaped quote does not end a JSON value, so s\"ig is masked whole. JSON nested as text inside
// a string is masked too, with its escaped quotes kept. In key=value pairs the value runs up to
// the next & or space.
TEST(SecretMask, MasksTheValuesOfSecretMembersAndPairsOnly) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {R"({"uin":"42","access_token":"abc","code":0})", R"({"uin":"42","access_token":"***","code":0})"},
      {R"({"signature": "s\"ig", "transactionReceipt":"r"})",
       R"({"signature": "***", "transactionReceipt":"***"})"},
      {R"(jsonstr={"data":"{\"ZEKRA_JSON\":\"t\",\"name\":\"n\"}"})",
       R"(jsonstr={"data":"{\"ZEKRA_JSON\":\"***\",\"name\":\"n\"}"})"},
      {"sn=7&sessionid=abc&receipt-data=xyz amount=3", "sn=7&sessionid=***&receipt-data=*** amount=3"},
      {R"({"tokens":"keep","pid":"p1"})", R"({"tokens":"keep","pid":"p1"})"},
      {R"({"token":{"inner":"x"}})", R"({"token":{"inner":"x"}})"},
      {R"(cut {"password":"no end)", R"(cut {"password":"no end)"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(base::mask_secrets(c.in), c.out) << c.in;
}

TEST(SecretMask, NamesAreFoldedForCaseAndSeparators) {
  for (const char* name : {"accessToken", "ACCESS_TOKEN", "session-id", "Pwd", "sign"})
    EXPECT_TRUE(base::is_secret_name(name)) << name;
  // The whole folded name has to match: tokenType contains a secret word but is not a secret name,
  // just as "tokens" keeps its value in the test above.
  for (const char* name : {"uin", "orderId", "tokenType", ""})
    EXPECT_FALSE(base::is_secret_name(name)) << name;
}

}  // namespace
