#pragma once
// Scripted play: the real app from boot, headless with the stepped clock, driven by one command
// a line; every command answers one line on `out`, flushed at once.

#include <iosfwd>

#include "HeadlessRun.h"

namespace Lumora {

// 0 at the end of the commands (or at "quit"), 1 with "line N: <why>" at the first failure.
int RunScript(const Options& o, std::istream& in, std::ostream& out);

}  // namespace Lumora
