#pragma once
// One HTTP exchange: what to send and what came back.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
  /// "GET" or "POST".
  std::string method = "GET";
  /// http:// or https:// only; other schemes fail without a connection.
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  /// Whole exchange, connecting included.
  double timeoutSeconds = 10;
  double connectTimeoutSeconds = 5;
  /// Longer answers are cut off and fail: a document is data of a known, small size.
  size_t maxResponseBytes = 1 << 20;
};

enum class HttpError { None, InvalidUrl, Connect, Timeout, TooLarge, Cancelled, Other };

struct HttpResponse {
  /// None when an HTTP answer arrived, whatever its status.
  HttpError error = HttpError::None;
  /// What went wrong, for the log; empty on success.
  std::string errorText;
  int status = 0;
  std::string body;
  /// Header names in lower case.
  std::map<std::string, std::string> headers;

  /// An answer with a 2xx status.
  bool ok() const { return error == HttpError::None && status >= 200 && status < 300; }
};

/// The URL without its query and fragment, which may carry tokens: for log lines.
std::string UrlForLog(const std::string& url);

}  // namespace engine
