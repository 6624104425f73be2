/*
 * Moves the trace to a duplicate of the standard output descriptor and points the original at
 * /dev/null, or keeps std::cout when a step fails.
 */
#include "vzviewer/TraceOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <iostream>

namespace vzviewer {

TraceOutput::TraceOutput() : fallback_(std::cout) {
    // Text still buffered here would otherwise end in /dev/null.
    std::cout.flush();
    int trace = ::dup(STDOUT_FILENO);
    int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (trace >= 0 && nowhere >= 0 && ::dup2(nowhere, STDOUT_FILENO) >= 0) {
        buffer_ = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(trace, std::ios::out);
        out_ = std::make_unique<std::ostream>(buffer_.get());
    } else if (trace >= 0) {
        ::close(trace);
    }
    if (nowhere >= 0) ::close(nowhere);
}

}  // namespace vzviewer
