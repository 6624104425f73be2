#pragma once
// Failures that stop the current command, per-frame step, routine step or callback at the
// point where they occur. The engine catches them once at each entry point and logs them.
#include <stdexcept>
#include <string>

namespace vz {

class Abort : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ParseError : public Abort {
  public:
    using Abort::Abort;
};

class MissingReference : public Abort {
  public:
    using Abort::Abort;
};

class IndexOutOfRange : public Abort {
  public:
    using Abort::Abort;
};

// Checked element access: an index past the end aborts instead of reading out of bounds.
template <typename Container>
auto& checked(Container& c, long long i) {
    if (i < 0 || static_cast<unsigned long long>(i) >= c.size())
        throw IndexOutOfRange("index " + std::to_string(i) + " out of range (size " +
                              std::to_string(c.size()) + ")");
    return c[static_cast<size_t>(i)];
}

}  // namespace vz
