// Texts from outside that would hurt the reader: nesting past the limit, objects of very many
// members, and integers past the 32 bits of a field.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/json/JsonFields.h"

using namespace engine;

namespace {

// Checks that hostile or oversized JSON is refused, indexed or clamped instead of harming the
// reader. Nested wraps a 1 in the given number of arrays, so depth 2 gives [[1]], and feeds the
// depth test. Counts holds one integer field of each width, which the last test fills through
// FromJsonText to see values kept, clamped and reported.
std::string Nested(int depth) {
  return std::string(static_cast<size_t>(depth), '[') + "1" + std::string(static_cast<size_t>(depth), ']');
}

TEST(JsonLimitsTest, NestingPastTheLimitIsRefusedBeforeItIsRead) {
  EXPECT_TRUE(Json::Parse(Nested(Json::kMaxDepth)));
  // One level too many finds an error in the limit itself; a million levels would exhaust the
  // stack of a recursive reader that checked too late.
  for (int depth : {Json::kMaxDepth + 1, 1'000'000}) {
    JsonError error;
    EXPECT_FALSE(Json::Parse(Nested(depth), &error)) << depth;
    EXPECT_NE(error.message.find("deeper than 64"), std::string::npos) << error.message;
  }
  // The same inside objects, and in a record's member.
  std::string deep;
  for (int i = 0; i < 100; ++i) deep += "{\"a\":";
  deep += "1" + std::string(100, '}');
  EXPECT_FALSE(Json::Parse(deep));
}

TEST(JsonLimitsTest, AHundredThousandMembersAreFoundWithoutWalkingThemAll) {
  std::string text = "{";
  constexpr int kMembers = 100'000;
  for (int i = 0; i < kMembers; ++i) text += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  // The loop leaves a trailing comma, which this repeated member needs. It takes over the value of
  // m7 without adding to the size.
  text += "\"m7\":-7}";
  auto json = Json::Parse(text);
  ASSERT_TRUE(json);
  EXPECT_EQ(json->size(), static_cast<size_t>(kMembers)) << "a repeated member replaces the first";
  EXPECT_EQ(json->Find("m7")->AsInt(), -7);
  EXPECT_EQ(json->Find("m99999")->AsInt(), 99999);
  EXPECT_EQ(json->Find("missing"), nullptr);
  EXPECT_EQ(json->members()[1].first, "m1") << "members keep their order";
  // Changing the copy must leave the original alone, so a lookup index must not be shared or point
  // into the other's members.
  Json copy = *json;
  copy.Set("m5", Json(55));
  EXPECT_EQ(copy.Find("m5")->AsInt(), 55);
  EXPECT_EQ(json->Find("m5")->AsInt(), 5) << "a copy has an index of its own";
}

struct Counts {
  int small = 0;
  int64_t big = 0;
  uint16_t tiny = 0;
  template <class V>
  void VisitFields(V& v) {
    v("small", small);
    v("big", big);
    v("tiny", tiny);
  }
};

TEST(JsonLimitsTest, IntegersPast32BitsReadBackOrSaturate) {
  struct Case {
    const char* text;
    int small;
    int64_t big;
    uint16_t tiny;
    bool errors;
  };
  // Values out of range stop at the nearest end and report an error: 5000000000 becomes 2147483647
  // in an int, and -1 becomes 0 in an unsigned field. The whole number 70000.0 counts as an
  // integer, then stops at 65535.
  const Case cases[] = {
      {R"({"small":2147483647,"big":5000000000,"tiny":65535})", INT32_MAX, 5'000'000'000, 65535, false},
      {R"({"small":-2147483648,"big":-9223372036854775808,"tiny":0})", INT32_MIN, INT64_MIN, 0, false},
      {R"({"small":5000000000,"big":18446744073709551615,"tiny":-1})", INT32_MAX, INT64_MAX, 0, true},
      {R"({"small":-5e12,"big":1e300,"tiny":70000.0})", INT32_MIN, INT64_MAX, 65535, true},
  };
  for (const auto& c : cases) {
    Counts r;
    std::vector<std::string> errors;
    FromJsonText(c.text, r, MissingMember::Zero, "counts", &errors);
    EXPECT_EQ(r.small, c.small) << c.text;
    EXPECT_EQ(r.big, c.big) << c.text;
    EXPECT_EQ(r.tiny, c.tiny) << c.text;
    EXPECT_EQ(!errors.empty(), c.errors) << c.text;
  }
  // Written and read again, a 64-bit integer keeps every digit.
  Counts r;
  // A double holds only 53 bits and would round this to 2^63, so the test fails if the number
  // passes through one on the way.
  r.big = INT64_MAX - 1;
  Counts back;
  FromJsonText(ToJson(r).Dump(), back);
  EXPECT_EQ(back.big, INT64_MAX - 1);
}

}  // namespace
