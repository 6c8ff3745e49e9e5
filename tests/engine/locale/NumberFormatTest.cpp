// en-US number texts with .NET format strings, and composite "{0}" formatting.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/locale/CompositeFormat.h"
#include "engine/locale/NumberFormat.h"

using namespace engine;

namespace {

// Runs tables of values and format strings through the number and composite formatters and
// compares the texts. A Case holds its value as a FormatArg, so integers, floats, doubles,
// booleans and strings share one table. Both formatters also report whether the format could be
// used, and the tests check that report beside the text.
struct Case {
  FormatArg value;
  const char* format;
  const char* expected;
};

TEST(NumberFormatTest, FormatsAsDotNetDoesUnderEnUs) {
  // Rounding works on the decimal digits, not the binary value: 9.995 is stored slightly low but
  // rounds up to 10.00. Each comma before the point divides by 1000, so 1500000 gives 1.5.
  // Sections split by semicolons serve positive, negative and zero; 0.001 rounds to zero under
  // "0.0" and so takes the third.
  const std::vector<Case> cases = {
      // Two decimals, with the 15-digit step that hides binary noise.
      {12.5, "0.00", "12.50"},
      {0.1 + 0.2, "0.00", "0.30"},
      {9.995, "0.00", "10.00"},
      {2.675f, "0.00", "2.68"},
      {-0.001, "0.00", "0.00"},
      {5, "0.00", "5.00"},
      // Two-digit fields.
      {5, "00", "05"},
      {123, "00", "123"},
      {7.6f, "00", "08"},
      // Currency and grouping.
      {1234.5, "C2", "$1,234.50"},
      {-1234.5, "C2", "-$1,234.50"},
      {999.999f, "C2", "$1,000.00"},
      {0, "C", "$0.00"},
      {1234567, "N0", "1,234,567"},
      {1234.567, "N2", "1,234.57"},
      {std::numeric_limits<int64_t>::min(), "N0", "-9,223,372,036,854,775,808"},
      {3.14159, "F1", "3.1"},
      {-7, "D3", "-007"},
      // Custom patterns.
      {1234.5, "#,##0.00", "1,234.50"},
      {0.5, "#.##", ".5"},
      {0.256, "0%", "26%"},
      {1500000, "0,,.0", "1.5"},
      {-5, "0;(0)", "(5)"},
      {0.001, "0.0;(0.0);'zero'", "zero"},
      {42, "'#'0", "#42"},
      // General: the shortest text that reads back as the same value.
      {12.5, "", "12.5"},
      {12.5f, "", "12.5"},
      {0.1f, "", "0.1"},
      {0.1 + 0.2, "", "0.30000000000000004"},
      {100.0, "", "100"},
      {-60.0f, "", "-60"},
      {0.0001, "", "0.0001"},
      {0.00001, "", "1E-05"},
      {1e17, "", "1E+17"},
      {16777216.0f, "", "16777216"},
      {1e10f, "", "1E+10"},
      {3.4028235e38f, "", "3.4028235E+38"},
      {1234.5, "G3", "1.23E+03"},
      {std::nan(""), "0.00", "NaN"},
      {true, "00", "True"},
      {"text", "0.00", "text"},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of what is expected, so the check fails if the call never sets it.
    bool ok = false;
    EXPECT_EQ(c.value.ToString(c.format, &ok), c.expected) << "format \"" << c.format << "\"";
    EXPECT_TRUE(ok) << c.format;
  }
}

TEST(NumberFormatTest, UnusableFormatsFallBackToGeneralAndSaySo) {
  // D takes whole numbers only, so D2 fails on 12.5 although D3 works for -7 above. The last
  // format opens a quote and never closes it.
  for (const char* format : {"X2", "0.0E+0", "D2", "'open"}) {
    bool ok = true;
    EXPECT_EQ(NumberFormat::Format(12.5, format, &ok), "12.5") << format;
    EXPECT_FALSE(ok) << format;
  }
}

TEST(NumberFormatTest, HelpersMatchTheirFormats) {
  EXPECT_EQ(NumberFormat::TwoDecimals(12.5f), "12.50");
  EXPECT_EQ(NumberFormat::Currency(1234.5f), "$1,234.50");
  // The second argument is the number of decimals.
  EXPECT_EQ(NumberFormat::Grouped(1234567, 0), "1,234,567");
  EXPECT_EQ(NumberFormat::TwoDigits(5), "05");
  EXPECT_EQ(NumberFormat::General(0.1f), "0.1");
}

TEST(CompositeFormatTest, FillsItemsAndKeepsWhatItCannotFill) {
  struct Row {
    const char* pattern;
    std::vector<FormatArg> args;
    const char* expected;
    bool fault;
  };
  // Doubled braces stand for one literal brace. A width pads on the left, a negative one on the
  // right: 42 in five places is "   42" or "42   ". An item without an argument stays as written
  // while the others are still filled, and the fault is reported.
  const std::vector<Row> rows = {
      {"{0} and {1}", {"a", 2}, "a and 2", false},
      {"{0:00}:{1:00}", {5, 7}, "05:07", false},
      {"${0}", {12.5f}, "$12.5", false},
      {"{0:C2} / {0:0.00}", {0.1 + 0.2}, "$0.30 / 0.30", false},
      {"{{0}} {0}", {1}, "{0} 1", false},
      {"[{0,5}|{0,-5}]", {42}, "[   42|42   ]", false},
      {"{1} of {0}", {"x"}, "{1} of x", true},
      {"{0", {1}, "{0", true},
      {"a } b", {}, "a } b", true},
      {"{x}", {1}, "{x}", true},
  };
  for (const auto& r : rows) {
    // Fresh for each row, so an error from one pattern cannot count for the next.
    std::string error;
    EXPECT_EQ(CompositeFormat::Apply(r.pattern, r.args, &error), r.expected) << r.pattern;
    EXPECT_EQ(!error.empty(), r.fault) << r.pattern << ": " << error;
  }
}

}  // namespace
