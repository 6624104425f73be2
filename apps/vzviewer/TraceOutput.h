#pragma once
// The trace owns standard output. Libraries started during a session (the graphics engine) write
// notes to it that would break the trace's line format: the trace goes to a copy of the
// descriptor and standard output itself is sent nowhere. Errors on standard error stay.
#include <ext/stdio_filebuf.h>

#include <memory>
#include <ostream>

namespace vzviewer {

class TraceOutput {
  public:
    TraceOutput();
    TraceOutput(const TraceOutput&) = delete;
    TraceOutput& operator=(const TraceOutput&) = delete;

    // Standard output itself when its descriptor could not be copied.
    std::ostream& stream() { return out_ ? *out_ : fallback_; }

  private:
    std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> buffer_;
    std::unique_ptr<std::ostream> out_;
    std::ostream& fallback_;
};

}  // namespace vzviewer
