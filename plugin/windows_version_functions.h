#pragma once
// Off Windows: the record and the two version functions that the plug-in looks up in the host
// process under their Windows names. The host that provides them (the plug-in's tests) defines them
// with exactly these types, since a call through a pointer of another function type is undefined.
#if !defined(_WIN32)
#include <cstdint>

namespace lumenkit::windows_version_functions {

struct OsVersionInfoExW {
    uint32_t osVersionInfoSize;
    uint32_t majorVersion;
    uint32_t minorVersion;
    uint32_t buildNumber;
    uint32_t platformId;
    char16_t csdVersion[128];
    uint16_t servicePackMajor;
    uint16_t servicePackMinor;
    uint16_t suiteMask;
    uint8_t productType;
    uint8_t reserved;
};
static_assert(sizeof(OsVersionInfoExW) == 284, "the record's size is part of the version test's contract");

constexpr uint32_t kVerMinorVersion = 0x1;
constexpr uint32_t kVerMajorVersion = 0x2;
constexpr uint32_t kVerServicePackMajor = 0x20;
constexpr uint8_t kVerGreaterEqual = 3;

using VerSetConditionMaskFn = uint64_t (*)(uint64_t conditionMask, uint32_t typeMask, uint8_t condition);
using VerifyVersionInfoWFn = int (*)(OsVersionInfoExW* info, uint32_t typeMask, uint64_t conditionMask);

} // namespace lumenkit::windows_version_functions
#endif
