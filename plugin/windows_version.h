#pragma once
// Whether the process runs on at least the given Windows version (major.minor, service-pack major),
// as the system's version test reports it to this process.
#include <cstdint>

namespace lumenkit {

bool isWindowsVersionOrGreater(uint16_t major, uint16_t minor, uint16_t servicePackMajor);

} // namespace lumenkit
