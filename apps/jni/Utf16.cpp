/*
 * Converts between UTF-8 and UTF-16, replacing ill-formed input instead of failing. Decoding UTF-8
 * takes the sequence length and the allowed second byte from a lead-byte classification, then
 * collects payload bits; decoding UTF-16 joins surrogate pairs. Each direction ends in an append
 * helper that encodes one code point and expects a valid one.
 */
#include "jni/Utf16.h"

#include <cstdint>

namespace vzjni {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Values from 0x10000 up become a surrogate pair. U+1F600 leaves 0xF600 after the subtraction; its
// upper bits 0x3D give 0xD83D and its lower ten bits 0x200 give 0xDE00.
void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
        return;
    }
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
}

// Each continuation byte carries six bits. U+20AC takes the three-byte branch and comes out as E2
// 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The lead byte's sequence length, its payload bits and the range of the first continuation
// byte; the narrowed ranges exclude overlong forms, surrogates and values past U+10FFFF.
struct Lead {
    int length = 0;  // 0: the byte cannot start a sequence
    char32_t bits = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
};

Lead lead(std::uint8_t b) {
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (b >= 0xC2 && b <= 0xDF) return {2, char32_t(b & 0x1F)};
    if (b >= 0xE0 && b <= 0xEF)
        return {3, char32_t(b & 0x0F), std::uint8_t(b == 0xE0 ? 0xA0 : 0x80),
                std::uint8_t(b == 0xED ? 0x9F : 0xBF)};
    if (b >= 0xF0 && b <= 0xF4)
        return {4, char32_t(b & 0x07), std::uint8_t(b == 0xF0 ? 0x90 : 0x80),
                std::uint8_t(b == 0xF4 ? 0x8F : 0xBF)};
    return {};
}

}  // namespace

std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for the whole result: no sequence yields more UTF-16 units than it has bytes.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        auto b = static_cast<std::uint8_t>(utf8[i]);
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        }
        Lead l = lead(b);
        char32_t cp = l.bits;
        // Counts the bytes consumed, at least the lead, so the outer loop always advances. In E2
        // 82 41 the 41 stops the loop at two: one U+FFFD replaces E2 82, and 41 is then read as
        // "A".
        int taken = 1;
        for (; l.length && taken < l.length && i + taken < utf8.size(); ++taken) {
            auto c = static_cast<std::uint8_t>(utf8[i + taken]);
            if (c < l.low || c > l.high) break;
            // The narrowed range applies to the second byte only; later ones may be anything from
            // 80 to BF.
            l.low = 0x80;
            l.high = 0xBF;
            cp = (cp << 6) | (c & 0x3F);
        }
        // An invalid lead has length 0, which never equals taken, so it falls to the replacement.
        if (taken == l.length)
            appendUtf16(out, cp);
        else
            out += kReplacement;
        i += taken;
    }
    return out;
}

std::string toUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t unit = utf16[i];
        bool high = unit >= 0xD800 && unit <= 0xDBFF;
        bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        // The bounds test comes first, so a high surrogate at the end counts as unpaired. D83D
        // DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, and the increment skips the low half.
        if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[++i] - 0xDC00));
        } else {
            appendUtf8(out, high || low ? kReplacement : unit);
        }
    }
    return out;
}

}  // namespace vzjni
