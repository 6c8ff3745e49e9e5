#pragma once
// Blocking HTTP on libcurl, for worker threads: one call, one exchange, bounded by the request's
// timeouts and answer size. Redirects are not followed and only http and https are spoken, so a
// configured URL cannot reach files or other protocols. Safe to call from several threads at once.
#include <atomic>

#include "engine/net/HttpRequest.h"

namespace engine {

class HttpClient {
 public:
  /// Performs `request`; `cancel` (may be null) aborts the transfer as soon as it turns true.
  static HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>* cancel = nullptr);
};

}  // namespace engine
