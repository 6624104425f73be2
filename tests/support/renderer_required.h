#pragma once
// Renderer and preview-window tests need an X display and a working GL stack. Run by hand
// without them, they are skipped; ./vz test sets VZ_REQUIRE_RENDERER=1 and runs them on a
// virtual display, where a renderer or window that cannot start is a failure, so that a machine
// without GL cannot pass the suite with the renderer untested.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace vztest {

inline bool rendererRequired() {
    const char* required = std::getenv("VZ_REQUIRE_RENDERER");
    return required && std::string_view(required) == "1";
}

}  // namespace vztest

// Ends the current test (or its SetUp) for want of a renderer or display: a skip, or where the
// renderer is required a failure, with the reason either way.
#define VZ_NEEDS_RENDERER(reason)                                                       \
    do {                                                                                \
        if (::vztest::rendererRequired())                                               \
            FAIL() << "the renderer is required (VZ_REQUIRE_RENDERER=1): " << (reason); \
        GTEST_SKIP() << (reason);                                                       \
    } while (false)
