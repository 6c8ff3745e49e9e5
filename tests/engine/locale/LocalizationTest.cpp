// The localisation service on the real language list: tables per language, fallback to English
// and then to the key, arguments, and change notifications.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/locale/Localization.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using grocer::testing::LogCapture;

namespace {

class LocalizationTest : public grocer::testing::EngineTest {
 protected:
  Localization& loc() { return engine->RequireService<Localization>(); }
  static int Count(const LogCapture& log, const std::string& fragment) {
    return static_cast<int>(std::count_if(log.errors().begin(), log.errors().end(),
                                          [&](const std::string& e) { return e.find(fragment) != std::string::npos; }));
  }
};

TEST_F(LocalizationTest, ListsTheLanguagesInTheGamesOrderAndStartsInEnglish) {
  LogCapture log;
  std::vector<std::string> codes;
  for (const auto& l : loc().languages()) codes.push_back(l.code);
  // The order is fixed: a language's index is its number in game code.
  EXPECT_EQ(codes, (std::vector<std::string>{"ar", "en", "fil", "de", "hi", "vi"}));
  EXPECT_EQ(loc().selected().code, "en");
  EXPECT_EQ(loc().IndexOfSystemLanguage("German"), 3);
  EXPECT_EQ(loc().IndexOfSystemLanguage("Japanese"), -1);
  EXPECT_EQ(loc().Get("_engineTestHello"), "Hello");
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();

  bool ran = false;
  EXPECT_TRUE(loc().isReady());
  loc().WhenReady([&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST_F(LocalizationTest, GermanTableFallsBackToEnglishThenToTheKeyLoggingOncePerLanguage) {
  // Every shipped language has a table; "ja" stands for one that has none.
  engine->assets().Override("locale/languages.json",
                            R"({"languages": [{"code": "en"}, {"code": "de"}, {"code": "ja"}]})");
  engine->assets().Override("locale/de.json", R"({"_engineTestHello": "Hallo", "_engineTestPrice": "Preis: {0:C2}"})");
  LogCapture log;
  ASSERT_TRUE(loc().SelectLanguage("de"));
  EXPECT_EQ(loc().Get("_engineTestHello"), "Hallo");
  // Missing in German, present in English: the English text, not an error.
  EXPECT_EQ(loc().Get("_engineTestOnlyEnglish"), "Only in English");
  // Missing everywhere: the key itself, logged once however often it is asked for.
  EXPECT_EQ(loc().Get("_missingEverywhere"), "_missingEverywhere");
  EXPECT_EQ(loc().Get("_missingEverywhere"), "_missingEverywhere");
  EXPECT_EQ(loc().Format("_missingEverywhere", 3), "_missingEverywhere");
  EXPECT_EQ(Count(log, "_missingEverywhere"), 1);
  EXPECT_FALSE(loc().Has("_missingEverywhere"));
  EXPECT_EQ(Count(log, "_engineTestOnlyEnglish"), 0);

  // A language with no table at all still shows English, and logs its own missing keys.
  ASSERT_TRUE(loc().SelectLanguage("ja"));
  EXPECT_EQ(loc().Get("_engineTestHello"), "Hello");
  EXPECT_EQ(loc().Get("_missingEverywhere"), "_missingEverywhere");
  EXPECT_EQ(Count(log, "_missingEverywhere"), 2);
  EXPECT_EQ(Count(log, "locale/ja.json"), 1);
}

TEST_F(LocalizationTest, FillsArgumentsWithEnUsNumbers) {
  engine->assets().Override("locale/de.json", R"({"_engineTestPrice": "Preis: {0:C2}"})");
  LogCapture log;
  EXPECT_EQ(loc().Format("_engineTestPrice", 1234.5f), "Price: $1,234.50");
  EXPECT_EQ(loc().Format("_engineTestClock", 5, 7), "05:07");
  EXPECT_EQ(loc().Format("_engineTestPair", "bread", 2), "bread and 2");
  // The culture stays en-US whatever the language.
  loc().SelectLanguage("de");
  EXPECT_EQ(loc().Format("_engineTestPrice", 0.1 + 0.2), "Preis: $0.30");
  EXPECT_TRUE(log.errors().empty());

  // Too few arguments: the item stays as written, logged once for the key.
  EXPECT_EQ(loc().Format("_engineTestPair", "bread"), "bread and {1}");
  EXPECT_EQ(loc().Format("_engineTestPair", "milk"), "milk and {1}");
  EXPECT_EQ(Count(log, "_engineTestPair"), 1);
}

TEST_F(LocalizationTest, NotifiesSubscribersOfRealChangesOnly) {
  int heard = 0;
  int other = 0;
  int otherId = 0;
  const int id = loc().Subscribe([&] {
    ++heard;
    loc().Unsubscribe(otherId);  // a listener may drop another mid-notification
  });
  otherId = loc().Subscribe([&] { ++other; });

  EXPECT_TRUE(loc().SelectLanguage(3));
  EXPECT_EQ(loc().selected().code, "de");
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(other, 0);
  EXPECT_TRUE(loc().SelectLanguage("de"));  // unchanged: no notification
  EXPECT_EQ(heard, 1);
  {
    LogCapture log;
    EXPECT_FALSE(loc().SelectLanguage(6));
    EXPECT_FALSE(loc().SelectLanguage("jp"));
    EXPECT_EQ(log.errors().size(), 2u);
  }
  EXPECT_EQ(loc().selected().code, "de");
  EXPECT_EQ(heard, 1);

  // A table loaded again is a change too: texts are read anew.
  EXPECT_EQ(loc().Get("_engineTestHello"), "Hello");
  engine->assets().Override("locale/de.json", R"({"_engineTestHello": "Hallo"})");
  loc().ReloadTables();
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(loc().Get("_engineTestHello"), "Hallo");

  loc().Unsubscribe(id);
  loc().SelectLanguage("en");
  EXPECT_EQ(heard, 2);
}

}  // namespace

namespace {

TEST(LocalizationFilesTest, ATableMayBeSplitIntoFilesPerPartOfTheGame) {
  engine::Engine eng(grocer::testing::TestEngineOptions());
  eng.assets().Override("locale/en/hud.json", R"({"_splitHud": "Money"})");
  eng.assets().Override("locale/en/computer.json", R"({"_splitComputer": "Buy", "_engineTestHello": "again"})");
  grocer::testing::LogCapture capture;
  auto& loc = eng.RequireService<engine::Localization>();
  EXPECT_EQ(loc.Get("_splitHud"), "Money");
  EXPECT_EQ(loc.Get("_splitComputer"), "Buy");
  EXPECT_TRUE(capture.Contains("\"_engineTestHello\" is defined twice"));
}

}  // namespace
