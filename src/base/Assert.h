#pragma once
// LUMORA_ASSERT(condition, what): a precondition whose breach would corrupt the board or read
// outside it. Checked in builds without NDEBUG (Debug, the test builds): a breach logs
// "Assertion failed: ..." and aborts. Compiled out otherwise (Release, RelWithDebInfo), so the
// optimised builds and their benchmarks pay nothing. Bad input from outside is never asserted:
// it gets an error the caller can handle.

#include <string_view>

namespace Mahjong::Detail {
[[noreturn]] void AssertFailed(std::string_view condition, std::string_view what, const char* file, int line);
}  // namespace Mahjong::Detail

#ifdef NDEBUG
// sizeof keeps the names of the condition in use without evaluating it.
#define LUMORA_ASSERT(condition, what) static_cast<void>(sizeof(!(condition)))
#else
#define LUMORA_ASSERT(condition, what) \
  ((condition) ? static_cast<void>(0) : ::Mahjong::Detail::AssertFailed(#condition, what, __FILE__, __LINE__))
#endif
