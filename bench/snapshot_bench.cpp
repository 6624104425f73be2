// A full-HD snapshot (the test suite's reference render of the showroom, scaled up smoothly to
// 1920 x 1080, so that it compresses like a rendered frame):
//   BM_SnapshotEncode      the viewer's encoder (libpng, level 1, Sub filter) into memory
//   BM_StbEncodePeer       stb_image_write, the encoder the viewer used before, into memory
//   BM_SnapshotFrameCost/async:<0|1>
//                          what the frame thread spends per snapshot: encoding and writing the
//                          file itself (0), or handing the frame to PngWriter (1); the writer's
//                          own time is waited for outside the clock after each batch
// Counters: ms_per_image, bytes (the PNG's size) on the first two.
// clang-format off
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop
// clang-format on

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/texture.h"
#include "render/Snapshot.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// Bilinear, so that the frame has the smooth gradients of a render rather than blocks.
vz::Pixels scaled(const vz::Pixels& from, int width, int height) {
    const uint8_t* src = from.data.get();
    auto at = [&](int x, int y, int k) {
        return float(src[(size_t(y) * size_t(from.width) + size_t(x)) * 4 + size_t(k)]);
    };
    auto data = std::shared_ptr<uint8_t[]>(new uint8_t[size_t(width) * size_t(height) * 4]);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float fx =
                std::max(0.0f, (float(x) + 0.5f) * float(from.width) / float(width) - 0.5f);
            const float fy =
                std::max(0.0f, (float(y) + 0.5f) * float(from.height) / float(height) - 0.5f);
            const int x0 = int(fx), y0 = int(fy);
            const int x1 = std::min(x0 + 1, from.width - 1), y1 = std::min(y0 + 1, from.height - 1);
            const float ax = fx - float(x0), ay = fy - float(y0);
            for (int k = 0; k < 4; ++k) {
                const float top = at(x0, y0, k) * (1 - ax) + at(x1, y0, k) * ax;
                const float bottom = at(x0, y1, k) * (1 - ax) + at(x1, y1, k) * ax;
                data[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(k)] =
                    uint8_t(top * (1 - ay) + bottom * ay + 0.5f);
            }
        }
    vz::Pixels out;
    out.width = width;
    out.height = height;
    out.data = std::move(data);
    return out;
}

// Made once for every case of the run.
const vz::Pixels& frame() {
    static const vz::Pixels pixels = [] {
        std::ifstream file(VZ_SOURCE_DIR "/tests/render/reference/showroom_outside.png",
                           std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
        auto decoded = vz::Texture::decodeImage(bytes);
        return decoded->data ? scaled(*decoded, kWidth, kHeight) : vz::Pixels{};
    }();
    return pixels;
}

template <typename Encode>
void timeEncoding(benchmark::State& state, Encode encode) {
    if (!frame().data) return state.SkipWithError("the reference render did not decode");
    std::vector<uint8_t> out;
    double ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        encode(out);
        benchmark::DoNotOptimize(out.data());
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count();
    }
    state.counters["bytes"] = double(out.size());
    state.counters["ms_per_image"] = ms / double(state.iterations());
}

void BM_SnapshotEncode(benchmark::State& state) {
    timeEncoding(state, [](std::vector<uint8_t>& out) {
        if (!vz::encodePng(frame(), out).empty()) out.clear();
    });
}
BENCHMARK(BM_SnapshotEncode)->Unit(benchmark::kMillisecond)->UseRealTime();

void appendTo(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

void BM_StbEncodePeer(benchmark::State& state) {
    timeEncoding(state, [](std::vector<uint8_t>& out) {
        out.clear();
        const vz::Pixels& f = frame();
        stbi_write_png_to_func(appendTo, &out, f.width, f.height, 4, f.data.get(), f.width * 4);
    });
}
BENCHMARK(BM_StbEncodePeer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SnapshotFrameCost(benchmark::State& state) {
    if (!frame().data) return state.SkipWithError("the reference render did not decode");
    const bool async = state.range(0) != 0;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "vzbench-snapshots";
    std::filesystem::create_directories(folder);
    vz::PngWriter writer;
    long long written = 0;
    for (auto _ : state) {
        const std::filesystem::path file =
            folder / ("frame" + std::to_string(written++ % 4) + ".png");
        if (async) {
            writer.write(frame(), file);
        } else {
            benchmark::DoNotOptimize(vz::writePng(frame(), file));
        }
        state.PauseTiming();
        writer.finish();  // one frame in flight at a time, as a script that snapshots now and then
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}
// A fixed count: the writer's time is outside the clock, so a timed minimum would ask for
// thousands of encodes.
BENCHMARK(BM_SnapshotFrameCost)
    ->ArgName("async")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(8);

}  // namespace
