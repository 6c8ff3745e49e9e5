/*
 * Reads the ads JSON into a record, then corrects it field by field. Each correction leaves a note
 * with the reader, and Report is called once on either way out, after all notes are in.
 */
#include "src/tern_library/ads/StructAdsConfig.h"

#include <fmt/format.h>

#include "src/tern_library/ads/AdsDocumentReader.h"

namespace Tern_Library::NET {

namespace {

// Clamps a value in place: -2.5 becomes 0 with a note under `name`, while 0 and above pass without
// one.
void NotNegative(float& value, const std::string& name, AdsDocumentReader& reader) {
  if (value >= 0) return;
  reader.Note(fmt::format("{} {} is negative, taken as 0", name, value));
  value = 0;
}

}  // namespace

const InterstitialInfor* StructAdsConfig::RuleOf(std::string_view pos) const {
  for (const auto& rule : interstitial)
    if (rule.pos == pos) return &rule;
  // A found rule points into this config's own vector, so it is valid only while the config lives
  // and the list is unchanged.
  return nullptr;
}

StructAdsConfig StructAdsConfig::Parse(std::string_view json) {
  StructAdsConfig config;
  AdsDocumentReader reader("ads_config");
  if (!reader.Read(json, config)) {
    reader.Report("every ad format stays off");
    // Returns a fresh record, because the failed read may have filled part of `config`.
    return {};
  }
  NotNegative(config.minTimeInterstitialShow, "minTimeInterstitialShow", reader);
  NotNegative(config.decreaseInterTPI, "decreaseInterTPI", reader);
  for (size_t i = 0; i < config.interstitial.size(); ++i)
    NotNegative(config.interstitial[i].timeShow, fmt::format("interstitial[{}].timeShow", i), reader);
  // The enum can hold numbers that name no position, such as 7.
  if (config.banner.pos != BannerPosition::TopCenter && config.banner.pos != BannerPosition::BottomCenter) {
    reader.Note(fmt::format("banner.pos {} is unknown, taken as BottomCenter", static_cast<int>(config.banner.pos)));
    config.banner.pos = BannerPosition::BottomCenter;
  }
  BreakAdsFA& breakAd = config.breakAd;
  if (breakAd.isUse && breakAd.timeShow <= 0) {
    // A countdown of no time would ask for an interstitial every frame.
    reader.Note(fmt::format("breakAd.timeShow {} is not a time; break ads are off", breakAd.timeShow));
    breakAd.isUse = false;
  }
  // With timeShow 60, a warning at 90 becomes 60 and one at -5 becomes 0. A negative timeShow
  // counts as 0 for the upper bound.
  if (breakAd.notiBeforeBreakAd < 0 || breakAd.notiBeforeBreakAd > std::max(0, breakAd.timeShow)) {
    const int fixed = breakAd.notiBeforeBreakAd < 0 ? 0 : std::max(0, breakAd.timeShow);
    reader.Note(fmt::format("breakAd.notiBeforeBreakAd {} is outside 0..timeShow, taken as {}",
                            breakAd.notiBeforeBreakAd, fixed));
    breakAd.notiBeforeBreakAd = fixed;
  }
  reader.Report("");
  return config;
}

}  // namespace Tern_Library::NET
