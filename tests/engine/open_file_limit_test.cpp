// The soft limit on open files is raised to the hard one.
#include "engine/open_file_limit.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace kestrow::engine {
namespace {

TEST(OpenFileLimit, SoftLimitIsRaisedToTheHardOne) {
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    if (saved.rlim_max < 64) GTEST_SKIP() << "the hard limit leaves no room to lower the soft one";
    rlimit low = saved;
    low.rlim_cur = 32;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    raise_open_file_limit();
    rlimit raised{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &raised), 0);
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(raised.rlim_cur, saved.rlim_max);
    EXPECT_EQ(raised.rlim_max, saved.rlim_max);
}

}  // namespace
}  // namespace kestrow::engine
