// One blocking request per document into a local file: http: and ftp: over
// libcurl, file: read by our own code. The web access layer keeps one request
// and reuses it for every fetch; what a load may do is bounded (size, stalls,
// redirects, cancellation) so that no remote or local source can hang tarno.
#pragma once

#include <functional>
#include <string>

namespace tarno {

struct UrlLimits {
  long long maxBytes = 256LL * 1024 * 1024;  // bytes written to the file
  int stallSeconds = 60;                     // without a byte from the peer
  int connectSeconds = 30;
  int maxRedirects = 10;

  // The defaults, changed by TARNO_FETCH_MAX_BYTES and TARNO_FETCH_STALL_SECONDS.
  static UrlLimits fromEnvironment();
};

// What one load did. `ran` is false only for a failure of our own set-up or of
// writing the file; a transfer that failed leaves an empty file and `ran` true.
// `refusal` holds the quoted error text of a bound, a refused redirection or
// a transfer that ended before the length it announced or broke off after
// part of the response (the file is then empty); `headerBytes` the length of the HTTP header block
// at the start of the file (0 for ftp: and file:).
struct UrlLoad {
  bool ran = false;
  std::string refusal;
  long long headerBytes = 0;
};

class UrlRequest {
 public:
  UrlRequest();
  ~UrlRequest();
  UrlRequest(const UrlRequest&) = delete;
  UrlRequest& operator=(const UrlRequest&) = delete;

  // False when no transfer handle could be made.
  bool ok() const { return handle != nullptr; }

  // Forgets the options of the previous load.
  void clear();

  void setLimits(const UrlLimits& l) { limits = l; }
  const UrlLimits& giveLimits() const { return limits; }
  // Asked about once a second during a load; true ends it ("fetch cancelled").
  void setCancelCheck(std::function<bool()> check) { cancelCheck = std::move(check); }

  // Loads `url` into the open, empty descriptor `fd`. http: is one HTTP/1.0
  // GET sending only Host and "Accept: */*"; the file gets the final
  // response's header block and body. ftp: is an anonymous RETR. file: reads
  // regular local files only, on this host ("" or "localhost").
  UrlLoad load(const std::string& url, int fd);

 private:
  UrlLoad loadRemote(const std::string& url, int fd);
  UrlLoad loadLocal(const std::string& url, int fd);

  void* handle = nullptr;  // the libcurl easy handle
  UrlLimits limits;
  std::function<bool()> cancelCheck;
};

}  // namespace tarno
