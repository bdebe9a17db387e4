// Lists and journals read line by line, counted ahead in large reads, and the
// --files-from reader that counts a file's entries before it streams them.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "app/console/input_file.h"
#include "app/console/line_reader.h"
#include "app/console/path_list.h"
#include "tests/engine/temp_tree.h"

namespace kestrow::console {
namespace {

using engine::testing::TempTree;

// Counts a file and reads it line by line, and expects the same number from both, for either line
// end and with a last unended line kept or passed over. A total that differed would put the
// progress of a list wrong.
TEST(CountLines, CountsWhatTheLineReaderGives) {
    // The border cases below are built around this number, so they test the borders only while it
    // equals the real read size.
    constexpr std::size_t kPiece = 1024 * 1024;  // the counting read's size
    std::string many;
    // The lines grow from 2 bytes ("p0") to 7, 1,488,890 bytes in all, so the text runs past the
    // first piece.
    for (int i = 0; i < 200'000; ++i) {
        many += 'p';
        many += std::to_string(i);
        many += '\n';
    }
    struct Case {
        std::string name;
        std::string text;   // with '\n' ends; the same with NUL ends is counted too
        std::size_t kept;   // lines with a last unended one kept
        std::size_t ended;  // lines with it passed over
    };
    // The two counts differ by one just where text follows the last line end: "a\nb" gives 2 kept
    // and 1 ended, "a\n" gives 1 and 1.
    const Case cases[] = {
        {"empty", "", 0, 0},
        {"one unended", "a", 1, 0},
        {"one", "a\n", 1, 1},
        {"unended after one", "a\nb", 2, 1},
        {"empty lines", "\n\n", 2, 2},
        {"empty line last", "a\nb\n\n", 3, 3},
        {"end at a piece's end", std::string(kPiece - 1, 'x') + "\ny", 2, 1},
        {"end at a piece's start", std::string(kPiece, 'x') + "\n", 1, 1},
        {"a line over a piece", std::string(kPiece + 10, 'x'), 1, 0},
        {"many over several pieces", many, 200'000, 200'000},
    };
    TempTree tree;
    for (const Case& c : cases) {
        for (const char end : {'\n', '\0'}) {
            SCOPED_TRACE(c.name + (end == '\0' ? " (NUL)" : ""));
            std::string text = c.text;
            for (char& byte : text) {
                if (byte == '\n') byte = end;
            }
            tree.file("list", text);
            for (const bool keep : {true, false}) {
                const std::size_t expected = keep ? c.kept : c.ended;
                // Each reading opens the file anew, so neither depends on where the other stopped.
                InputFile counted(tree.path("list"));
                EXPECT_EQ(count_lines(counted, end, keep), expected) << keep;
                InputFile read(tree.path("list"));
                LineReader lines(read, end, keep);
                std::size_t given = 0;
                for (std::string line; lines.next(line);)
                    ++given;
                EXPECT_EQ(given, expected) << keep;
            }
        }
    }
    // A file that is not there counts as 0, the same as an empty one, so the count alone does not
    // tell them apart.
    InputFile missing(tree.path("missing"));
    EXPECT_EQ(count_lines(missing, '\n', true), 0u);
}

// Takes every path of a list, waiting (at most 10 s a path) when it says Wait.
class Taker {
public:
    // The returned function holds a pointer to this object, so a Taker must outlive the list it is
    // given to; the tests declare it first.
    std::function<void()> arrived() {
        return [this] {
            const std::lock_guard lock(mutex_);
            ++arrivals_;
            woken_.notify_one();
        };
    }
    // The paths, and the list's progress as it stood when the first was taken.
    std::vector<std::string> take_all(PathList& list, ListProgress& at_first) {
        std::vector<std::string> paths;
        std::string path;
        while (true) {
            // The count has to be read before take(). If a path arrives after take() said Wait but
            // before the wait begins, arrivals_ already differs from seen and the wait ends at
            // once. Read later, that arrival would go unnoticed and the wait could run its full 10
            // s.
            std::size_t seen = 0;
            {
                const std::lock_guard lock(mutex_);
                seen = arrivals_;
            }
            const PathList::Next next = list.take(path);
            if (next == PathList::Next::End) return paths;
            if (next == PathList::Next::Path) {
                if (paths.empty()) at_first = list.progress();
                paths.push_back(path);
                continue;
            }
            std::unique_lock lock(mutex_);
            if (!woken_.wait_for(lock, std::chrono::seconds(10),
                                 [&] { return arrivals_ != seen; })) {
                // Gives back what came so far, so a lost wake-up fails the test instead of hanging
                // it.
                ADD_FAILURE() << "no path came within 10 s";
                return paths;
            }
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    std::size_t arrivals_ = 0;
};

TEST(PathList, AFileIsCountedBeforeItsFirstPath) {
    TempTree tree;
    // The length is given because the text holds NULs. It is 19 bytes plus the literal's own
    // closing NUL, which ends "last"; the two NULs in a row make the empty entry.
    tree.file("list", std::string("a.lzh\0b c.lzh\0\0last", 20));
    Taker taker;
    PathList list(tree.path("list"), '\0', taker.arrived());
    ListProgress first;
    EXPECT_EQ(taker.take_all(list, first),
              (std::vector<std::string>{"a.lzh", "b c.lzh", "", "last"}));
    // The total is there with the first path, when just that one has been taken.
    EXPECT_EQ(first.total, 4u);
    EXPECT_EQ(first.taken, 1u);
    const ListProgress last = list.progress();
    EXPECT_EQ(last.total, 4u);
    EXPECT_EQ(last.read, 4u);
    EXPECT_EQ(last.taken, 4u);
}

#ifndef _WIN32
TEST(PathList, APipeIsStreamedUncounted) {
    TempTree tree;
    const std::string fifo = tree.path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for writing blocks until someone opens it for reading, so the writer needs a
    // thread of its own.
    std::thread writer([&] {
        FILE* file = std::fopen(fifo.c_str(), "w");
        if (file == nullptr) return;
        std::fputs("one.lzh\ntwo.lzh\n", file);
        std::fclose(file);
    });
    Taker taker;
    {
        PathList list(fifo, '\n', taker.arrived());
        ListProgress first;
        EXPECT_EQ(taker.take_all(list, first), (std::vector<std::string>{"one.lzh", "two.lzh"}));
        // What is read from a pipe is gone from it, so counting ahead would use up the paths; the
        // total stays unset even at the end, while the paths read are still counted.
        EXPECT_FALSE(first.total);
        EXPECT_FALSE(list.progress().total);
        EXPECT_EQ(list.progress().read, 2u);
    }
    writer.join();
}
#endif

}  // namespace
}  // namespace kestrow::console
