#pragma once
// What a command that should change nothing must leave as it was, so that a test of such a
// command fails when it changes anything: every object of every open scene (its path, whether it
// is active itself, its local transform, its components and whether each is enabled, the
// materials its renderers show), the properties of those materials and of any others watched,
// the host calls made so far, and any values the test watches. Error lines are the test's own
// business.
//
//     const vztest::StateSnapshot state = vztest::StateSnapshot(viewer).watch("flag", c.flag);
//     ... the command ...
//     EXPECT_TRUE(state.unchanged());
//     EXPECT_TRUE(state.unchangedThrough(20, [&] { viewer.step(0.1f); }));
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/material.h"
#include "viewer/viewer.h"

namespace vztest {

class StateSnapshot {
  public:
    explicit StateSnapshot(vz::Viewer& viewer);

    // A material no renderer in the scenes shows, compared too.
    StateSnapshot& watch(const vz::Material& material);
    // A value compared as gtest prints it (a component's flag or field, a container), read
    // where it lives, or what a function, kept as a copy, returns.
    template <typename T>
    StateSnapshot& watch(std::string name, T&& value) {
        if constexpr (std::is_invocable_v<T>) {
            return watchText(std::move(name), [read = std::decay_t<T>(value)] {
                return ::testing::PrintToString(read());
            });
        } else {
            static_assert(std::is_lvalue_reference_v<T>, "a temporary is gone when compared");
            return watchText(std::move(name), [&value] { return ::testing::PrintToString(value); });
        }
    }

    // Success when everything reads as it did when taken; otherwise one line per difference.
    ::testing::AssertionResult unchanged() const;
    // Runs step (a frame, say) the given number of times and checks after each: a change that
    // is undone later still fails, naming the step after which it showed.
    ::testing::AssertionResult unchangedThrough(int steps, const std::function<void()>& step) const;

  private:
    using Entries = std::map<std::string, std::string>;
    StateSnapshot& watchText(std::string name, std::function<std::string()> read);
    Entries capture() const;

    vz::Viewer* viewer_;
    std::vector<const vz::Material*> materials_;
    std::vector<std::pair<std::string, std::function<std::string()>>> values_;
    Entries taken_;
};

}  // namespace vztest
