/*
 * Runs one HTTP or HTTPS request with libcurl on the calling thread and returns status, headers,
 * body and error together. A Transfer on the stack is shared with the callbacks, which collect the
 * answer and watch the cancel flag while the call blocks. A callback stops the transfer through
 * its return value, and the cause is sorted out afterwards. Redirects are not followed, so the
 * caller sees them as ordinary answers.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace engine {

namespace {

struct Transfer {
  const HttpRequest& request;
  const std::atomic<bool>* cancel;
  HttpResponse response;
  bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // The limit itself is allowed: with a limit of 1000 and 900 bytes held, 100 more are taken and
  // 101 are refused.
  if (t.response.body.size() + bytes > t.request.maxResponseBytes) {
    t.tooLarge = true;
    return 0;  // aborts the transfer
  }
  t.response.body.append(data, bytes);
  return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  const std::string line(data, bytes);
  const auto colon = line.find(':');
  // The status line and the closing blank line normally have no colon. They must still be reported
  // as consumed, or curl aborts.
  if (colon == std::string::npos) return bytes;
  std::string name = line.substr(0, colon);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  std::string value = line.substr(colon + 1);
  const auto first = value.find_first_not_of(" \t");
  const auto last = value.find_last_not_of(" \t\r\n");
  value = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
  // Names are stored in lower case, so look them up that way. A repeated header keeps its last
  // value.
  t.response.headers[name] = value;
  return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto& t = *static_cast<Transfer*>(user);
  // Nonzero makes curl stop with CURLE_ABORTED_BY_CALLBACK, which ErrorOf turns into Cancelled.
  return t.cancel && t.cancel->load() ? 1 : 0;
}

long Milliseconds(double seconds) {
  // curl reads 0 as its default timeout, so 0 seconds becomes 1 ms here; 7200 is cut to 3600000
  // ms.
  return static_cast<long>(std::clamp(seconds, 0.001, 3600.0) * 1000.0);
}

HttpError ErrorOf(CURLcode code) {
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return HttpError::InvalidUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
      return HttpError::Connect;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpError::Timeout;
    case CURLE_ABORTED_BY_CALLBACK:
      return HttpError::Cancelled;
    default:
      return HttpError::Other;
  }
}

}  // namespace

std::string UrlForLog(const std::string& url) {
  return url.substr(0, url.find_first_of("?#"));
}

HttpResponse HttpClient::Perform(const HttpRequest& request, const std::atomic<bool>* cancel) {
  static std::once_flag globalInit;
  // Global set-up must run once before any handle is made, even when several threads send their
  // first request together.
  std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  Transfer t{request, cancel, {}};
  CURL* curl = curl_easy_init();
  if (!curl) {
    t.response.error = HttpError::Other;
    t.response.errorText = "cannot start a transfer";
    return t.response;
  }
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());

  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Signals are process-wide; with several worker threads the timeouts must not use them.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Milliseconds(request.timeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(request.connectTimeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "grocer/" GROCER_VERSION);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  // curl calls the progress function only with this switched off, and cancelling depends on it.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  if (request.method == "POST") {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // curl does not copy the body; the request outlives the blocking call. The explicit size lets
    // it hold zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }

  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  t.response.status = static_cast<int>(status);
  // Checked first because curl sees only a write error, which would come out as Other.
  if (t.tooLarge) {
    t.response.error = HttpError::TooLarge;
    t.response.errorText = "the answer is larger than " + std::to_string(request.maxResponseBytes) + " bytes";
  } else if (code != CURLE_OK) {
    t.response.error = ErrorOf(code);
    t.response.errorText = curl_easy_strerror(code);
  }
  // A failed transfer gives no partial body, but the status and headers received so far stay.
  if (t.response.error != HttpError::None) t.response.body.clear();
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return t.response;
}

}  // namespace engine
