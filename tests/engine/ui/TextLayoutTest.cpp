// Text as labels lay it out and measure it: the glyph ranges every UI font loads, the font files
// found by the fallback list, line breaking, alignment, rich-text sizes and the caret, with the
// estimate headless or with a loaded font's measures, and size fitters that follow the text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/core/Utf8.h"
#include "engine/json/Json.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FontCatalog.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UiEventSystem.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiScene.h"

using namespace engine;
using namespace grocer::testing;

namespace {

// Every string in a JSON document.
void CollectStrings(const Json& json, std::string& out) {
  // Strings are joined with no separator, which is enough here because the result is only ever
  // read one character at a time.
  if (json.isString()) out += json.StringRef();
  if (json.isArray())
    for (const auto& item : json.items()) CollectStrings(item, out);
  // Only the values of an object are followed. Its keys never reach the output, so a character
  // found only in a key is not tested.
  if (json.isObject())
    for (const auto& [key, value] : json.members()) CollectStrings(value, out);
}

// Gathers one long string from the samples below and the game's tables, checks each code point in
// it against the ranges, then checks the flat array built from those ranges.
TEST(FontCatalogTest, TheGlyphRangesCoverEnglishGermanFilipinoAndVietnamese) {
  std::string texts =
      "Größe, Straße, Übergröße, ẞ, Äpfel kosten 2,49 € – „gut“ "           // German
      "Mag-ingat ka! Piña, Niño, ₱1,250.00 • "                              // Filipino
      "Tiếng Việt: Đồng, ơ ư ă â ê ô, ặ ẫ ỹ ự ờ, 25.000 ₫ … "               // Vietnamese, precomposed
      "Vie\xcc\xa3t "                                                       // and with a combining dot
      "Price: $12.99 (50% off) #1 @ 10:30 ~ {0} [x] | \\ ^ _ ` ™ ‘’ “” —";  // English and signs
  // The game's own tables for these languages, wherever they exist.
  Assets assets(GROCER_TEST_ASSET_DIR);
  // A language without a file, or whose table does not load, adds nothing. The samples above still
  // test its letters.
  for (const std::string code : {"en", "de", "fil", "vi"})
    if (std::filesystem::exists(assets.root() / "locale" / (code + ".json")))
      if (const Json* table = assets.LoadJson("locale/" + code + ".json")) CollectStrings(*table, texts);
  if (const Json* languages = assets.LoadJson("locale/languages.json")) {
    for (const auto& l : languages->Find("languages")->items()) {
      // Names of other languages are left out, so a name in a script outside these ranges does not
      // fail the test.
      if (std::set<std::string>{"en", "de", "fil", "vi"}.count(l.Find("code")->AsString()))
        texts += l.Find("name")->AsString();
    }
  }
  // One expectation per code point, so a failing run names each missing character instead of
  // stopping at the first.
  for (char32_t c : DecodeUtf8(texts))
    EXPECT_TRUE(FontCatalog::Covers(c)) << "U+" << std::hex << static_cast<uint32_t>(c);
  // The ranges must also leave things out. Because U+1F and U+7F are refused, printable ASCII has
  // to end at U+7E and cannot run on into the Latin letters as one block.
  for (char32_t c : {U'中', U'ж', U'\x7F', U'\x1F'}) EXPECT_FALSE(FontCatalog::Covers(c)) << static_cast<uint32_t>(c);

  // The atlas form: ascending, non-overlapping pairs, zero-terminated.
  const auto& flat = FontCatalog::FlatGlyphRanges();
  // Pairs plus one terminator make an odd count: three ranges give 7 entries.
  ASSERT_EQ(flat.size() % 2, 1u);
  EXPECT_EQ(flat.back(), 0);
  // The condition stops before the lone terminator. With 7 entries, i takes 0, 2 and 4.
  for (size_t i = 0; i + 1 < flat.size(); i += 2) {
    // Both ends belong to the range, so equal ends are allowed and mean a single character.
    EXPECT_LE(flat[i], flat[i + 1]);
    if (i >= 2) {
      // Strictly greater than the end of the pair before, so two ranges may not even share one
      // character.
      EXPECT_GT(flat[i], flat[i - 1]);
    }
  }
}

// Runs the search against a made-up set of files, so the result does not depend on the fonts
// installed on the machine.
TEST(FontCatalogTest, FontFilesAreFoundThroughTheFallbackList) {
  // The order counts: a file under the first folder wins over the same file under the second.
  const std::vector<std::filesystem::path> folders{"/own", "/usr/share/fonts/truetype"};
  struct Case {
    std::string family;
    bool bold;
    std::set<std::string> present;
    std::string expected;  // empty: none found
  };
  // Noto is preferred to DejaVu, but the weight counts for more: asked for bold, the search takes
  // DejaVu Bold over a regular Noto. Family names match in either case, an unknown family uses the
  // Sans list, and a lone serif file does not satisfy a request for Sans.
  const std::vector<Case> cases = {
      {"",
       false,
       {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
       "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"},
      {"",
       false,
       {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
       "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
      {"Sans",
       true,
       {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"},
       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
      {"sans",
       false,
       {"/own/noto/NotoSans-Regular.ttf", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"},
       "/own/noto/NotoSans-Regular.ttf"},
      {"mono",
       false,
       {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"},
       "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"},
      {"Comic",
       false,
       {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
       "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
      {"", false, {"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"}, ""},
  };
  for (const auto& c : cases) {
    // Takes the place of the file-exists check. The generic form has forward slashes on every
    // platform, so it matches the strings in the set.
    const auto found = FontCatalog::Find(c.family, c.bold, folders, [&c](const std::filesystem::path& p) {
      return c.present.count(p.generic_string()) > 0;
    });
    EXPECT_EQ(found ? found->generic_string() : "", c.expected) << c.family << (c.bold ? " bold" : "");
  }
  // An unknown name resolves to Sans, yet it can still be told apart from a known one.
  EXPECT_EQ(FontCatalog::FamilyName("Comic"), "Sans");
  EXPECT_FALSE(FontCatalog::IsKnownFamily("Comic"));

  // The folder from the environment goes to the front of the list. Checking again after the
  // variable is removed shows that it is read on each call, and leaves the environment clean for
  // later tests.
  setenv("GROCER_FONT_DIR", "/somewhere/fonts", 1);
  EXPECT_EQ(FontCatalog::SearchFolders().front(), "/somewhere/fonts");
  unsetenv("GROCER_FONT_DIR");
  EXPECT_NE(FontCatalog::SearchFolders().front(), "/somewhere/fonts");
}

// Every character one unit wide per unit of size; lines 2 units high with the baseline at 1.5.
class SquareMetrics final : public CharacterMetrics {
 public:
  // A space is half a unit wide, in bold too. At size 10 a letter is 10 wide, a bold letter 15 and
  // a space 5, and the widths expected below are built from these.
  float Advance(char32_t c, bool bold) const override { return c == U' ' ? 0.5f : bold ? 1.5f : 1.0f; }
  float Ascent() const override { return 1.5f; }
  float LineHeight() const override { return 2; }
};

// The text goes through the rich-text parser, so tags in a test string become runs of their own.
std::vector<TextRun> Runs(const std::string& text, float size = 10) {
  TextRun base;
  base.size = size;
  return ParseRichText(text, base);
}

// Rebuilds each line from its glyphs, so a space left hanging at a line's end shows up in the
// comparison.
std::vector<std::string> LineTexts(const TextLayout& layout) {
  std::vector<std::string> out;
  for (const auto& line : layout.lines) {
    std::u32string s;
    for (const auto& g : line.glyphs) s += g.c;
    out.push_back(EncodeUtf8(s));
  }
  return out;
}

TEST(TextLayoutTest, LinesBreakAtSpacesNewlinesAndInsideOverlongWords) {
  const SquareMetrics metrics;
  struct Case {
    std::string text;
    float maxWidth;
    std::vector<std::string> lines;
    float width;
  };
  const float none = std::numeric_limits<float>::infinity();
  // Unwrapped, the first text is 11 letters and 2 spaces: 110 + 10 = 120. At 60, "one two" would
  // need 65, so each word gets a line and the widest is "three" with 50.
  const std::vector<Case> cases = {
      {"one two three", none, {"one two three"}, 120},
      {"one two three", 75, {"one two ", "three"}, 65},  // "one two" is 65 wide; the space hangs
      {"one two three", 65, {"one two ", "three"}, 65},  // exactly fits
      {"one two three", 60, {"one ", "two ", "three"}, 50},
      {"abcdefgh", 30, {"abc", "def", "gh"}, 30},  // no space: break where it must
      {"ab\n\ncd", none, {"ab", "", "cd"}, 20},
      {"", none, {""}, 0},
  };
  for (const auto& c : cases) {
    TextLayoutOptions options;
    options.maxWidth = c.maxWidth;
    // An empty text still makes one line. Its expected height of 20 is this size times the line
    // height of 2.
    options.emptySize = 10;
    const TextLayout layout = TextLayout::Build(Runs(c.text), metrics, options);
    EXPECT_EQ(LineTexts(layout), c.lines) << c.text << " at " << c.maxWidth;
    EXPECT_FLOAT_EQ(layout.size.x, c.width) << c.text << " at " << c.maxWidth;
    // Empty lines count in full: "ab", a blank line and "cd" make 60.
    EXPECT_FLOAT_EQ(layout.size.y, 20.0f * static_cast<float>(c.lines.size())) << c.text;
  }
}

TEST(TextLayoutTest, RunsAlignmentAndTheCaret) {
  const SquareMetrics metrics;
  // A bold run is wider; a size run makes its line taller and lower.
  TextLayoutOptions options;
  options.box = {200, 100};
  options.align = {0.5f, 1};  // lower centre
  const TextLayout layout = TextLayout::Build(Runs("ab <b>c</b>\n<size=20>d</size>e"), metrics, options);
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_FLOAT_EQ(layout.lines[0].width, 10 + 10 + 5 + 15);
  // The largest size on the line sets its height: 2 x 20 for the "d", although the "e" has size
  // 10.
  EXPECT_FLOAT_EQ(layout.lines[1].height, 40);
  EXPECT_FLOAT_EQ(layout.size.y, 20 + 40);
  EXPECT_FLOAT_EQ(layout.lines[0].x, (200 - 40) / 2.0f);
  // The two lines are 60 high together, so a block resting on the bottom of a 100-high box starts
  // at 40.
  EXPECT_FLOAT_EQ(layout.lines[0].top, 100 - 60);
  // The second line starts at 60, and its baseline lies 1.5 x 20 = 30 below that, at 90.
  EXPECT_FLOAT_EQ(layout.lines[1].baseline, 100 - 40 + 30);

  // The caret: before a character, after the last one, at the start of a wrapped line.
  TextLayoutOptions wrapped;
  // All of "abc def" needs 65, so it wraps after the space.
  wrapped.maxWidth = 45;
  const TextLayout field = TextLayout::Build(Runs("abc def"), metrics, wrapped);
  ASSERT_EQ(LineTexts(field), (std::vector<std::string>{"abc ", "def"}));
  struct Case {
    uint32_t index;
    float x, top;
  };
  // Index 3 stands before the hanging space and stays on the first line. Index 4 is the "d", so it
  // moves to the start of the second. Index 7 is the text's length, the place after the last
  // character.
  for (const Case& c : std::vector<Case>{{0, 0, 0}, {2, 20, 0}, {3, 30, 0}, {4, 0, 20}, {6, 20, 20}, {7, 30, 20}}) {
    const auto caret = field.CaretAt(c.index);
    EXPECT_FLOAT_EQ(caret.x, c.x) << c.index;
    EXPECT_FLOAT_EQ(caret.top, c.top) << c.index;
    EXPECT_FLOAT_EQ(caret.height, 20) << c.index;
  }
}

class LabelMeasureTest : public EngineTest {
 protected:
  LabelMeasureTest() {
    engine->device().screenWidth = 1280;
    engine->device().screenHeight = 720;
  }
};

TEST_F(LabelMeasureTest, LabelsMeasureWithTheEstimateOrTheLoadedFontAndFittersFollow) {
  // The badge fits both directions. The note fits its height only, so its width of 100 stays the
  // width it wraps at.
  ASSERT_TRUE(LoadUiScene(
      *engine,
      {CanvasNode("Canvas",
                  {Node("Badge", {Rect(0, 0, 10, 10), Comp("Label", R"({"text":"12","fontSize":20})"),
                                  Comp("ContentSizeFitter", R"({"horizontalFit":1,"verticalFit":1})")}),
                   Node("Note", {Rect(0, 100, 100, 10), Comp("Label", R"({"text":"one two three four","fontSize":20})"),
                                 Comp("ContentSizeFitter", R"({"verticalFit":1})")})})}));
  auto* badge = scene().Find("Canvas/Badge")->GetComponent<Label>();
  auto* note = scene().Find("Canvas/Note")->GetComponent<Label>();
  auto& ui = engine->RequireService<UiEventSystem>();

  // Without font files: the estimate, which knows wide from narrow letters.
  engine->RequireService<TextMetrics>().SetFolders({});
  ASSERT_FALSE(engine->RequireService<TextMetrics>().hasFont());
  // Both strings have three letters, so an estimate that only counted characters would fail here.
  badge->text = "WWW";
  const Vec2 wide = badge->PreferredSize();
  badge->text = "iii";
  EXPECT_LT(badge->PreferredSize().x, wide.x / 2);
  badge->text = "12";
  // The fitter sets the rectangle during layout, so layout has to run after a text change and
  // before the size is read.
  ui.UpdateLayout();
  const Vec2 estimated = badge->PreferredSize();
  EXPECT_GT(estimated.x, 0);
  EXPECT_EQ(badge->rectTransform()->size(), estimated) << "the fitter sizes the badge to its text";
  // This is the height of the unwrapped text. A fitted height of over one and a half times as much
  // means at least two lines.
  const float oneLine = note->PreferredSize().y;
  EXPECT_GT(note->rectTransform()->size().y, oneLine * 1.5f) << "wrapped at its own width";
  EXPECT_EQ(note->rectTransform()->size().x, 100) << "the width it wraps at stays";

  // A loaded font's measures take over at once.
  const SquareMetrics square;
  engine->RequireService<TextMetrics>().Install("Sans", &square);
  ui.UpdateLayout();
  // Two digits at size 20 are 2 x 20 wide, and one line is 2 x 20 high.
  EXPECT_EQ(badge->rectTransform()->size(), Vec2(40, 40));
  // "one two" would need 130 of the 100 units, while "three" fills exactly 100 and still fits.
  // That gives four lines of 40.
  EXPECT_EQ(note->rectTransform()->size().y, 4 * 40) << "each word on its own line at 20 per letter";
  engine->RequireService<TextMetrics>().Install("Sans", nullptr);
  ui.UpdateLayout();
  EXPECT_EQ(badge->rectTransform()->size(), estimated);
}

}  // namespace
