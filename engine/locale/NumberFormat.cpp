/*
 * Writes integers and floating values as en-US text by reducing them to a Decimal, a digit string
 * with a scale, and rounding and laying out those digits instead of the binary value. The public
 * overloads wrap the value in a Number for FormatValue, which deals with NaN and infinity and then
 * picks a standard letter format or the custom path. Standard formats end in Fixed, General or the
 * D branch; a custom format is split into sections, measured by Analyse, rounded by Prepare and
 * written by Emit. A format that neither path accepts falls back to General and clears `ok`.
 */
#include "engine/locale/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {

namespace {

// Significant digits a fixed-decimal format starts from, as .NET's custom formats take them.
constexpr int kDoubleDigits = 15;
constexpr int kFloatDigits = 7;
// Digits the shortest general format writes before switching to an exponent.
constexpr int kDoubleRoundTripDigits = 17;
constexpr int kFloatRoundTripDigits = 9;

/// A decimal number: 0.d1d2d3... x 10^scale. No leading or trailing zeros; zero has no digits.
struct Decimal {
  bool negative = false;
  std::string digits;
  // Where the point sits relative to the first digit: 12.5 is "125" with scale 2, 0.05 is "5" with
  // scale -1, 1200 is "12" with scale 4.
  int scale = 0;
  bool zero() const { return digits.empty(); }
};

// Restores the Decimal invariant after digits were read or rounded. Removing a leading zero moves
// the point, so the scale drops with it; a trailing zero goes without a change of scale. With no
// digits left the scale becomes 0, so zero has a single form.
void Trim(Decimal& d) {
  size_t lead = 0;
  while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
  d.digits.erase(0, lead);
  d.scale -= static_cast<int>(lead);
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.scale = 0;
}

/// Reads "d.ddde+XX" as printf and to_chars write it.
Decimal FromScientific(std::string_view text, bool negative) {
  Decimal d;
  d.negative = negative;
  const size_t e = text.find_first_of("eE");
  for (char c : text.substr(0, e))
    if (c >= '0' && c <= '9') d.digits.push_back(c);
  int exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view rest = text.substr(e + 1);
    // from_chars accepts a minus sign but no plus, so "+01" would fail to parse and leave the
    // exponent at 0.
    if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
    std::from_chars(rest.data(), rest.data() + rest.size(), exponent);
  }
  // The text has one digit before the point and a Decimal has none, hence the 1: "1.25e+01"
  // becomes "125" with scale 2.
  d.scale = exponent + 1;
  Trim(d);
  return d;
}

// Rounding through printf drops binary noise: 0.1 + 0.2 at 15 digits prints as
// 3.00000000000000e-01 and is trimmed to "3" with scale 0. Zero returns early without a sign, so
// -0.0 counts as plain zero.
Decimal FromDouble(double v, int significant) {
  if (v == 0) return {};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(v));
  return FromScientific(buf, v < 0);
}

// Without a precision, to_chars writes the fewest digits that read back as the same F, so the type
// matters: 0.1f gives 0.1 as a float but 0.10000000149011612 once widened to double.
template <class F>
Decimal Shortest(F v) {
  if (v == 0) return {};
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  return FromScientific(std::string_view(buf, static_cast<size_t>(r.ptr - buf)), v < 0);
}

Decimal FromInteger(uint64_t magnitude, bool negative) {
  Decimal d;
  d.negative = negative;
  d.digits = std::to_string(magnitude);
  // Taken from the full length before Trim removes trailing zeros; afterwards the magnitude would
  // be lost.
  d.scale = static_cast<int>(d.digits.size());
  Trim(d);
  return d;
}

