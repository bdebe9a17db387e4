// Windows: the tests that use run_unprivileged() take files away with POSIX
// permission bits, which Windows does not have (its access tests are in
// tests/windows): they skip.
#include "tests/support/unprivileged.h"

namespace kestrow::test_support {

std::optional<std::string> run_unprivileged(const std::function<std::string()>&,
                                            const std::vector<std::string>&) {
    return std::nullopt;
}

}  // namespace kestrow::test_support
