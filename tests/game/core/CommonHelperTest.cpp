// Money and time texts, rounding, colours and the popup animation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneNode.h"
#include "src/core/CommonHelper.h"
#include "tests/game/core/CoreTest.h"

using namespace Game::Scripts;

namespace {

// Checks the helpers behind on-screen text, colours and popups, mostly by running tables of inputs
// against exact expected results. The tables concentrate on the edges: half-way values, negatives,
// NaN, malformed text and an empty list. The fixture adds nothing to CoreTest, and only the popup
// test works with the engine directly, to make a node, stop game time and step frames.
class CommonHelperTest : public grocer::testing::CoreTest {};

TEST_F(CommonHelperTest, MoneyTextHasTwoDecimals) {
  // Money rounds a half upwards even where the float lies just under it: 1.005f is stored as about
  // 1.00499999 and still gives $1.01. An amount that rounds to zero loses its minus sign.
  const std::vector<std::pair<float, std::string>> table = {
      {40, "$40.00"},     {3.456f, "$3.46"},       {0, "$0.00"},         {0.005f, "$0.01"},
      {0.004f, "$0.00"},  {1.005f, "$1.01"},       {99.995f, "$100.00"}, {-2.5f, "$-2.50"},
      {-0.001f, "$0.00"}, {12345.5f, "$12345.50"}, {0.5f, "$0.50"},      {1e9f, "$1000000000.00"},
  };
  for (const auto& [money, text] : table) EXPECT_EQ(CommonHelper::ConvertMoney(money), text) << money;
}

TEST_F(CommonHelperTest, RoundToNearestRoundsTheFloatProductHalfToEven) {
  struct Case {
    float number;
    int places;
    float expected;
  };
  // The product is rounded as a float, so 1.005f * 100 becomes exactly 100.5 and goes to the even
  // 100, giving 1.0 where the money text gives 1.01. For 1e38f the product would overflow, and the
  // number must come back unchanged.
  const std::vector<Case> table = {
      {2.5f, 0, 2},         {3.5f, 0, 4}, {-2.5f, 0, -2},     {1.005f, 2, 1.0f},   {12.345f, 2, 12.34f},
      {12.355f, 2, 12.36f}, {40, 2, 40},  {3.456f, 2, 3.46f}, {1234.5f, -1, 1230}, {1e38f, 2, 1e38f},
  };
  for (const Case& c : table)
    EXPECT_EQ(CommonHelper::RoundToNearest(c.number, c.places), c.expected) << c.number << " to " << c.places;
}

TEST_F(CommonHelperTest, CountdownText) {
  // Part seconds are dropped, so 59.9 shows 00:59. Minutes run past 59 without turning into hours.
  const std::vector<std::pair<float, std::string>> table = {{90, "01:30"},  {0, "00:00"},     {59.9f, "00:59"},
                                                            {600, "10:00"}, {6000, "100:00"}, {-0.01f, "00:00"},
                                                            {NAN, "00:00"}};
  for (const auto& [t, text] : table) EXPECT_EQ(CommonHelper::FormatMinutesSeconds(t), text) << t;
}

TEST_F(CommonHelperTest, Colours) {
  EXPECT_EQ(CommonHelper::ColorByValue(0), engine::Colour(1, 0, 0, 1));
  EXPECT_EQ(CommonHelper::ColorByValue(0.5f), engine::Colour(1, 1, 0, 1));
  EXPECT_EQ(CommonHelper::ColorByValue(1), engine::Colour(0, 1, 0, 1));
  // Green rises up to 0.5, then red falls, so at 0.75 red is half gone.
  EXPECT_EQ(CommonHelper::ColorByValue(0.75f), engine::Colour(0.5f, 1, 0, 1));

  EXPECT_EQ(CommonHelper::ColorToHex(CommonHelper::HexToColor("#00C600")), "#00C600FF");
  // Each digit of the short form is doubled, and a missing alpha reads as FF.
  EXPECT_EQ(CommonHelper::ColorToHex(CommonHelper::HexToColor("#f08")), "#FF0088FF");
  EXPECT_EQ(CommonHelper::ColorToHex(CommonHelper::HexToColor("#11223344")), "#11223344");
  EXPECT_EQ(CommonHelper::ColorToHex(CommonHelper::HexToColor("red")), "#FF0000FF");
  for (const char* bad : {"", "#12345", "#GG0000", "00C600", "nocolour"})
    EXPECT_EQ(CommonHelper::HexToColor(bad), engine::Colour::Black()) << bad;
  // Channels are clamped and rounded: 0.5 * 255 = 127.5 becomes 128, hex 80, and 2 becomes FF.
  EXPECT_EQ(CommonHelper::ColorToHex(engine::Colour(1, 0.5f, 0, 2)), "#FF8000FF");
}

TEST_F(CommonHelperTest, PopupPlaysOnRealTime) {
  engine::SceneNode* panel = NewNode("Panel");
  CommonHelper::ShowPopup(*panel);
  EXPECT_FLOAT_EQ(panel->localScale().x, 0.5f);
  engine->time().SetTimeScale(0);  // a paused game still animates its popups
  Step(30);
  EXPECT_FLOAT_EQ(panel->localScale().x, 1);

  CommonHelper::HideObject(panel);
  EXPECT_FALSE(panel->activeSelf());
  CommonHelper::ShowObject(panel);
  EXPECT_TRUE(panel->activeSelf());
  CommonHelper::HideObject(static_cast<engine::SceneNode*>(nullptr));  // nothing happens
  // With one element the random pick is certain.
  const std::vector<int> one = {7};
  EXPECT_EQ(*CommonHelper::RandomToList(one), 7);
  EXPECT_EQ(CommonHelper::RandomToList(std::vector<int>{}), nullptr);
}

}  // namespace
