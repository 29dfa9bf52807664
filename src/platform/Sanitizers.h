// Whether the build runs under AddressSanitizer, as GCC and Clang each say it:
// TARNO_ADDRESS_SANITIZER is 1 under the sanitizer and 0 otherwise.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define TARNO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARNO_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef TARNO_ADDRESS_SANITIZER
#define TARNO_ADDRESS_SANITIZER 0
#endif
