/*
 * Supplies two shared lists of command strings, handed out by const reference. Each is a
 * function-local static, so it is built on the first call and reused afterwards. The second starts
 * as a copy of the first and appends to it, so a loop over the longer list also covers the shorter
 * one.
 */
#pragma once
// Command texts a host should never send: empty, signs, the 32-bit and float limits, numbers too
// big for either, broken lists, invalid UTF-8, an embedded NUL, a megabyte of digits.
// limitTexts() adds the limits inside lists and configuration codes, and just past them.
#include <string>
#include <vector>

namespace vztest {

// Building the list once also means the entry of 1 << 20 digits is not allocated again on each
// call.
inline const std::vector<std::string>& hostileTexts() {
    // The entry with the NUL passes its length, 3, because construction from a bare literal would
    // stop at the NUL and keep just "1". That literal is in two pieces so that the 2 is not read
    // as part of the octal escape.
    static const std::vector<std::string> texts = {"",
                                                   "-1",
                                                   "-2147483648",
                                                   "2147483647",
                                                   "nan",
                                                   "1e309",
                                                   "3.4028235e38",
                                                   "-3.4028235e38",
                                                   "1.17549435e-38",
                                                   "99999999999",
                                                   "2147483647_-2147483648",
                                                   "2147483647,-2147483648",
                                                   std::string(1 << 20, '7'),
                                                   "1,,2",
                                                   "_",
                                                   "___",
                                                   "\xff\xfe\xc3",
                                                   std::string("1\0"
                                                               "2",
                                                               3),
                                                   " 5 "};
    return texts;
}

inline const std::vector<std::string>& limitTexts() {
    // Calling the lambda in the initialiser lets the list be assembled in steps, on a copy that
    // leaves the shorter list unchanged, and still be set up once.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> all = hostileTexts();
        // 2147483648 and -2147483649 are each one step outside a signed 32-bit integer, and
        // 4294967296 is 2^32, whose low 32 bits are all zero. 3.4028236e38 rounds past the largest
        // float, while 3.4028235e38 still rounds to it.
        all.insert(all.end(), {"2147483648",
                               "-2147483649",
                               "4294967296",
                               "-0",
                               "1e-45",
                               "-1e-45",
                               "3.4028236e38",
                               "inf",
                               "-inf",
                               "0x7fffffff",
                               "FFFFFFFF",
                               "80000000",
                               "2147483647,2147483647",
                               "-2147483648,-2147483648",
                               "1,2147483647,3",
                               "3.4028235e38,3.4028235e38,3.4028235e38",
                               "-3.4028235e38,-3.4028235e38,-3.4028235e38,-3.4028235e38",
                               "1e309,0,0",
                               "2147483647_2147483647",
                               "-2147483648_-2147483648",
                               "1_-2147483648",
                               "-2147483648_1",
                               "2147483647_1",
                               "ex_color_2147483647_Aster",
                               "ex_color_-2147483648_Aster",
                               "in_color_2147483648_x",
                               "wheels_-1_x",
                               "wheels_2147483647_x",
                               "ex_color_3.4028235e38_x",
                               "ex_color__x",
                               "ex_color_5_",
                               "2147483647|2147483647",
                               "|"});
        return all;
    }();
    return texts;
}

}  // namespace vztest
