#pragma once
// Textures loaded from image files named by "file://" URIs, decoded on a worker thread. A
// request's outcome reaches the main thread at the end of the frame in which the worker
// finished it (docs/conventions.md, "Texture loading"); a routine polls isDone() once a frame.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/texture.h"

namespace vz {

class RuntimeAssets;

class TextureRequest {
  public:
    explicit TextureRequest(std::string uri) : uri_(std::move(uri)) {}

    const std::string& uri() const { return uri_; }
    // Set on the main thread, at the end of the frame in which the load finished.
    bool isDone() const { return done_; }
    // The decoded texture, held by the engine's runtime assets; null unless the load succeeded.
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // Why the load failed; empty when it succeeded or is still running.
    const std::string& error() const { return error_; }

  private:
    friend class TextureLoader;

    std::string uri_;
    bool done_ = false;
    std::shared_ptr<Texture> texture_;
    std::string error_;
};

class TextureLoader {
  public:
    // Past these an image is a load error before anything is allocated for it.
    static constexpr int kMaxSide = 8192;
    static constexpr uint64_t kMaxDecodedBytes = uint64_t(64) << 20;
    static constexpr uint64_t kMaxFileBytes = uint64_t(64) << 20;

    explicit TextureLoader(RuntimeAssets& assets);
    TextureLoader(const TextureLoader&) = delete;
    TextureLoader& operator=(const TextureLoader&) = delete;
    // Waits for the image being decoded; the requests still queued are dropped.
    ~TextureLoader();

    // Queues the load of a "file://" URI. Dropping the request cancels a load not yet begun and
    // discards the outcome of one under way.
    std::shared_ptr<const TextureRequest> load(std::string uri);
    // Blocks until the worker has finished every load queued so far; their outcomes still wait
    // for the end of a frame.
    void waitIdle();

    // The path a "file://" URI names, percent-decoded; empty, with why set, when it names none.
    static std::string pathOf(std::string_view uri, std::string& why);
    // PNG or JPEG bytes within the caps; on failure the pixels are empty and their error says why.
    static std::shared_ptr<const Pixels> decode(std::span<const uint8_t> bytes);

    // Engine hook, end of frame: hands the finished loads over.
    void endOfFrame();

  private:
    struct Job {
        std::weak_ptr<TextureRequest> request;
        std::string uri;
    };
    struct Outcome {
        std::weak_ptr<TextureRequest> request;
        std::shared_ptr<Texture> texture;
        std::string error;
    };

    static Outcome run(const Job& job);
    void work();

    RuntimeAssets& assets_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::vector<Outcome> finished_;
    bool busy_ = false;  // the worker holds a job
    bool stopping_ = false;
    std::thread worker_;  // started with the first load
};

}  // namespace vz
