/*
 * Checks the three result lists (All, Ok and Ng): their lines, the reasons and absolute paths
 * noted with them, and the notifications around each change. Lines go in through append() with an
 * optional note and are read back by list and index. An observer that records the list size at
 * each call shows whether it was told before or after the change. Two tests fill the lists again
 * after clear(), since notes left behind would attach themselves to the new lines.
 */
#include "engine/result_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrow::engine {
namespace {

// Writes down every notification, with the list's size at that moment.
struct EventLog final : ListObserver {
    // Holds a reference to the lists, which must outlive the log; the size is read from them
    // during each notification.
    explicit EventLog(const ResultLists& lists) : lists(lists) {}
    void about_to_append(ListId list, std::size_t index) override {
        log("about_to_append", list, index);
    }
    void appended(ListId list, std::size_t index) override { log("appended", list, index); }
    void about_to_clear(ListId list) override { log("about_to_clear", list, 0); }
    void cleared(ListId list) override { log("cleared", list, 0); }
    // The list is written as its number, which the expected texts rely on: 0 is All, 1 is Ok and 2
    // is Ng. Clearing has no index, so 0 is passed for it.
    void log(const char* what, ListId list, std::size_t index) {
        events.push_back(std::string(what) + " " + std::to_string(static_cast<int>(list)) + " " +
                         std::to_string(index) + " size " + std::to_string(lists.size(list)));
    }
    const ResultLists& lists;
    std::vector<std::string> events;
};

TEST(ResultLists, KeepsLinesAsBytesInOrderWithReasonsForNgAndAll) {
    ResultLists lists;
    // Bytes that are not valid UTF-8, one of them a backslash, have to come back unchanged.
    const std::string odd = "/d/\x95\x5C\xff.lzh";
    lists.append(ListId::All, odd);
    lists.append(ListId::Ng, odd, {"CRC mismatch", {}});
    lists.append(ListId::All, "/d/b.lzh");
    // The Ok list keeps no reason: this one reads back as empty below.
    lists.append(ListId::Ok, "/d/b.lzh", {"ignored", {}});
    lists.append(ListId::All, "/d/c.lzh", {"not checked: Permission denied", {}});
    lists.append(ListId::All, "/d/b.lzh");
    lists.append(ListId::Ng, "/d/b.lzh");
    lists.append(ListId::All, "/d/d.lzh", {"not checked: not a regular file", {}});

    EXPECT_EQ(lists.lines(ListId::All),
              (std::vector<std::string>{odd, "/d/b.lzh", "/d/c.lzh", "/d/b.lzh", "/d/d.lzh"}));
    EXPECT_EQ(lists.lines(ListId::Ok), (std::vector<std::string>{"/d/b.lzh"}));
    EXPECT_EQ(lists.line(ListId::Ng, 0), odd);
    EXPECT_EQ(lists.reason(ListId::Ng, 0), "CRC mismatch");
    EXPECT_EQ(lists.reason(ListId::Ng, 1), "");
    EXPECT_EQ(lists.reason(ListId::Ok, 0), "");
    const std::vector<std::string> all_reasons = {
        "", "", "not checked: Permission denied", "", "not checked: not a regular file", ""};
    // The lines with a reason lie between lines without one, so a reason stored under the wrong
    // index would show at a neighbour.
    for (std::size_t i = 0; i < all_reasons.size(); ++i)
        EXPECT_EQ(lists.reason(ListId::All, i), all_reasons[i]) << i;
    // The Ok list holds one line, so index 1 is the first one past its end.
    EXPECT_THROW(lists.line(ListId::Ok, 1), std::out_of_range);
}

TEST(ResultLists, TellsObserversAroundEachAppendAndClearInListOrder) {
    ResultLists lists;
    EventLog log(lists);
    lists.add_observer(&log);
    lists.append(ListId::All, "a");
    lists.append(ListId::Ng, "a", {"bad", {}});
    lists.clear();
    // The size tells the moment: 0 before the first append and 1 after it. clear() goes through
    // all three lists in order, the empty Ok list included.
    EXPECT_EQ(log.events, (std::vector<std::string>{
                              "about_to_append 0 0 size 0",
                              "appended 0 0 size 1",
                              "about_to_append 2 0 size 0",
                              "appended 2 0 size 1",
                              "about_to_clear 0 0 size 1",
                              "cleared 0 0 size 0",
                              "about_to_clear 1 0 size 0",
                              "cleared 1 0 size 0",
                              "about_to_clear 2 0 size 1",
                              "cleared 2 0 size 0",
                          }));

    lists.remove_observer(&log);
    lists.append(ListId::Ok, "b");
    // Still the ten events from before: a removed observer hears nothing of the append to Ok.
    EXPECT_EQ(log.events.size(), 10u);
    EXPECT_EQ(lists.size(ListId::Ok), 1u);
}

TEST(ResultLists, NgAbsolutePathsFollowTheNgListAndItsNotes) {
    ResultLists lists;
    lists.append(ListId::Ng, "rel/a.lzh", {"bad", "/work/rel/a.lzh"});
    lists.append(ListId::Ok, "rel/b.lzh", {"", "/work/rel/b.lzh"});
    lists.append(ListId::Ng, "/abs/c.lzh", {"bad", "/abs/c.lzh"});
    // Without a note the line itself stands in for the absolute path.
    lists.append(ListId::Ng, "/abs/d.lzh");
    EXPECT_EQ(lists.ng_absolute_paths(),
              (std::vector<std::string>{"/work/rel/a.lzh", "/abs/c.lzh", "/abs/d.lzh"}));
    EXPECT_EQ(lists.lines(ListId::Ng),
              (std::vector<std::string>{"rel/a.lzh", "/abs/c.lzh", "/abs/d.lzh"}));
    lists.clear();
    // Takes index 0 again, where "/work/rel/a.lzh" was noted before clear(). Even a relative line
    // is given back as written.
    lists.append(ListId::Ng, "e.lzh");
    EXPECT_EQ(lists.ng_absolute_paths(), (std::vector<std::string>{"e.lzh"}));
}

TEST(ResultLists, ClearDropsReasonsWithTheirLines) {
    ResultLists lists;
    for (int i = 0; i < 100; ++i) {
        lists.append(ListId::Ng, std::to_string(i), {"r", {}});
        lists.append(ListId::All, std::to_string(i), {"r", {}});
    }
    lists.clear();
    // Both lines reuse index 0, which had the reason "r" before; an empty reason shows that
    // clear() dropped it.
    lists.append(ListId::Ng, "x");
    lists.append(ListId::All, "x");
    EXPECT_EQ(lists.size(ListId::Ng), 1u);
    EXPECT_EQ(lists.reason(ListId::Ng, 0), "");
    EXPECT_EQ(lists.reason(ListId::All, 0), "");
}

}  // namespace
}  // namespace kestrow::engine
