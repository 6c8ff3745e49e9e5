// JSON records: field order, number forms, both reading conventions, bad input.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/json/JsonFields.h"

using namespace engine;

namespace {

// Writes and reads a record with every kind of field and checks the text, the values and the
// errors. Record lists its fields once in VisitFields, which serves both ToJson and FromJsonText,
// so the order there is the order in the text. Inner and Kind cover a nested record and an enum
// stored as its number. The reading tests differ mainly in MissingMember, which decides what an
// absent member becomes.
enum class Kind { A = 0, B = 3 };

struct Inner {
  // Not zero, so a test can tell a kept default from a member read as zero.
  int count = 5;
  template <class V>
  void VisitFields(V& v) {
    v("count", count);
  }
};

struct Record {
  std::vector<int> list;
  int level = 1;
  float money = 40;
  bool flag = true;
  std::string name = "^_^";
  Kind kind = Kind::B;
  Vec3 position{1, 2, 3};
  // The constructor takes w first, so this is the identity, while the text has w last.
  Quat rotation{1, 0, 0, 0};
  Inner inner;
  template <class V>
  void VisitFields(V& v) {
    v("list", list);
    v("level", level);
    v("money", money);
    v("flag", flag);
    v("name", name);
    v("kind", kind);
    v("position", position);
    v("rotation", rotation);
    v("inner", inner);
  }
};

TEST(JsonTest, WritesFieldsInOrderWithTheirForms) {
  Record r;
  r.list = {1, 2};
  // Must come out as 0.1 and not as the longer digits of the nearest float. Whole floats keep a
  // ".0", which sets them apart from integers.
  r.money = 0.1f;
  EXPECT_EQ(ToJson(r).Dump(), R"({"list":[1,2],"level":1,"money":0.1,"flag":true,"name":"^_^","kind":3,)"
                              R"("position":{"x":1.0,"y":2.0,"z":3.0},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
                              R"("inner":{"count":5}})");
}

TEST(JsonTest, RoundTripKeepsValues) {
  Record r;
  r.money = 1234.56f;
  r.name = "quote \" and \\ and é";
  // A negative fraction, a very small and a very large number, which must come back bit for bit.
  r.position = {-0.25f, 1e-7f, 3e9f};
  Record back;
  ASSERT_TRUE(FromJsonText(ToJson(r).Dump(), back));
  EXPECT_EQ(back.money, r.money);
  EXPECT_EQ(back.name, r.name);
  EXPECT_EQ(back.position, r.position);
}

TEST(JsonTest, MissingMembersReadAsZeroOrKeepTheirDefault) {
  Record zero;
  ASSERT_TRUE(FromJsonText(R"({"name":"x"})", zero, MissingMember::Zero));
  EXPECT_EQ(zero.level, 0);
  EXPECT_EQ(zero.money, 0);
  EXPECT_FALSE(zero.flag);
  EXPECT_EQ(zero.kind, Kind::A);
  EXPECT_EQ(zero.inner.count, 0) << "no constructor defaults apply to nested records either";
  Record kept;
  // A member the record does not know is skipped and does not make the read fail.
  ASSERT_TRUE(FromJsonText(R"({"name":"x","unknown":1})", kept, MissingMember::KeepDefault));
  EXPECT_EQ(kept.level, 1);
  EXPECT_EQ(kept.money, 40);
  EXPECT_EQ(kept.inner.count, 5);
  EXPECT_EQ(kept.name, "x");
}

TEST(JsonTest, BadValuesAreReportedAndNeverPoisonTheRecord) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {R"({"level":"seven"})", "/level: expected an integer"}, {R"({"level":1e20})", "/level: integer out of range"},
      {R"({"level":2.5})", "/level: expected an integer"},     {R"({"money":1e300})", "/money: number out of range"},
      {R"({"list":{}})", "/list: expected an array"},          {R"({"rotation":{"x":0,"y":0,"z":0,"w":0}})", ""},
  };
  for (const auto& c : cases) {
    Record r;
    std::vector<std::string> errors;
    FromJsonText(c.text, r, MissingMember::KeepDefault, "save", &errors);
    // A row with an empty expected error skips the message check and tests only the state of the
    // record.
    if (*c.error) {
      ASSERT_EQ(errors.size(), 1u) << c.text;
      EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
    // 1e300 fits a double but not a float; a plain conversion would leave infinity in money.
    EXPECT_TRUE(std::isfinite(r.money));
    EXPECT_FLOAT_EQ(glm::length(r.rotation), 1) << "a zero quaternion becomes the identity";
  }
}

TEST(JsonTest, SyntaxErrorsGiveLineAndColumn) {
  JsonError error;
  EXPECT_FALSE(Json::Parse("{\n  \"a\": 1,\n  \"b\": ]\n}", &error));
  EXPECT_EQ(error.line, 3u);
  // Both counts start at 1: two spaces, three characters of "b", a colon and a space put the
  // bracket in column 8.
  EXPECT_EQ(error.column, 8u);
  Record r;
  EXPECT_FALSE(FromJsonText("not json", r));
  EXPECT_EQ(r.level, 1) << "unparseable text leaves the record untouched";
}

TEST(JsonTest, NonFiniteNumbersAreWrittenAsNull) {
  Json j = Json::MakeObject();
  j.Set("nan", Json(std::nanf("")));
  EXPECT_EQ(j.Dump(), R"({"nan":null})");
  Record r;
  // The member is present, so KeepDefault does not apply: null reads as 0 and not as the default
  // 40.
  FromJsonText(R"({"money":null})", r, MissingMember::KeepDefault);
  EXPECT_EQ(r.money, 0);
}

}  // namespace