/// Keeps `count` leading digits, rounding half away from zero.
void KeepDigits(Decimal& d, int count) {
  if (count >= static_cast<int>(d.digits.size())) return;
  // The first digit lies beyond the place that decides the rounding, so the value becomes zero:
  // 0.004 with one decimal has scale -2 and a count of -1.
  if (count < 0) {
    d.digits.clear();
    Trim(d);
    return;
  }
  // Only the first dropped digit decides, so a count of 0 is valid: 0.005 with two decimals is
  // "5", scale -2, and rounds up to "1", scale -1, which is 0.01.
  const bool up = d.digits[static_cast<size_t>(count)] >= '5';
  d.digits.resize(static_cast<size_t>(count));
  if (up) {
    int i = count - 1;
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++d.digits[static_cast<size_t>(i)];
    } else {
      // The kept digits were all nines, or none were kept, so the carry becomes a new leading 1:
      // 9.99 with one decimal turns "99" into "00", then "100" with scale 2, which is 10.
      d.digits.insert(d.digits.begin(), '1');
      ++d.scale;
    }
  }
  Trim(d);
}

// The scale counts the digits before the point, so adding `decimals` gives how many survive:
// 12.345 has scale 2 and keeps four digits for two decimals.
void RoundToDecimals(Decimal& d, int decimals) {
  KeepDigits(d, d.scale + decimals);
}

// Pads with zeros up to the point, since trailing ones were trimmed. A value below 1 gives an
// empty string, not "0", so that "#" can leave it out while Fixed and the D format put the zero
// back.
std::string IntegerDigits(const Decimal& d) {
  if (d.scale <= 0) return {};
  std::string out = d.digits.substr(0, std::min(d.digits.size(), static_cast<size_t>(d.scale)));
  out.append(static_cast<size_t>(d.scale) - out.size(), '0');
  return out;
}

/// The first `count` digits after the decimal point.
std::string FractionDigits(const Decimal& d, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    // Negative for the zeros between the point and the first digit: 0.05 has scale -1, so its
    // first two places give '0' and '5'.
    const int index = d.scale + i;
    out.push_back(index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(index)] : '0');
  }
  return out;
}

std::string Group(const std::string& digits) {
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    out.push_back(digits[i]);
    const size_t fromRight = n - 1 - i;
    if (fromRight > 0 && fromRight % 3 == 0) out.push_back(',');
  }
  return out;
}

/// What is being formatted: its digits (exact for integers, limited for floating types).
struct Number {
  enum class Kind { Integer, Double, Float } kind;
  double real = 0;  // floating values
  Decimal exact;    // integer values

  Decimal Digits(int significantForDouble, int significantForFloat) const {
    switch (kind) {
      case Kind::Integer:
        return exact;
      case Kind::Double:
        return FromDouble(real, significantForDouble);
      case Kind::Float:
        return FromDouble(real, significantForFloat);
    }
    return {};
  }
  Decimal FixedDigits() const { return Digits(kDoubleDigits, kFloatDigits); }
  Decimal ShortestDigits() const {
    switch (kind) {
      case Kind::Integer:
        return exact;
      case Kind::Double:
        return Shortest(real);
      case Kind::Float:
        // `real` was widened from a float, so narrowing restores it exactly and makes to_chars
        // search for the shortest float text.
        return Shortest(static_cast<float>(real));
    }
    return {};
  }
};

std::string Fixed(Decimal d, int decimals, bool grouped, std::string_view symbol) {
  RoundToDecimals(d, decimals);
  std::string integer = IntegerDigits(d);
  if (integer.empty()) integer = "0";
  std::string out;
  // Tested after rounding, so -0.001 with two decimals is "0.00". The sign goes before the symbol,
  // as in "-$1,234.50".
  if (d.negative && !d.zero()) out.push_back('-');
  out += symbol;
  out += grouped ? Group(integer) : integer;
  if (decimals > 0) {
    out.push_back('.');
    out += FractionDigits(d, decimals);
  }
  return out;
}

/// .NET's general layout: plain digits unless the decimal point falls more than `maxDigits`
/// places left of the digits' end or more than three zeros after it.
std::string GeneralLayout(const Decimal& d, int maxDigits, char exponentChar) {
  if (d.zero()) return "0";
  std::string out;
  if (d.negative) out.push_back('-');
  const int n = static_cast<int>(d.digits.size());
  // With the 17 that General passes for a double, 1e16 has scale 17 and is written out while 1e17
  // becomes "1E+17". At the small end 0.0001 has scale -3 and stays plain; 0.00001 has -4 and
  // becomes "1E-05".
  if (d.scale > maxDigits || d.scale < -3) {
    out.push_back(d.digits[0]);
    if (n > 1) {
      out.push_back('.');
      out.append(d.digits, 1);
    }
    const int exponent = d.scale - 1;
    out.push_back(exponentChar);
    out.push_back(exponent < 0 ? '-' : '+');
    const std::string e = std::to_string(std::abs(exponent));
    if (e.size() < 2) out.push_back('0');
    out += e;
  } else if (d.scale <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-d.scale), '0');
    out += d.digits;
  } else {
    out += IntegerDigits(d);
    if (n > d.scale) {
      out.push_back('.');
      out.append(d.digits, static_cast<size_t>(d.scale));
    }
  }
  return out;
}

