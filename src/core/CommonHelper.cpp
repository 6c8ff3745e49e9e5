/*
 * Stateless helpers for showing numbers, converting colours and handling scene nodes. Two rounding
 * rules live side by side: ConvertMoney rounds halves away from zero on decimal digits, while
 * RoundToNearest and ColorToHex send them to the even neighbour through RoundHalfEven. The popup
 * and move helpers start tweens and return the handle.
 */
#include "src/core/CommonHelper.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/scene/Component.h"
#include "engine/scene/SceneNode.h"
#include "engine/tween/NodeTweens.h"

namespace Game::Scripts {

namespace {

// Nearest integer, halves to the even neighbour, without depending on the rounding mode.
template <class F>
F RoundHalfEven(F x) {
  const F down = std::floor(x);
  const F diff = x - down;
  if (diff > F(0.5)) return down + 1;
  if (diff < F(0.5)) return down;
  // An exact half: 2.5 has the even floor 2 and stays there, 3.5 has the odd floor 3 and goes up
  // to 4.
  return std::fmod(down, F(2)) == 0 ? down : down + 1;
}

float Clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}

}  // namespace

// Rounds on the printed digits instead of multiplying by 100, so the result follows the decimal
// the float shows. 12.345 prints as 1.234500e+01: the digits are 1234500, four are kept as 1234,
// the next is 5, and the text is $12.35.
std::string CommonHelper::ConvertMoney(float money) {
  if (std::isnan(money)) return "$NaN";
  if (std::isinf(money)) return money > 0 ? "$Infinity" : "$-Infinity";
  // Seven significant digits, the float's precision: "d.dddddde+XX".
  char buf[32];
  const auto result = std::to_chars(buf, buf + sizeof buf, money, std::chars_format::scientific, 6);
  std::string_view sci(buf, static_cast<size_t>(result.ptr - buf));
  const bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  // Skips index 1, the decimal point, to leave seven plain digits.
  const std::string digits = std::string(1, sci[0]) + std::string(sci.substr(2, 6));
  int exponent = 0;
  std::string_view exp = sci.substr(sci.find('e') + 1);
  // from_chars does not accept a leading plus sign.
  if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
  std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
  // The digits down to hundredths (digit i stands for 10^(exponent - i)), then the next one.
  const int kept = exponent + 3;
  std::string cents;
  // Places beyond the seventh digit are filled with zeros, so 123456789 shows as $123456800.00.
  // For amounts under a cent kept is 0 or less and cents stays empty.
  for (int i = 0; i < kept; ++i) cents += i < 7 ? digits[static_cast<size_t>(i)] : '0';
  const char next = kept >= 0 && kept < 7 ? digits[static_cast<size_t>(kept)] : '0';
  if (next >= '5') {
    // Half away from zero.
    int i = static_cast<int>(cents.size()) - 1;
    while (i >= 0 && cents[static_cast<size_t>(i)] == '9') cents[static_cast<size_t>(i--)] = '0';
    // The carry ran off the front, or there were no digits at all: 9.995 turns 999 into 000 and
    // then 1000, giving $10.00, and 0.005 gives $0.01.
    if (i < 0)
      cents.insert(cents.begin(), '1');
    else
      ++cents[static_cast<size_t>(i)];
  }
  while (cents.size() < 3) cents.insert(cents.begin(), '0');
  // Drops the minus sign when the amount rounds to nothing, so -0.001 shows as $0.00.
  const bool zero = cents.find_first_not_of('0') == std::string::npos;
  return std::string("$") + (negative && !zero ? "-" : "") + cents.substr(0, cents.size() - 2) + "." +
         cents.substr(cents.size() - 2);
}

// Negative decimalPlaces round to tens, hundreds and so on, as the scale is inverted: -1 takes
// 1234 to about 1230.
float CommonHelper::RoundToNearest(float number, int decimalPlaces) {
  // Powers of ten up to 10^10 are exact floats; built by multiplication so no library pow rounds.
  float scale = 1;
  // Stops at 10^38, the largest power of ten a float can hold.
  for (int i = 0; i < std::abs(decimalPlaces) && i < 38; ++i) scale *= 10;
  if (decimalPlaces < 0) scale = 1 / scale;
  // The product stays a float: the halves players meet (12.345 -> 1234.5) are float halves.
  const float scaled = number * scale;
  // The half in 1234.5 goes to the even 1234, so 12.345 comes back as 12.34 where ConvertMoney
  // prints $12.35.
  const float result = RoundHalfEven(scaled) / scale;
  // When scaling overflows, the number is returned as it came.
  return std::isfinite(result) ? result : number;
}

std::string CommonHelper::FormatMinutesSeconds(float currentTime) {
  // The negated test also catches NaN, along with zero and negative times.
  if (!(currentTime > 0)) return "00:00";
  // The cap keeps an infinite or huge time within range of the integer conversions below.
  const double t = std::min<double>(currentTime, 60.0 * std::numeric_limits<int>::max());
  const auto minutes = static_cast<int64_t>(std::floor(t / 60));
  // Fractions are cut, not rounded, and minutes are not split into hours: 125.9 gives 02:05 and
  // 3600 gives 60:00.
  const auto seconds = static_cast<int64_t>(std::floor(std::fmod(t, 60.0)));
  char text[48];
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(minutes), static_cast<long long>(seconds));
  return text;
}

