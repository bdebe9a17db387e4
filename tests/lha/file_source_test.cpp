// The file source shows the file's own bytes after every kind of move: reads
// that run across its buffer, seeks inside and outside the bytes it holds, and
// the short first read after a seek followed by a peek larger than that read;
// and a stretch's reads stop at its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

#include "lha/archive_file.h"
#include "lha/file_source.h"
#include "tests/lha/temp_file.h"

namespace kestrow::lha {
namespace {

using testing::Bytes;
using testing::TempFile;

// Bytes whose value tells their offset apart within any run looked at.
Bytes numbered_bytes(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// One move of the source and what it must show.
struct Step {
    enum class Kind { seek, peek, take } kind;
    std::uint64_t amount;  // the offset to seek to, or the bytes to peek or take
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

using enum Step::Kind;
constexpr std::size_t kBuffer = FileSource::kBufferSize;
constexpr std::size_t kAfterSeek = FileSource::kReadAfterSeek;

const Case kCases[] = {
    {"takes across the buffer", {{take, kBuffer - 3}, {take, 10}, {peek, ByteSource::kMaxPeek}}},
    {"peek larger than the read after a seek",
     {{seek, 3 * kBuffer / 2}, {peek, 1}, {peek, ByteSource::kMaxPeek}, {take, kBuffer}}},
    {"largest peek at once after a seek", {{seek, 5000}, {peek, ByteSource::kMaxPeek}}},
    {"take after a seek runs on past the short read",
     {{seek, kBuffer + 17}, {take, kAfterSeek}, {take, kBuffer}, {take, kBuffer}}},
    {"seek back inside the bytes held", {{take, 100}, {peek, 4000}, {seek, 50}, {take, 3000}}},
    {"seeks from header to header",
     {{seek, 70000},
      {peek, 30},
      {take, 30},
      {seek, 150000},
      {peek, 30},
      {seek, 151000},
      {peek, kAfterSeek + 1},
      {seek, 2 * kBuffer + 5},
      {take, kBuffer}}},
    {"seek near the end", {{seek, 3 * kBuffer - 10}, {peek, 64}, {take, 64}}},
};

TEST(FileSource, ShowsTheFilesBytesAfterEveryMove) {
    const Bytes bytes = numbered_bytes(3 * kBuffer);
    const TempFile temp(bytes, "numbered.bin");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ArchiveFile file(temp.path().c_str());
        ASSERT_TRUE(file.is_open()) << file.open_failure();
        FileSource src(file);
        for (const Step& step : c.steps) {
            const std::uint64_t at = src.position();
            const std::uint64_t expected_size =
                std::min<std::uint64_t>(step.amount, bytes.size() - std::min(at, bytes.size()));
            switch (step.kind) {
                case seek:
                    src.seek(step.amount);
                    EXPECT_EQ(src.position(), step.amount);
                    break;
                case peek: {
                    const auto shown = src.peek(step.amount);
                    ASSERT_EQ(shown.size(), expected_size) << "peek at " << at;
                    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), bytes.begin() + at))
                        << "peek at " << at;
                    EXPECT_EQ(src.position(), at);
                    break;
                }
                case take: {
                    std::uint64_t taken = 0;
                    while (taken < expected_size) {
                        const auto run = src.take(step.amount - taken);
                        ASSERT_FALSE(run.empty()) << "take at " << at + taken;
                        EXPECT_TRUE(std::equal(run.begin(), run.end(), bytes.begin() + at + taken))
                            << "take at " << at + taken;
                        taken += run.size();
                    }
                    EXPECT_EQ(src.position(), at + expected_size);
                    break;
                }
            }
        }
        EXPECT_TRUE(src.read_error().empty()) << src.read_error();
    }
}

// Overwrites `count` bytes of the file at `path` from `offset` with `value`.
void overwrite(const std::string& path, std::uint64_t offset, std::size_t count, char value) {
    std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(static_cast<std::streamoff>(offset));
    const std::string fill(count, value);
    out.write(fill.data(), static_cast<std::streamsize>(fill.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

// The bytes behind a stretch are changed on disk once the stretch has been
// taken: a source that read ahead past the stretch's end still shows the old
// ones.
TEST(FileSource, ReadsOfAStretchStopAtItsEnd) {
    struct Stretch {
        const char* name;
        std::uint64_t offset;
        std::uint64_t length;
    };
    const Stretch stretches[] = {
        {"shorter than the read after a seek", kBuffer + 1000, 100},
        {"longer than the read after a seek", kBuffer + 1000, kAfterSeek + 700},
        {"longer than the buffer", kBuffer + 5000, kBuffer + 300},
        {"inside the bytes held", 10, 20},
    };
    for (const Stretch& s : stretches) {
        SCOPED_TRACE(s.name);
        const Bytes bytes = numbered_bytes(3 * kBuffer);
        const TempFile temp(bytes, "stretch.bin");
        ArchiveFile file(temp.path().c_str());
        ASSERT_TRUE(file.is_open()) << file.open_failure();
        FileSource src(file);
        src.peek(100);  // the first buffer's bytes are held
        const std::uint64_t end = s.offset + s.length;
        src.seek_stretch(s.offset, end);
        std::uint64_t taken = 0;
        while (taken < s.length) {
            const auto run = src.take(s.length - taken);
            ASSERT_FALSE(run.empty());
            ASSERT_TRUE(std::equal(run.begin(), run.end(), bytes.begin() + s.offset + taken));
            taken += run.size();
        }
        if (s.offset >= kBuffer) {  // bytes held are not read again
            overwrite(temp.path(), end, 64, '\xEE');
            const auto after = src.peek(64);
            ASSERT_EQ(after.size(), 64u);
            EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](std::uint8_t b) {
                return b == 0xEE;
            })) << "bytes past the stretch were read before they were asked for";
        }
        // A peek past a stretch's end still shows all it asks for.
        src.seek_stretch(16, 24);
        const auto past = src.peek(ByteSource::kMaxPeek);
        ASSERT_EQ(past.size(), ByteSource::kMaxPeek);
        EXPECT_TRUE(std::equal(past.begin(), past.end(), bytes.begin() + 16));
        EXPECT_TRUE(src.read_error().empty()) << src.read_error();
    }
}

}  // namespace
}  // namespace kestrow::lha
