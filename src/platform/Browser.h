#pragma once
// Opens a web address in the system's browser.

#include <string>

namespace Platform {

// Only http:// and https:// addresses are opened; false (with a log line) for any other, or when
// the system cannot open it.
bool OpenUrl(const std::string& url);

}  // namespace Platform
