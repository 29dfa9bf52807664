// Fuzz target: any text split into its URL parts, simplified and checked.
// The parts of a URL never overlap more than the text holds, simplifying
// twice changes nothing more, and only "" simplifies to "".
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/url/Url.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string scheme = tarno::parseUrl(text, tarno::UrlAccess | tarno::UrlPunctuation);
  std::string host = tarno::parseUrl(text, tarno::UrlHost | tarno::UrlPunctuation);
  std::string path = tarno::parseUrl(text, tarno::UrlPath | tarno::UrlPunctuation);
  if (scheme.size() + host.size() + path.size() > text.size()) std::abort();
  std::string simple = tarno::simplifyUrl(text);
  if (simple.empty() != text.empty()) std::abort();
  if (tarno::simplifyUrl(simple) != simple) std::abort();
  tarno::maskUrlPassword(text);
  if (tarno::percentDecode(text).size() > text.size()) std::abort();
  tarno::isUsableUrlText(text);
  return 0;
}
