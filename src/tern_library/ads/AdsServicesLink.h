#pragma once
// Where the ads facade meets the library's services: every ad event and paid impression goes to
// the analytics glue (impressions also to attribution), the facade's update report waits for the
// analytics platform, and the resume after a payment sheet or the review sheet shows no app-open
// ad. The facade and the services know nothing of each other; the program connects them once at
// start.
namespace Tern_Library::NET {

class AdsServicesLink {
 public:
  /// Connects them; a second call does nothing.
  static void Connect();
  /// Undoes Connect (tests that check what reaches analytics without it).
  static void Disconnect();
};

}  // namespace Tern_Library::NET
