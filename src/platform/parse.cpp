/*
 * Turns host text into 32-bit integers, floats and lists of pieces, and floats back into text. The
 * number parsers share one path: trim the white space, check and convert what is left, and hand
 * the untrimmed text to fail() when a step refuses it. A number is never read in part, so the "x"
 * in "12x" is an error. No state is kept between calls.
 */
#include "platform/parse.h"

#include <charconv>
#include <cmath>

#include "platform/abort.h"

namespace vz {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view t) {
    while (!t.empty() && isSpace(t.front())) t.remove_prefix(1);
    while (!t.empty() && isSpace(t.back())) t.remove_suffix(1);
    return t;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void fail(std::string_view kind, std::string_view text) {
    constexpr size_t kShown = 64;
    std::string shown(text.substr(0, kShown));
    if (text.size() > kShown) shown += "...";
    throw ParseError("cannot parse \"" + shown + "\" as " + std::string(kind));
}

// Digits with at most one '.' and at least one digit, then an optional exponent.
bool isDecimalNumber(std::string_view t) {
    // Screens the text ahead of std::from_chars, which would also take words such as "inf" and
    // "nan". "5." and ".5" pass; "." fails for want of a digit and "1e" for want of an exponent
    // digit.
    size_t i = 0, digits = 0;
    bool dot = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    for (; i < t.size(); ++i) {
        if (isDigit(t[i])) {
            ++digits;
        } else if (t[i] == '.' && !dot) {
            dot = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (i == t.size()) return true;
    if (t[i] != 'e' && t[i] != 'E') return false;
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t expDigits = 0;
    for (; i < t.size() && isDigit(t[i]); ++i) ++expDigits;
    return expDigits > 0 && i == t.size();
}

}  // namespace

int32_t parseInt(std::string_view text) {
    std::string_view t = trim(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) fail("an integer", text);
    int64_t value = 0;
    for (char c : t) {
        if (!isDigit(c)) fail("an integer", text);
        value = value * 10 + (c - '0');
        // Checked after each digit, so long input cannot overflow the 64-bit value. The bound is
        // one above INT32_MAX because the sign is applied later: 2147483648 gets through here and
        // is then accepted only if negative.
        if (value > int64_t{INT32_MAX} + 1) fail("an integer", text);
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) fail("an integer", text);
    return static_cast<int32_t>(value);
}

int32_t parseHex(std::string_view text) {
    std::string_view t = trim(text);
    // Eight digits of four bits fill the 32 bits exactly, so the shift below drops nothing.
    if (t.empty() || t.size() > 8) fail("a hex number", text);
    uint32_t value = 0;
    for (char c : t) {
        int d;
        if (isDigit(c)) {
            d = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else {
            fail("a hex number", text);
        }
        // "1F" gives 1, then 1 << 4 | 15 = 31.
        value = value << 4 | static_cast<uint32_t>(d);
    }
    return static_cast<int32_t>(value);
}

float parseFloat(std::string_view text) {
    std::string_view t = trim(text);
    if (!isDecimalNumber(t)) fail("a number", text);
    bool negative = t.front() == '-';
    // std::from_chars takes no leading '+', so the sign comes off here and is applied again at the
    // return.
    if (t.front() == '+' || t.front() == '-') t.remove_prefix(1);
    float value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value))
        fail("a number", text);
    return negative ? -value : value;
}

std::vector<std::string> split(std::string_view text, std::string_view separators) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // i runs one past the last character so that the end closes the final piece; empty text
    // therefore gives one empty piece.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || separators.find(text[i]) != std::string_view::npos) {
            pieces.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

std::string formatFloat(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    // std::to_chars writes no terminating zero, so end fixes the length.
    return std::string(buf, end);
}

}  // namespace vz
