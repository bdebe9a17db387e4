/*
 * Checks when poke() runs a gate's hook, by counting calls under extreme intervals instead of
 * sleeping.
 */
#include "engine/idle_gate.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kestrow::engine {
namespace {

TEST(IdleGate, CallsAtOnceThenOnlyAfterTheInterval) {
    int calls = 0;
    // An hour outlasts the loop, so only the first of the 1000 pokes gets through.
    IdleGate slow([&] { ++calls; }, std::chrono::hours(1));
    for (int i = 0; i < 1000; ++i)
        slow.poke();
    EXPECT_EQ(calls, 1);

    calls = 0;
    IdleGate eager([&] { ++calls; }, std::chrono::milliseconds(0));
    for (int i = 0; i < 5; ++i)
        eager.poke();
    EXPECT_EQ(calls, 5);
}

TEST(IdleGate, WithoutHookDoesNothingAndHookErrorsPropagate) {
    IdleGate none;
    none.poke();
    // No interval is needed here, since a first poke is not held back.
    IdleGate failing([] { throw std::runtime_error("window gone"); });
    EXPECT_THROW(failing.poke(), std::runtime_error);
}

}  // namespace
}  // namespace kestrow::engine
