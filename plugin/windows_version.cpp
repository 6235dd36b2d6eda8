#include "plugin/windows_version.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include "plugin/windows_version_functions.h"

#include <cstring>
#include <dlfcn.h>
#endif

namespace lumenkit {

#if defined(_WIN32)

bool isWindowsVersionOrGreater(uint16_t major, uint16_t minor, uint16_t servicePackMajor)
{
    OSVERSIONINFOEXW info;
    ZeroMemory(&info, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    info.dwMajorVersion = major;
    info.dwMinorVersion = minor;
    info.wServicePackMajor = servicePackMajor;
    DWORDLONG mask = 0;
    mask = VerSetConditionMask(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
    mask = VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
    mask = VerSetConditionMask(mask, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
    return VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, mask) != 0;
}

#else

// Off Windows there is no kernel32. The same two version functions are looked up in the host
// process under their Windows names (a test host provides them, with the types declared beside
// this file); without them no test passes.
bool isWindowsVersionOrGreater(uint16_t major, uint16_t minor, uint16_t servicePackMajor)
{
    using namespace windows_version_functions;
    auto setConditionMask = reinterpret_cast<VerSetConditionMaskFn>(dlsym(RTLD_DEFAULT, "VerSetConditionMask"));
    auto verifyVersionInfo = reinterpret_cast<VerifyVersionInfoWFn>(dlsym(RTLD_DEFAULT, "VerifyVersionInfoW"));
    if (!setConditionMask || !verifyVersionInfo)
        return false;
    OsVersionInfoExW info;
    std::memset(&info, 0, sizeof info);
    info.osVersionInfoSize = sizeof info;
    info.majorVersion = major;
    info.minorVersion = minor;
    info.servicePackMajor = servicePackMajor;
    uint64_t mask = 0;
    mask = setConditionMask(mask, kVerMajorVersion, kVerGreaterEqual);
    mask = setConditionMask(mask, kVerMinorVersion, kVerGreaterEqual);
    mask = setConditionMask(mask, kVerServicePackMajor, kVerGreaterEqual);
    return verifyVersionInfo(&info, kVerMajorVersion | kVerMinorVersion | kVerServicePackMajor, mask) != 0;
}

#endif

} // namespace lumenkit
