// Test code that needs file permissions to hold, run so that they do also
// when the tests run as root (as they do in CI and on the developers' machines).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrow::test_support {

// Why a test skips when run_unprivileged() returns nothing.
#ifdef _WIN32
inline constexpr const char* kNoUnprivilegedUser =
    "POSIX permission bits: Windows has none (see tests/windows for its access tests)";
#else
inline constexpr const char* kNoUnprivilegedUser =
    "running as root, and no switch to the user \"nobody\" is possible here";
#endif

// Runs `code` where file permissions apply to it, and returns what it returned
// (a test's findings, to be checked by the caller).
// As an ordinary user it runs here. As root it runs in a child process that
// has switched to the user "nobody" for good; `owned` (files and folders, with
// all they hold) is first handed to that user, so that the code may write
// there and lock itself out as the test's own user would. An exception thrown
// by `code` there comes back as "exception: " and its message.
// Returns nothing when root cannot switch (no such user, or the switch is
// refused), and on Windows.
std::optional<std::string> run_unprivileged(const std::function<std::string()>& code,
                                            const std::vector<std::string>& owned = {});

}  // namespace kestrow::test_support
