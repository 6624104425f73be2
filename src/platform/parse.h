#pragma once
// The host argument parsers, one place for every command. A failed parse throws ParseError.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz {

// Optional surrounding white space, optional sign, decimal digits, fits in 32 bits.
int32_t parseInt(std::string_view text);
// Surrounding white space, 1-8 hex digits without prefix; 8 digits read as two's complement.
int32_t parseHex(std::string_view text);
// Surrounding white space, sign, digits with at most one '.', optional exponent; no locale.
float parseFloat(std::string_view text);

// Splits on any of the separator characters, keeping empty pieces ("a,,b" gives 3 pieces).
std::vector<std::string> split(std::string_view text, std::string_view separators);

// Shortest text that reads back as the same float ("0.9", not "0.899999976").
std::string formatFloat(float value);

}  // namespace vz
