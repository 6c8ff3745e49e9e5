// The shipped text tables: every key the game uses (in its code and in its scenes, templates and
// catalogue) has an English text, and every language has every English key, with the same
// argument items ("{0}", "{1:0.00}") as the English text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <utility>

#include "engine/json/Json.h"
#include "engine/locale/Localization.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

const std::filesystem::path kRoot = std::filesystem::path(GROCER_TEST_ASSET_DIR).parent_path();

bool IsKey(const std::string& s) {
  static const std::regex key("_[a-z][A-Za-z0-9_]*");
  return std::regex_match(s, key);
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// String values (not member names, which may start with "_" too) that look like keys.
void CollectKeys(const Json& json, std::set<std::string>& out) {
  if (json.isString() && IsKey(json.StringRef())) out.insert(json.StringRef());
  if (json.isArray())
    for (const auto& item : json.items()) CollectKeys(item, out);
  if (json.isObject())
    for (const auto& [name, value] : json.members()) CollectKeys(value, out);
}

// Literals that look like keys and are not: the attribution variants' name suffixes.
bool NotAKey(std::string_view literal) {
  static const std::set<std::string, std::less<>> kNames{"_applovin", "_google", "_mtg", "_unity"};
  return kNames.contains(literal);
}

// The keys the game names: string values of the assets outside the tables, and string
// literals of the code that are not field names given to a visitor (v("_anim", ...)).
std::set<std::string> KeysTheGameUses() {
  std::set<std::string> keys;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kRoot / "assets")) {
    const auto& path = entry.path();
    if (path.extension() != ".json" || path.string().find("/assets/locale/") != std::string::npos) continue;
    if (const auto json = Json::Parse(ReadAll(path))) CollectKeys(*json, keys);
  }
  static const std::regex literal("(v\\()?\"(_[a-z][A-Za-z0-9_]*)\"");
  for (const char* folder : {"src", "apps"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kRoot / folder)) {
      const auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      const std::string code = ReadAll(entry.path());
      for (std::sregex_iterator it(code.begin(), code.end(), literal), end; it != end; ++it)
        if (!(*it)[1].matched && !NotAKey((*it)[2].str())) keys.insert((*it)[2].str());
    }
  return keys;
}

// The format items of a text, sorted: "{0}", "{1:00}".
std::vector<std::string> Items(const std::string& text) {
  static const std::regex item("\\{[0-9][^{}]*\\}");
  std::vector<std::string> out;
  for (std::sregex_iterator it(text.begin(), text.end(), item), end; it != end; ++it) out.push_back(it->str());
  std::sort(out.begin(), out.end());
  return out;
}

bool EngineFixture(std::string_view key) {
  return key.starts_with("_engineTest");
}

class LocaleTablesTest : public grocer::testing::EngineTest {
 protected:
  Localization& loc() { return engine->RequireService<Localization>(); }
};

TEST_F(LocaleTablesTest, EveryKeyTheGameUsesHasAnEnglishText) {
  const auto& english = loc().TextsOf(loc().IndexOf("en"));
  const std::set<std::string> used = KeysTheGameUses();
  EXPECT_GT(used.size(), 100u) << "the scan finds the game's keys";
  for (const auto& key : used) EXPECT_TRUE(english.contains(key)) << key << " has no English text";
}

// A product or furniture added without its keys would show its English name in every language.
TEST_F(LocaleTablesTest, EveryCatalogueItemNamesItsTextsAndTheEnglishMatchesTheCatalogue) {
  const auto& english = loc().TextsOf(loc().IndexOf("en"));
  int items = 0;
  for (const char* folder : {"products", "furniture"})
    for (const auto& entry : std::filesystem::directory_iterator(kRoot / "assets/resources/catalogue" / folder)) {
      const auto json = Json::Parse(ReadAll(entry.path()));
      ASSERT_TRUE(json) << entry.path();
      ++items;
      for (const auto& [field, keyField] : {std::pair{"itemName", "itemNameKey"}, {"itemBrand", "itemBrandKey"}}) {
        const Json* key = json->Find(keyField);
        ASSERT_TRUE(key && IsKey(key->StringRef())) << entry.path() << " has no " << keyField;
        auto it = english.find(key->StringRef());
        ASSERT_NE(it, english.end()) << key->StringRef();
        EXPECT_EQ(it->second, json->Find(field)->AsString()) << entry.path();
      }
    }
  EXPECT_GT(items, 50);
}

TEST_F(LocaleTablesTest, EveryLanguageHasEveryKeyWithTheEnglishArguments) {
  const auto& english = loc().TextsOf(loc().IndexOf("en"));
  ASSERT_EQ(loc().languages().size(), 6u);
  for (int i = 0; i < static_cast<int>(loc().languages().size()); ++i) {
    const std::string& code = loc().languages()[static_cast<size_t>(i)].code;
    const auto& texts = loc().TextsOf(i);
    for (const auto& [key, text] : english) {
      if (EngineFixture(key)) continue;
      auto it = texts.find(key);
      if (it == texts.end()) {
        ADD_FAILURE() << code << " lacks " << key;
        continue;
      }
      EXPECT_FALSE(it->second.empty()) << code << " " << key;
      EXPECT_EQ(Items(it->second), Items(text)) << code << " " << key << ": \"" << it->second << "\"";
    }
    for (const auto& [key, text] : texts)
      EXPECT_TRUE(english.contains(key)) << code << " has " << key << ", which English does not";
  }
  EXPECT_TRUE(loc().languages()[0].rightToLeft) << "Arabic reads right to left";
  EXPECT_FALSE(loc().languages()[1].rightToLeft);
}

}  // namespace
