// SPDX-License-Identifier: MIT
#include "calc/Convert.h"

#include <utility>

#include "calc/Exception.h"

namespace {

// A run this long cannot overflow the 64-bit accumulator; longer runs are
// rare (leading zeros) and take the careful path.
constexpr std::ptrdiff_t kUncheckedDigits = 19;
constexpr uint64_t kMaxPositive = 2147483647u;

[[noreturn, gnu::cold, gnu::noinline]] void throwNotAnInteger(std::string_view text) {
    // Concatenated, never formatted: the text may hold '%', NULs or anything.
    static constexpr std::string_view kTail = "' is not a valid integer value";
    std::string message;
    message.reserve(text.size() + 1 + kTail.size());
    message.append(1, '\'').append(text).append(kTail);
    throw EConvertError(std::move(message));
}

// 0..9 for a decimal digit, anything above 9 otherwise.
unsigned decimalDigit(char c) {
    return static_cast<unsigned char>(c) - unsigned{'0'};
}

// 0..15 for a hexadecimal digit, 16 otherwise.
unsigned hexDigit(char c) {
    const unsigned decimal = decimalDigit(c);
    if (decimal <= 9) {
        return decimal;
    }
    const unsigned letter = (static_cast<unsigned char>(c) | 0x20u) - unsigned{'a'};
    return letter <= 5 ? letter + 10 : 16;
}

bool isHexMarker(char c) {
    return c == '$' || c == 'x' || c == 'X';
}

uint32_t applySign(uint32_t magnitude, bool negative) {
    // Unsigned negation wraps modulo 2^32, which is exactly what "-" means here.
    return negative ? 0u - magnitude : magnitude;
}

// Hex digits from p to the end: at most 8 significant ones, taken as a 32-bit pattern.
int32_t scanHex(std::string_view text, const char* p, bool negative) {
    const char* const end = text.data() + text.size();
    if (p == end) {
        throwNotAnInteger(text);
    }
    while (p != end && *p == '0') {
        ++p;
    }
    if (end - p > 8) {
        throwNotAnInteger(text);
    }
    uint32_t pattern = 0;
    for (; p != end; ++p) {
        const unsigned digit = hexDigit(*p);
        if (digit > 15) {
            throwNotAnInteger(text);
        }
        pattern = pattern << 4 | digit;
    }
    return static_cast<int32_t>(applySign(pattern, negative));
}

// A decimal run of more than kUncheckedDigits digits reaching the end of the text.
int32_t scanLongDecimal(std::string_view text, const char* digits, bool negative) {
    const char* const end = text.data() + text.size();
    while (digits != end && *digits == '0') {
        ++digits;
    }
    if (end - digits > 10) {
        throwNotAnInteger(text);
    }
    uint64_t magnitude = 0;
    for (; digits != end; ++digits) {
        magnitude = magnitude * 10 + decimalDigit(*digits);
    }
    if (magnitude > kMaxPositive + negative) {
        throwNotAnInteger(text);
    }
    return static_cast<int32_t>(applySign(static_cast<uint32_t>(magnitude), negative));
}

// Everything the plain decimal scan did not settle. `digits` is where the
// decimal digits began and `stop` where they ended.
[[gnu::noinline]] int32_t scanRest(std::string_view text, const char* digits, const char* stop,
                                   bool negative) {
    const char* const end = text.data() + text.size();
    if (stop != end) {
        if (stop == digits && isHexMarker(*stop)) {
            return scanHex(text, stop + 1, negative);
        }
        if (stop - digits == 1 && *digits == '0' && (*stop == 'x' || *stop == 'X')) {
            return scanHex(text, stop + 1, negative);
        }
        throwNotAnInteger(text);
    }
    if (stop == digits) {
        throwNotAnInteger(text);
    }
    return scanLongDecimal(text, digits, negative);
}

} // namespace

int32_t TextToInteger(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && *p == ' ') {
        ++p;
    }
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    // Plain decimal is by far the common case: one tight loop, wrapping
    // harmlessly in 64 bits; the run length tells whether it could have.
    const char* const digits = p;
    uint64_t magnitude = 0;
    for (unsigned digit; p != end && (digit = decimalDigit(*p)) <= 9; ++p) {
        magnitude = magnitude * 10 + digit;
    }
    if (p == end && p != digits && p - digits <= kUncheckedDigits) [[likely]] {
        if (magnitude > kMaxPositive + negative) {
            throwNotAnInteger(text);
        }
        return static_cast<int32_t>(applySign(static_cast<uint32_t>(magnitude), negative));
    }
    return scanRest(text, digits, p, negative);
}

std::string IntegerToText(int64_t value) {
    // Work on the unsigned magnitude so that the most negative value needs no special case.
    const bool negative = value < 0;
    uint64_t magnitude =
        negative ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char buffer[20];
    char* const end = buffer + sizeof buffer;
    char* p = end;
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) {
        *--p = '-';
    }
    return std::string(p, end);
}
