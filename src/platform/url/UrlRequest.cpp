// Transfers over libcurl. Redirections are followed here, not by libcurl, so
// that each target's scheme is checked and only the final response reaches
// the file; every load shares one guard that counts bytes, watches for stalls
// and asks whether the user cancelled.
#include "platform/url/UrlRequest.h"

#include "platform/url/Url.h"

#include <curl/curl.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace tarno {
namespace {

// The quotation marks belong to each message, as they do in the redirection refusal that
// loadRemote builds.
const char* const TooLarge = "\"document too large\"";
const char* const Stalled = "\"connection stalled\"";
const char* const Cancelled = "\"fetch cancelled\"";
const char* const NotRegular = "\"not a regular file\"";
const char* const TooManyRedirections = "\"too many redirections\"";
const char* const Truncated = "\"document truncated\"";

using Clock = std::chrono::steady_clock;

// The state of one load, shared by the write and progress callbacks.
struct Guard {
  // The descriptor is the caller's: it is written, emptied and rewound here but not closed. The
  // limits and the check are held by reference, so both must outlive the guard.
  int fd;
  const UrlLimits& limits;
  const std::function<bool()>& cancelCheck;
  // Counts the bytes of the current response, including an HTTP header block, which libcurl passes
  // through the same write callback.
  long long written = 0;
  Clock::time_point lastByte = Clock::now();
  Clock::time_point lastCancelCheck = Clock::now();
  const char* refusal = nullptr;
  // Kept apart from refusal: it tells that the output file failed, not that the document was
  // turned down.
  bool writeFailed = false;

  bool cancelled() {
    if (!cancelCheck) return false;
    return cancelCheck();
  }

  // Writes a block; false ends the load (bound passed or write failure).
  bool write(const char* data, size_t size) {
    lastByte = Clock::now();
    // The block is tested before any of it is written. With maxBytes 100 and 90 written, a block
    // of 10 passes and one of 11 is refused whole.
    if (written + static_cast<long long>(size) > limits.maxBytes) {
      refusal = TooLarge;
      return false;
    }
    while (size > 0) {
      ssize_t n = ::write(fd, data, size);
      if (n < 0 && errno == EINTR) continue;
      // A short write is continued with the remainder; 0 counts as failure, since retrying it
      // could loop forever.
      if (n <= 0) {
        writeFailed = true;
        return false;
      }
      data += n;
      size -= static_cast<size_t>(n);
      written += n;
    }
    return true;
  }

  // False ends the load: a stall or a cancellation.
  bool progress() {
    Clock::time_point now = Clock::now();
    // Only write moves lastByte, so time spent resolving and connecting counts towards the stall
    // as well.
    if (now - lastByte >= std::chrono::seconds(limits.stallSeconds)) {
      refusal = Stalled;
      return false;
    }
    // libcurl may call this very often, so the user's check runs at most five times a second.
    if (now - lastCancelCheck >= std::chrono::milliseconds(200)) {
      lastCancelCheck = now;
      if (cancelled()) {
        refusal = Cancelled;
        return false;
      }
    }
    return true;
  }
};

// Any count other than the one offered makes libcurl abort the transfer.
size_t writeBlock(char* data, size_t size, size_t count, void* guard) {
  return static_cast<Guard*>(guard)->write(data, size * count) ? size * count : 0;
}

int transferProgress(void* guard, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Guard*>(guard)->progress() ? 0 : 1;
}

// Truncating leaves the file offset where it was; without the seek, the next write would leave a
// gap of zero bytes at the start.
bool emptyFile(int fd) { return ::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0; }

// The whole text must be a positive decimal number: "20x", "0", "-5" and "" all give the fallback.
long long envNumber(const char* name, long long fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  long long value = std::strtoll(text, &end, 10);
  return (*end == '\0' && value > 0) ? value : fallback;
}

}  // namespace

UrlLimits UrlLimits::fromEnvironment() {
  UrlLimits l;
  l.maxBytes = envNumber("TARNO_FETCH_MAX_BYTES", l.maxBytes);
  l.stallSeconds = static_cast<int>(envNumber("TARNO_FETCH_STALL_SECONDS", l.stallSeconds));
  return l;
}

