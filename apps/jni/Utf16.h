#pragma once
// Text conversion between the viewer's UTF-8 and the UTF-16 of Java strings. Java's own
// "modified UTF-8" is never used: it cannot carry NUL or supplementary characters the way the
// viewer writes them, and the VM aborts on bytes it does not accept.
#include <string>
#include <string_view>

namespace vzjni {

// Every ill-formed sequence (stray or missing continuation bytes, overlong forms, encoded
// surrogates, values past U+10FFFF) becomes one U+FFFD per maximal invalid subpart.
std::u16string toUtf16(std::string_view utf8);
// An unpaired surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view utf16);

}  // namespace vzjni