std::string General(const Number& number, int precision, char exponentChar) {
  if (number.kind == Number::Kind::Integer && precision <= 0) {
    const Decimal& d = number.exact;
    if (d.zero()) return "0";
    return (d.negative ? "-" : "") + IntegerDigits(d);
  }
  if (precision <= 0) {
    const Decimal d = number.ShortestDigits();
    const int roundTrip = number.kind == Number::Kind::Float ? kFloatRoundTripDigits : kDoubleRoundTripDigits;
    return GeneralLayout(d, std::max(static_cast<int>(d.digits.size()), roundTrip), exponentChar);
  }
  Decimal d = number.Digits(precision, precision);
  // FromDouble has already rounded floating values, so this cut matters for integers: 12345 with
  // "G3" becomes "123" with scale 5, and as 5 exceeds 3 the layout is "1.23E+04".
  KeepDigits(d, precision);
  return GeneralLayout(d, precision, exponentChar);
}

// ---- custom formats ----------------------------------------------------------------------

/// Splits a custom format into its ';' sections; false on an unterminated quote or escape.
bool SplitSections(std::string_view format, std::vector<std::string_view>& sections) {
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\\') {
      if (++i >= format.size()) return false;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      sections.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  if (quote) return false;
  sections.push_back(format.substr(start));
  return true;
}

struct SectionShape {
  int intPlaceholders = 0;
  // Integer digits that must appear, counted from the leftmost '0': "#0" gives 1, "0#" gives 2.
  int minInt = 0;
  int fracPlaceholders = 0;
  int minFrac = 0;
  bool grouping = false;
  // Commas after the last integer placeholder, each dividing by 1000: 1234567 with "0,," is "1".
  int thousandsDivisions = 0;
  int percent = 0;
  bool exponent = false;
};

// Gathers what Emit must know before it can write the first digit. Both walk the section by the
// same quote and escape rules; a placeholder counted here but skipped there would shift the
// digits.
SectionShape Analyse(std::string_view s) {
  SectionShape shape;
  bool point = false;
  int firstZero = -1;
  int pendingCommas = 0;
  char quote = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    switch (c) {
      case '\\':
        ++i;
        break;
      case '\'':
      case '"':
        quote = c;
        break;
      case '0':
      case '#':
        if (!point) {
          // A comma means grouping only between two integer placeholders; commas before the first
          // one are dropped.
          if (pendingCommas > 0 && shape.intPlaceholders > 0) shape.grouping = true;
          pendingCommas = 0;
          if (c == '0' && firstZero < 0) firstZero = shape.intPlaceholders;
          ++shape.intPlaceholders;
        } else {
          ++shape.fracPlaceholders;
          if (c == '0') shape.minFrac = shape.fracPlaceholders;
        }
        break;
      case '.':
        if (!point) {
          point = true;
          if (shape.intPlaceholders > 0) shape.thousandsDivisions += pendingCommas;
          pendingCommas = 0;
        }
        break;
      case ',':
        if (!point) ++pendingCommas;
        break;
      case '%':
        ++shape.percent;
        break;
      case 'E':
      case 'e':
        // An E followed by anything else is literal text, as in "0 Eggs".
        if (i + 1 < s.size() && (s[i + 1] == '0' || s[i + 1] == '+' || s[i + 1] == '-')) shape.exponent = true;
        break;
      default:
        break;
    }
  }
  if (!point && shape.intPlaceholders > 0) shape.thousandsDivisions += pendingCommas;
  shape.minInt = firstZero < 0 ? 0 : shape.intPlaceholders - firstZero;
  return shape;
}