// Runs from red through yellow to green: 0 is (1, 0), 0.5 is (1, 1), 0.75 is (0.5, 1) and 1 is (0,
// 1). Values outside 0 to 1 are clamped to the end colours.
engine::Colour CommonHelper::ColorByValue(float value) {
  const float red = value <= 0.5f ? 1.0f : (1 - value) * 2;
  const float green = value > 0.5f ? 1.0f : 1 - (0.5f - value) * 2;
  return {Clamp01(red), Clamp01(green), 0, 1};
}

// Accepts a colour name in either case, or # with 3, 4, 6 or 8 hex digits. Anything else gives
// black.
engine::Colour CommonHelper::HexToColor(std::string_view hex) {
  static constexpr std::array<std::pair<std::string_view, uint32_t>, 22> kNames = {{
      {"red", 0xFF0000FF},       {"cyan", 0x00FFFFFF},    {"blue", 0x0000FFFF},   {"darkblue", 0x0000A0FF},
      {"lightblue", 0xADD8E6FF}, {"purple", 0x800080FF},  {"yellow", 0xFFFF00FF}, {"lime", 0x00FF00FF},
      {"fuchsia", 0xFF00FFFF},   {"white", 0xFFFFFFFF},   {"silver", 0xC0C0C0FF}, {"grey", 0x808080FF},
      {"black", 0x000000FF},     {"orange", 0xFFA500FF},  {"brown", 0xA52A2AFF},  {"maroon", 0x800000FF},
      {"green", 0x008000FF},     {"olive", 0x808000FF},   {"navy", 0x000080FF},   {"teal", 0x008080FF},
      {"aqua", 0x00FFFFFF},      {"magenta", 0xFF00FFFF},
  }};
  auto fromRgba = [](uint32_t v) {
    return engine::Colour(((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
                          (v & 0xff) / 255.0f);
  };
  if (hex.empty()) return engine::Colour::Black();
  if (hex[0] != '#') {
    std::string lower(hex);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [name, value] : kNames)
      if (name == lower) return fromRgba(value);
    return engine::Colour::Black();
  }
  std::string_view digits = hex.substr(1);
  uint32_t value = 0;
  for (char c : digits) {
    const int d = c >= '0' && c <= '9'
                      ? c - '0'
                      : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : (c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1));
    if (d < 0) return engine::Colour::Black();
    // More than eight digits push the first ones out of the 32 bits, which does no harm because
    // the length switch below rejects them.
    value = (value << 4) | static_cast<uint32_t>(d);
  }
  // Short forms repeat each digit: #RGB, #RGBA.
  auto expand = [](uint32_t v, int n) {
    uint32_t out = 0;
    // Goes from the highest digit down to keep the channel order: F80 grows through FF and FF88 to
    // FF8800.
    for (int i = n - 1; i >= 0; --i) {
      const uint32_t d = (v >> (4 * i)) & 0xf;
      out = (out << 8) | (d << 4) | d;
    }
    return out;
  };
  switch (digits.size()) {
    case 3:
      return fromRgba((expand(value, 3) << 8) | 0xff);
    case 4:
      return fromRgba(expand(value, 4));
    case 6:
      // Without an alpha digit the colour is made opaque: the shift frees the low byte for 0xff.
      return fromRgba((value << 8) | 0xff);
    case 8:
      return fromRgba(value);
    default:
      return engine::Colour::Black();
  }
}

std::string CommonHelper::ColorToHex(const engine::Colour& color) {
  // Clamping first keeps each channel within two hex digits; 0.5 becomes 127.5 and rounds to the
  // even 128, written 80.
  auto byte = [](float c) { return static_cast<unsigned>(RoundHalfEven(Clamp01(c) * 255.0f)); };
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b), byte(color.a));
  return text;
}

engine::TweenHandle CommonHelper::ShowPopup(engine::SceneNode& obj) {
  // Set at once, so the popup is at half size before the tween starts; OutBack then overshoots
  // full size a little before settling.
  obj.SetLocalScale(engine::Vec3(0.5f));
  return engine::TweenScale(obj, engine::Vec3(1.0f), 0.3f).SetEase(engine::Ease::OutBack).SetUpdate(true);
}

void CommonHelper::ActiveObject(engine::SceneNode* obj, bool status) {
  if (obj) obj->SetActive(status);
}

// Switches the whole node that carries the component, not the component alone.
void CommonHelper::ActiveObject(engine::Component* obj, bool status) {
  if (obj) obj->node().SetActive(status);
}

void CommonHelper::SetLocalPosZero(engine::SceneNode& trans) {
  trans.SetLocalPosition(engine::Vec3(0));
}

engine::TweenHandle CommonHelper::MoveLocalToZero(engine::SceneNode& obj, float duration) {
  return engine::TweenMove(obj, engine::Vec3(0), duration, true);
}

}  // namespace Game::Scripts
