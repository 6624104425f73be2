#pragma once
// JSON text laid out the same way on every run: two-space indent, values that fit on one line
// kept on one line, numbers as integers or shortest-round-trip floats.
#include <string>

#include "platform/value.h"

namespace samples {

std::string jsonText(const vz::Value& value);
// The same value on one line, without the line end.
std::string jsonLine(const vz::Value& value);

}  // namespace samples