// libcurl's global setup runs once per process, whichever request comes first. Without a handle
// loadRemote gives up at once, while loadLocal needs none.
UrlRequest::UrlRequest() : limits(UrlLimits::fromEnvironment()) {
  static std::once_flag once;
  static bool globalOk = false;
  std::call_once(once, [] { globalOk = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  if (globalOk) handle = curl_easy_init();
}

UrlRequest::~UrlRequest() {
  if (handle) curl_easy_cleanup(static_cast<CURL*>(handle));
}

void UrlRequest::clear() {
  if (handle) curl_easy_reset(static_cast<CURL*>(handle));
}

UrlLoad UrlRequest::load(const std::string& url, int fd) {
  std::string scheme = asciiLower(parseUrl(url, UrlAccess | UrlPunctuation));
  if (scheme == "file:") return loadLocal(url, fd);
  if (scheme == "http:" || scheme == "ftp:") return loadRemote(url, fd);
  return UrlLoad{};
}

UrlLoad UrlRequest::loadRemote(const std::string& first, int fd) {
  UrlLoad result;
  if (!handle) return result;
  CURL* curl = static_cast<CURL*>(handle);
  Guard guard{fd, limits, cancelCheck};
  // Asked before the file or the network is touched, because progress first asks after 200 ms.
  if (guard.cancelled()) {
    result.ran = true;
    result.refusal = Cancelled;
    return result;
  }
  std::string url = first;
  // hop counts the redirections already followed: with maxRedirects 5, hops 0 to 5 may send a
  // request, and a redirection answered to hop 5 is refused.
  for (int hop = 0;; ++hop) {
    // The reset drops every option, so all of them are set again for each hop.
    curl_easy_reset(curl);
    // Discards what the redirecting response wrote, so that headerBytes counts from the start of
    // the final one.
    if (!emptyFile(fd)) return result;
    guard.written = 0;
    guard.lastByte = Clock::now();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,ftp");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    bool http = asciiLower(parseUrl(url, UrlAccess | UrlPunctuation)) == "http:";
    curl_easy_setopt(curl, CURLOPT_HEADER, http ? 1L : 0L);  // the header block goes into the file
    curl_easy_setopt(curl, CURLOPT_PROXY, "");   // no proxy, whatever the environment says
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);  // one connection per request
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits.connectSeconds));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBlock);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &guard);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, transferProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &guard);
    CURLcode code = curl_easy_perform(curl);
    // Tested before the code, since libcurl reports a failed write and a refused block by the same
    // error.
    if (guard.writeFailed) return result;
    result.ran = true;
    if (code == CURLE_OUT_OF_MEMORY || code == CURLE_FAILED_INIT) result.ran = false;
    if (code != CURLE_OK) {
      // A body shorter than its announced length is no document either, nor
      // is one whose transfer broke off after part of the response arrived.
      if (guard.refusal)
        result.refusal = guard.refusal;
      else if (code == CURLE_PARTIAL_FILE || guard.written > 0)
        result.refusal = Truncated;
      emptyFile(fd);
      return result;
    }
    // The text belongs to the handle and is already absolute, even for a relative Location; it
    // must be copied into url before the next reset frees it.
    char* target = nullptr;
    curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &target);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (!target || status < 300 || status > 399) {
      long headerSize = 0;
      if (http) curl_easy_getinfo(curl, CURLINFO_HEADER_SIZE, &headerSize);
      result.headerBytes = headerSize;
      return result;
    }
    std::string scheme = asciiLower(parseUrl(target, UrlAccess | UrlPunctuation));
    if (scheme != "http:" && scheme != "ftp:")
      result.refusal = "\"redirection to " + scheme + " refused\"";
    else if (hop >= limits.maxRedirects)
      result.refusal = TooManyRedirections;
    if (!result.refusal.empty()) {
      emptyFile(fd);
      return result;
    }
    url = target;
  }
}

UrlLoad UrlRequest::loadLocal(const std::string& url, int fd) {
  UrlLoad result;
  std::string host = parseUrl(url, UrlHost);
  if (!host.empty() && asciiLower(host) != "localhost") {
    result.ran = true;  // a foreign host is never read as a local path
    return result;
  }
  std::string path = percentDecode(parseUrl(url, UrlPath));
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang before the file type could be
  // checked.
  int in = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) {
    result.ran = errno == ENOENT || errno == ENOTDIR;  // missing: "no such file" follows
    return result;
  }
  struct stat st;
  // Examines the open descriptor, not the path, so the file checked is the one read.
  if (::fstat(in, &st) != 0) {
    ::close(in);
    return result;
  }
  result.ran = true;
  if (!S_ISREG(st.st_mode)) {
    result.refusal = NotRegular;
    ::close(in);
    return result;
  }
  Guard guard{fd, limits, cancelCheck};
  char buffer[1 << 16];
  while (true) {
    ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.ran = false;
      break;
    }
    if (n == 0) break;
    // No progress callback runs here, so cancellation is asked after each block of up to 64 KiB.
    if (!guard.write(buffer, static_cast<size_t>(n)) || guard.cancelled()) {
      if (guard.writeFailed) result.ran = false;
      else result.refusal = guard.refusal ? guard.refusal : Cancelled;
      emptyFile(fd);
      break;
    }
  }
  ::close(in);
  return result;
}

}  // namespace tarno
