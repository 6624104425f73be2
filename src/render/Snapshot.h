#pragma once
// Frames as image files: a rendered frame written out as a PNG.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/texture.h"

namespace vz {

// Encodes pixels (RGBA8, rows top to bottom) as PNG bytes into out. Returns why it could not (no
// pixels, a bad size); empty on success. Never throws.
std::string encodePng(const Pixels& pixels, std::vector<uint8_t>& out);

// Writes pixels to path as a PNG. Returns why it could not (no pixels, a bad size, a file that
// cannot be written); empty on success. Never throws.
std::string writePng(const Pixels& pixels, const std::filesystem::path& path);

// Writes PNG files on a thread of its own, in the order asked, so that encoding (tens of
// milliseconds for a full-HD frame) stays off the frame. The pixels are shared, not copied.
class PngWriter {
  public:
    PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
    // Writes what is queued first.
    ~PngWriter();

    void write(Pixels pixels, std::filesystem::path path);
    // Waits for every file asked so far; the failures since the last call, each as writePng
    // returns it, in the order asked.
    std::vector<std::string> finish();
    // The same wait; one entry per file asked since the last call, in the order asked, empty
    // where it was written: for callers that report each file's failure where it was asked.
    std::vector<std::string> finishEach();

  private:
    struct Job {
        Pixels pixels;
        std::filesystem::path path;
    };
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::vector<std::string> outcomes_;  // one a job done since the last finish
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;  // last: starts once the rest is made
};

}  // namespace vz