Decimal Prepare(const Number& number, const SectionShape& shape) {
  Decimal d = number.FixedDigits();
  // Percent signs and scaling commas move the point, and must do so before rounding: 0.125 with
  // "0%" goes to scale 2, is then 12.5 and rounds to 13. Zero is skipped because its scale has to
  // stay 0.
  if (!d.zero()) d.scale += 2 * shape.percent - 3 * shape.thousandsDivisions;
  RoundToDecimals(d, shape.fracPlaceholders);
  return d;
}

// Writes the section from left to right, with the number's digits aligned to the rightmost integer
// placeholder, so literals may stand between them: 1234 with "00-00" gives "12-34".
std::string Emit(std::string_view s, const SectionShape& shape, const Decimal& d, bool withSign) {
  std::string integer = IntegerDigits(d);
  if (static_cast<int>(integer.size()) < shape.minInt)
    integer.insert(0, static_cast<size_t>(shape.minInt) - integer.size(), '0');
  std::string fraction = FractionDigits(d, shape.fracPlaceholders);
  while (static_cast<int>(fraction.size()) > shape.minFrac && fraction.back() == '0') fraction.pop_back();

  const int n = static_cast<int>(integer.size());
  std::string out;
  if (withSign && d.negative && !d.zero()) out.push_back('-');
  auto digit = [&](int index) {
    out.push_back(integer[static_cast<size_t>(index)]);
    const int fromRight = n - 1 - index;
    if (shape.grouping && fromRight > 0 && fromRight % 3 == 0) out.push_back(',');
  };
  int intSeen = 0;
  int fracSeen = 0;
  bool point = false;
  char quote = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (quote) {
      if (c == quote)
        quote = 0;
      else
        out.push_back(c);
      continue;
    }
    switch (c) {
      case '\\':
        if (++i < s.size()) out.push_back(s[i]);
        break;
      case '\'':
      case '"':
        quote = c;
        break;
      case '0':
      case '#':
        if (!point) {
          // Digits beyond the placeholders all go where the first placeholder stands.
          if (intSeen == 0)
            for (int k = 0; k < n - shape.intPlaceholders; ++k) digit(k);
          // Negative while the number has fewer digits than there are placeholders: 5 with "#,##0"
          // starts at 1 - 4 = -3, so only the last placeholder writes. With 1234567 the loop above
          // writes three digits and this starts at 3.
          const int index = n - shape.intPlaceholders + intSeen;
          if (index >= 0) digit(index);
          ++intSeen;
        } else {
          if (fracSeen < static_cast<int>(fraction.size())) out.push_back(fraction[static_cast<size_t>(fracSeen)]);
          ++fracSeen;
        }
        break;
      case '.':
        if (point) {
          out.push_back(c);
          break;
        }
        point = true;
        // Without a placeholder left of the point the integer digits would be lost, so they are
        // written here: 12.5 with ".00" gives "12.50".
        if (shape.intPlaceholders == 0)
          for (int k = 0; k < n; ++k) digit(k);
        // The point goes when no fraction is left: 5 with "0.##" is "5".
        if (!fraction.empty()) out.push_back('.');
        break;
      case ',':
        break;
      default:
        out.push_back(c);
        break;
    }
  }
  return out;
}

bool Custom(const Number& number, std::string_view format, std::string& out) {
  std::vector<std::string_view> sections;
  if (!SplitSections(format, sections) || sections.size() > 3) return false;
  for (auto s : sections)
    if (Analyse(s).exponent) return false;  // scientific custom formats are not supported

  const bool negative = number.kind == Number::Kind::Integer ? number.exact.negative : number.real < 0;
  const bool isZero = number.kind == Number::Kind::Integer ? number.exact.zero() : number.real == 0;
  // An empty section counts as absent, so the first one serves instead.
  size_t index = 0;
  if (isZero && sections.size() == 3 && !sections[2].empty())
    index = 2;
  else if (negative && !isZero && sections.size() >= 2 && !sections[1].empty())
    index = 1;
  SectionShape shape = Analyse(sections[index]);
  Decimal d = Prepare(number, shape);
  // A value that rounds to zero takes the zero section when there is one.
  if (index != 2 && d.zero() && sections.size() == 3 && !sections[2].empty()) {
    // For example, -0.2 with "0;(0);'none'" starts in the second section, rounds to zero and ends
    // as "none". Shape and digits are worked out again because the sections may differ in
    // decimals.
    index = 2;
    shape = Analyse(sections[2]);
    d = Prepare(number, shape);
  }
  // Only the first section gets an automatic minus; the second supplies its own marks, so -5 with
  // "0;(0)" is "(5)".
  out = Emit(sections[index], shape, d, index == 0);
  return true;
}

