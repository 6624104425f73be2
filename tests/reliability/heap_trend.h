#pragma once
// The heap measure of long runs: the bytes in use, and their trend over rounds kept in constant
// space. A record that grew with the rounds (a list of every round's figure) would climb by its
// own size in the very heap it measures: 8 bytes a round, a mebibyte in ten minutes of soak.
#include <malloc.h>

#include <cstddef>

#ifdef __SANITIZE_ADDRESS__
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace vzrel {

// Bytes the program holds on the heap: the sanitizer's count where it owns the heap, else the
// allocator's bytes in use (small chunks and mapped ones). Unlike the resident set it does not
// depend on what the allocator keeps back or returns to the system.
inline size_t heapInUse() {
#ifdef __SANITIZE_ADDRESS__
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// The least-squares slope of figures taken at rounds 0, 1, 2, ..., and the first and last of
// them, updated about the running means rather than from plain sums of squares.
class HeapTrend {
  public:
    void add(double y) {
        if (rounds_ == 0) first_ = y;
        last_ = y;
        const double x = double(rounds_++);
        const double dx = x - meanX_;
        meanX_ += dx / double(rounds_);
        meanY_ += (y - meanY_) / double(rounds_);
        coXY_ += dx * (y - meanY_);
        coXX_ += dx * (x - meanX_);
    }

    size_t rounds() const { return rounds_; }
    double first() const { return first_; }
    double last() const { return last_; }
    double growth() const { return last_ - first_; }
    // Per round; 0 before two figures.
    double slope() const { return coXX_ > 0 ? coXY_ / coXX_ : 0; }

  private:
    size_t rounds_ = 0;
    double first_ = 0, last_ = 0;
    double meanX_ = 0, meanY_ = 0, coXY_ = 0, coXX_ = 0;
};

}  // namespace vzrel
