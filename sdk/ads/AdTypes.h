#pragma once
// Words shared by the sandbox ad SDKs: ad formats, load and display errors, ad positions.
#include <string>
#include <string_view>

namespace sdk {

enum class AdFormat { Interstitial, Rewarded, AppOpen, Banner, Native };

/// The format's text as the SDKs report it with revenue: "INTER", "REWARDED", "APPOPEN",
/// "BANNER", "NATIVE".
std::string_view AdFormatText(AdFormat format);

/// Why a load or a show failed: a numeric code and a readable message.
struct AdError {
  int code = 0;
  std::string message;
  std::string ToString() const { return std::to_string(code) + " " + message; }
};

enum class AdPosition { Top, Bottom };

/// Codes the sandboxes answer with, shaped like the real services' codes.
namespace ErrorCode {
inline constexpr int kMaxNoFill = 204;
inline constexpr int kMaxNotInitialised = -5601;
inline constexpr int kMaxInvalidUnit = -5603;
inline constexpr int kMaxNotReady = -24;
inline constexpr int kMaxDisplayFailed = -23;
inline constexpr int kAdmobInternal = 0;
inline constexpr int kAdmobInvalidRequest = 1;
inline constexpr int kAdmobNoFill = 3;
inline constexpr int kAdmobAlreadyUsed = 19;
}  // namespace ErrorCode

}  // namespace sdk
