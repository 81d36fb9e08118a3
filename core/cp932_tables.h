#pragma once

#include <array>
#include <cstdint>

// The two lookup tables behind cp932::codeOf and cp932::charOf. Each
// platform's converter (cp932_iconv.cpp, cp932_win32.cpp) fills them once,
// by asking its own conversion about every code; the lookups on them are
// shared (cp932.cpp).
namespace cp932::detail {

constexpr char16_t kNone = 0xFFFF;  // never the Unicode image of a CP932 character
constexpr std::int32_t kNoCode = INT32_MIN;

struct Tables {
    std::array<char16_t, 65536> unicodeOfPattern;  // by the code's 16-bit pattern
    std::array<std::int32_t, 65536> codeOfUnicode;
};

const Tables &tables();

} // namespace cp932::detail
