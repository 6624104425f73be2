/*
 * Turns the chunks that read() returns into whole lines, carrying an unfinished tail in pending_
 * from one call to the next. Each call reads once, at most 4096 bytes, and may deliver no line,
 * one or several; a false result tells the caller to stop reading.
 */
#include "vzviewer/window/LineReader.h"

#include <unistd.h>

#include <cerrno>

namespace vzviewer {

bool LineReader::readAvailable(const OnLine& onLine) {
    char buffer[4096];
    ssize_t got = ::read(fd_, buffer, sizeof buffer);
    // An interrupted read, or one with nothing there yet, is not the end: the caller keeps going
    // and pending_ is untouched. Other errors end the input without delivering the unfinished
    // line.
    if (got < 0) return errno == EINTR || errno == EAGAIN;
    if (got == 0) {
        // The last line may lack its newline; it is delivered here, and clearing it keeps a
        // further call from delivering it again.
        if (!pending_.empty()) onLine(pending_);
        pending_.clear();
        return false;
    }
    pending_.append(buffer, size_t(got));
    size_t start = 0;
    // If pending_ held "fr" and "ames 2\ndt" arrives, onLine gets "frames 2" without its newline
    // and "dt" waits for the next read. An empty line is delivered as an empty view.
    for (size_t end; (end = pending_.find('\n', start)) != std::string::npos; start = end + 1)
        onLine(std::string_view(pending_).substr(start, end - start));
    // Erased only after the loop, because the views given to onLine point into pending_. They are
    // valid only during the call, so a callback that keeps a line must copy it and must not call
    // readAvailable() on this reader.
    pending_.erase(0, start);
    return true;
}

}  // namespace vzviewer