// ---- entry -------------------------------------------------------------------------------

std::string FormatValue(const Number& number, std::string_view format, bool* ok) {
  if (ok) *ok = true;
  // Handled before the format is looked at, since these values have no digits to lay out; `ok`
  // stays true whatever the format says.
  if (number.kind != Number::Kind::Integer) {
    if (std::isnan(number.real)) return "NaN";
    if (std::isinf(number.real)) return number.real < 0 ? "-\u221E" : "\u221E";
  }
  if (format.empty()) return General(number, 0, 'E');

  const char letter = format[0];
  const std::string_view rest = format.substr(1);
  // A letter with at most two digits counts as a standard format even when the letter is unknown,
  // so "x0" does not reach Custom and reports false.
  const bool standard = ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) && rest.size() <= 2 &&
                        std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (standard) {
    // -1 keeps a missing precision apart from an explicit 0: "N" gets two decimals, "N0" none.
    const int precision = rest.empty() ? -1 : std::atoi(std::string(rest).c_str());
    switch (letter) {
      case 'C':
      case 'c':
        return Fixed(number.FixedDigits(), precision < 0 ? 2 : precision, true, "$");
      case 'N':
      case 'n':
        return Fixed(number.FixedDigits(), precision < 0 ? 2 : precision, true, "");
      case 'F':
      case 'f':
        return Fixed(number.FixedDigits(), precision < 0 ? 2 : precision, false, "");
      case 'G':
      case 'g':
      case 'R':
      case 'r':
        return General(number, letter == 'R' || letter == 'r' ? 0 : precision, letter == 'g' ? 'e' : 'E');
      case 'D':
      case 'd':
        // A floating value leaves the switch and takes the fallback with `ok` false. The precision
        // is a minimum digit count without the sign: -5 with "D3" is "-005".
        if (number.kind == Number::Kind::Integer) {
          std::string digits = IntegerDigits(number.exact);
          if (static_cast<int>(digits.size()) < precision)
            digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
          if (digits.empty()) digits = "0";
          return (number.exact.negative ? "-" : "") + digits;
        }
        break;
      default:
        break;
    }
    if (ok) *ok = false;
    return General(number, 0, 'E');
  }
  std::string out;
  if (Custom(number, format, out)) return out;
  if (ok) *ok = false;
  return General(number, 0, 'E');
}

}  // namespace

std::string NumberFormat::Format(double value, std::string_view format, bool* ok) {
  return FormatValue(Number{Number::Kind::Double, value, {}}, format, ok);
}

std::string NumberFormat::Format(float value, std::string_view format, bool* ok) {
  return FormatValue(Number{Number::Kind::Float, static_cast<double>(value), {}}, format, ok);
}

std::string NumberFormat::Format(int64_t value, std::string_view format, bool* ok) {
  // Negating the lowest int64_t directly would overflow. Adding 1 first keeps the negation in
  // range, and the 1 is put back in unsigned arithmetic: -2^63 gives 2^63 - 1, then 2^63.
  const uint64_t magnitude = value < 0 ? static_cast<uint64_t>(-(value + 1)) + 1 : static_cast<uint64_t>(value);
  return FormatValue(Number{Number::Kind::Integer, 0, FromInteger(magnitude, value < 0)}, format, ok);
}

std::string NumberFormat::Format(uint64_t value, std::string_view format, bool* ok) {
  return FormatValue(Number{Number::Kind::Integer, 0, FromInteger(value, false)}, format, ok);
}

}  // namespace engine
