#pragma once
// Splits what arrives on a descriptor into lines, reading only what is already there, so that a
// loop can wait for input and window events together.
#include <functional>
#include <string>
#include <string_view>

namespace vzviewer {

class LineReader {
  public:
    using OnLine = std::function<void(std::string_view)>;

    explicit LineReader(int fd) : fd_(fd) {}

    int fd() const { return fd_; }
    // One read of what is there (call it when the descriptor is readable), each complete line
    // to onLine. False at the end of the input, after a last line without a newline.
    bool readAvailable(const OnLine& onLine);

  private:
    int fd_;
    std::string pending_;  // the start of a line still to come
};

}  // namespace vzviewer
