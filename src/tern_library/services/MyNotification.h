#pragma once
// The wrapper over the platform's local notifications: one channel, scheduling, cancelling.
#include <cstdint>
#include <string>

namespace Tern_Library::NET::Noti {

class MyNotification {
 public:
  static constexpr const char* channelId = "default_channel";
  static constexpr const char* channelName = "SetDefault Channel";
  static constexpr const char* channelDes = "Generic notifications";
  static constexpr const char* smallIcon = "smallicon";
  static constexpr const char* largeIcon = "largeicon";

  /// Registers "default_channel" with default importance (3).
  static void CreateChannel();
  /// Schedules one notification at `dateMs` (milliseconds since the epoch), with `callBack` as
  /// its intent data, on "default_channel".
  static void SendPush(const std::string& title, const std::string& des, int64_t dateMs, const std::string& callBack);
  /// Cancels every notification of the application, shown and scheduled.
  static void CancelAll();
};

}  // namespace Tern_Library::NET::Noti
