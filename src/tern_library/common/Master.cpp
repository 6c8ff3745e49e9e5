#include "src/tern_library/common/Master.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tern_Library::Common {

namespace {
std::function<bool()>& PointerHeldQuery() {
  static std::function<bool()> query;
  return query;
}

int64_t WholeSeconds(double second) {
  if (!(second > 0)) return 0;  // negative and NaN alike
  return static_cast<int64_t>(std::floor(std::min(second, 9.0e15)));
}
}  // namespace

std::string Master::ConvertSecond(double second) {
  const int64_t s = WholeSeconds(second);
  if (s < 60) return fmt::format("{:02}", s);
  if (s < 3600) return fmt::format("{:02}:{:02}", s / 60, s % 60);
  if (s <= 86399) return fmt::format("{:02}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
  const int64_t rest = s % 86400;
  return fmt::format("{}d {:02}:{:02}:{:02}", s / 86400, rest / 3600, rest / 60 % 60, rest % 60);
}

std::string Master::ConvertSecond2(double second) {
  const int64_t s = WholeSeconds(second);
  return fmt::format("{:02}:{:02}", s / 60 % 60, s % 60);
}

std::string Master::ConvertSecondWithPara(double second) {
  const int64_t s = WholeSeconds(second);
  if (s < 60) return fmt::format("{}s", s);
  if (s < 3600) return fmt::format("{:02}m {:02}s", s / 60, s % 60);
  if (s > 86399) return "> 2 days";
  return fmt::format("{:02}h {:02}m {:02}s", s / 3600, s / 60 % 60, s % 60);
}

std::string Master::ConvertMinute(int minute) {
  const int m = minute > 0 ? minute : 0;
  if (m < 60) return fmt::format("{}m", m);
  if (m < 1440) {
    std::string text = fmt::format("{}h", m / 60);
    if (m % 60 != 0) text += fmt::format(" {}m", m % 60);
    return text;
  }
  std::string text = fmt::format("{}d", m / 1440);
  if (m / 60 % 24 != 0) text += fmt::format(" {}h", m / 60 % 24);
  if (m % 60 != 0) text += fmt::format(" {}m", m % 60);
  return text;
}

engine::SceneNode* Master::GetChildByName(engine::SceneNode* parent, std::string_view childName) {
  return parent ? parent->FindInHierarchy(childName) : nullptr;
}

bool Master::IsAndroid() {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return false;
  return e->device().platform == "Android" || !e->device().isMobile;
}

bool Master::IsPortrait() {
  engine::Engine* e = engine::Engine::Current();
  return e && e->device().isPortrait();
}

bool Master::HasTouchScreen() {
  const auto& query = PointerHeldQuery();
  return query && query();
}

void Master::SetPrimaryPointerHeldQuery(std::function<bool()> query) { PointerHeldQuery() = std::move(query); }

std::string Master::ColorRichText(const std::string& st, const std::string& hexaColor) {
  return "<color=#" + hexaColor + ">" + st + "</color>";
}

}  // namespace Tern_Library::Common
