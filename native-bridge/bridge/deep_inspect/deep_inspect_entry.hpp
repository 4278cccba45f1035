#pragma once

#include <string>

namespace kelvara::bridge {

// The deep inspection evidence report over a file on disk, as JSON; empty
// only when no report at all could be written.
std::string getDeepInspectJson(const std::string& path);

} // namespace kelvara::bridge
