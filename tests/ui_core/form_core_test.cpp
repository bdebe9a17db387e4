// The main window's decisions, on plain fakes of its controls and dialogs.
#include "ui_core/form_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "tests/ui_core/fake_form.h"

namespace kestrow::ui_core::testing {
namespace {

using engine::ListId;
using engine::testing::CurrentFolder;
using engine::testing::Lines;
using engine::testing::TempTree;

// Two good and two damaged archives, one of them in a sub-folder, and a text file.
void make_sample(const TempTree& tree) {
    // The extensions come in three spellings (.lzh, .LZH, .Lzh), so "*.lzh" has to match without
    // regard to case to find four files. "*.*" takes notes.txt as well and finds five. The tests
    // expect the names holding "bad" in the NG list.
    for (const char* name :
         {"good1.lzh", "bad1.lzh", "notes.txt", "sub/GOOD2.LZH", "sub/deeper/bad2.Lzh"}) {
        tree.file(name);
    }
}

// Order and repeats are dropped, so a comparison of two sets tells which paths are present and
// nothing about how they were listed.
std::set<std::string> as_set(const Lines& lines) {
    return {lines.begin(), lines.end()};
}

// "f7.lzh", "f12bad.lzh": names that sort as they are made.
std::string numbered(const std::string& folder, int number, bool bad = false) {
    // The folder goes in front as it stands, so the caller supplies its slash: numbered("one/", 3)
    // gives "one/f3.lzh", and numbered("", 100, true) gives "f100bad.lzh".
    std::string name = folder;
    name += 'f';
    name += std::to_string(number);
    if (bad) name += "bad";
    name += ".lzh";
    return name;
}

// Walks both lists forward once, so the lines of part must stand in whole in the same order,
// though other lines may lie between them. An empty part is a subsequence of anything.
bool is_subsequence(const Lines& part, const Lines& whole) {
    auto at = whole.begin();
    for (const std::string& line : part) {
        at = std::find(at, whole.end(), line);
        if (at == whole.end()) return false;
        // Steps past the match, so a repeated line needs a second match of its own: {a, a} is no
        // subsequence of {a, b}.
        ++at;
    }
    return true;
}

// Makes a check last long enough for the window to handle events while it runs, which the tests
// using on_events depend on. It takes the place of any during_check hook set before.
void slow_checks(Form& form, std::chrono::milliseconds each) {
    // The duration is captured by value because the hook is called long after this function has
    // returned.
    form.archive_check.during_check = [each](const std::string&, const engine::ProgressHook&) {
        std::this_thread::sleep_for(each);
    };
}

TEST(FormCreate, WithoutArgumentsShowsTheCurrentFolderAndChecksNothing) {
    TempTree tree;
    // Without arguments the folder box is filled from the current folder, so the test makes the
    // tree the current one first.
    const CurrentFolder in(tree.root());
    Form form;
    // Starts on another page, so that finding ALL afterwards shows FormCreate chose it.
    form.controls.page = ListId::Ng;
    form.core.FormCreate({});
    EXPECT_EQ(form.controls.edtDir, tree.root());
    EXPECT_EQ(form.controls.page, ListId::All);
    EXPECT_TRUE(form.controls.drops_accepted);
    EXPECT_EQ(form.controls.status, (StatusText{"", "ALL 0   OK 0   NG 0"}));
    // With no argument there is nothing waiting for the activation: no archive is checked and no
    // message appears.
    form.core.FormActivate();
    EXPECT_TRUE(form.archive_check.paths().empty());
    EXPECT_TRUE(form.dialogs.messages.empty());
}

TEST(FormCreate, FolderArgumentIsCheckedOnceAtTheFirstActivation) {
    TempTree tree;
    make_sample(tree);
    struct Case {
        std::vector<std::string> extra;
        std::string mask;
        std::size_t checked;
    };
    // The second argument becomes the mask and later ones ("x", "y") change nothing. The default
    // "*.lzh" finds the four archives of the sample, "*.*" also notes.txt, hence 4 and 5.
    for (const Case& c :
         {Case{{}, "*.lzh", 4}, Case{{"*.*"}, "*.*", 5}, Case{{"*.*", "x", "y"}, "*.*", 5}}) {
        Form form;
        std::vector<std::string> arguments = {tree.root()};
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        form.core.FormCreate(arguments);
        EXPECT_EQ(form.controls.edtDir, tree.root());
        EXPECT_EQ(form.controls.cbExt, c.mask);
        EXPECT_TRUE(form.archive_check.paths().empty());  // not before the activation

        form.core.FormActivate();
        EXPECT_EQ(form.archive_check.paths().size(), c.checked) << c.mask;
        EXPECT_EQ(form.dialogs.messages, Lines{kFinished});
        // A window is activated again whenever the user comes back to it. The folder check must
        // not run a second time, so both the paths and the messages keep their counts.
        form.core.FormActivate();
        EXPECT_EQ(form.archive_check.paths().size(), c.checked);
        EXPECT_EQ(form.dialogs.messages.size(), 1u);
    }
}

TEST(FormCreate, FileArgumentIsCheckedAtOnce) {
    TempTree tree;
    make_sample(tree);
    const CurrentFolder in(tree.root());
    struct Case {
        std::vector<std::string> arguments;
        Lines all;
        Lines ng;
        std::string mask;
    };
    // Relative names are listed with their full path, resolved against the current folder. A file
    // that does not exist gets one ALL line ending in ":Not Found" and no NG line, since nothing
    // was found to be damaged.
    const Case cases[] = {
        {{"bad1.lzh"}, {tree.path("bad1.lzh")}, {tree.path("bad1.lzh")}, "*.lzh"},
        {{"notes.txt", "*.*"}, {tree.path("notes.txt")}, {}, "*.*"},
        {{"gone.lzh"}, {tree.path("gone.lzh") + ":Not Found"}, {}, "*.lzh"},
    };
    for (const Case& c : cases) {
        Form form;
        form.core.FormCreate(c.arguments);
        EXPECT_EQ(form.lines(ListId::All), c.all);
        EXPECT_EQ(form.lines(ListId::Ng), c.ng);
        EXPECT_EQ(form.controls.cbExt, c.mask);
        // A file argument leaves the folder box empty; a folder argument is what fills it.
        EXPECT_EQ(form.controls.edtDir, "");
        // The views must have been brought up to date within FormCreate, because the activation
        // that follows adds nothing.
        EXPECT_GE(form.controls.show_lines_calls, 1u);
        EXPECT_TRUE(form.dialogs.messages.empty());
        form.core.FormActivate();
        EXPECT_EQ(form.lines(ListId::All), c.all);  // nothing more is checked
    }
}

TEST(BtnStartClick, FillsTheListsAndEndsWithFinishedInTheCheckingLook) {
    TempTree tree;
    make_sample(tree);
    Form form;
    std::vector<Look> looks;
    // The 40 ms per archive leave time for at least one round of events during the check; without
    // one, looks would stay empty and the ASSERT below would end the test.
    slow_checks(form, std::chrono::milliseconds(40));
    // Runs whenever the window handles its events, so it samples the look the user would see at
    // those moments.
    form.controls.on_events = [&] { looks.push_back(form.controls.look); };
    form.check(tree.root());

    // Compared as sets, because this test does not depend on the order in which the scan meets
    // files and sub-folders.
    EXPECT_EQ(
        as_set(form.lines(ListId::All)),
        (std::set<std::string>{tree.path("good1.lzh"), tree.path("bad1.lzh"),
                               tree.path("sub/GOOD2.LZH"), tree.path("sub/deeper/bad2.Lzh")}));
    EXPECT_EQ(as_set(form.lines(ListId::Ok)),
              (std::set<std::string>{tree.path("good1.lzh"), tree.path("sub/GOOD2.LZH")}));
    // OK and NG may leave lines out, but those they hold keep the order of ALL.
    EXPECT_TRUE(is_subsequence(form.lines(ListId::Ok), form.lines(ListId::All)));
    EXPECT_TRUE(is_subsequence(form.lines(ListId::Ng), form.lines(ListId::All)));
    ASSERT_FALSE(looks.empty());
    for (const Look& look : looks)
        EXPECT_EQ(look, kChecking);
    EXPECT_EQ(form.dialogs.messages, Lines{kFinished});
    // The message box opens while the window still has its checking look; the idle look comes back
    // after the box is closed. Swapping these two steps would fail here.
    EXPECT_EQ(form.dialogs.looks_at_message, std::vector<Look>{kChecking});
    EXPECT_EQ(form.controls.look, kIdle);
    // The hold on the lists taken for the check must be released by its end, or the views would
    // stay frozen.
    EXPECT_FALSE(form.controls.lists_held);
    EXPECT_FALSE(form.core.checking());
}

TEST(BtnStartClick, StartedByTheWindowShowsNoMessage) {
    TempTree tree;
    make_sample(tree);
    Form form;
    form.controls.edtDir = tree.root();
    // The same check as from the button, with the same four lines. The sender alone makes the
    // difference: Form1 leaves out the closing message.
    form.core.btnStartClick(Sender::Form1);
    EXPECT_EQ(form.lines(ListId::All).size(), 4u);
    EXPECT_TRUE(form.dialogs.messages.empty());
    EXPECT_EQ(form.controls.look, kIdle);
}

TEST(BtnStartClick, TwoChecksInARowAppend) {
    TempTree tree;
    make_sample(tree);
    Form form;
    form.check(tree.root());
    const Lines first = form.lines(ListId::All);
    form.check(tree.root());
    // The second check has to add the same lines in the same order behind the first ones, so four
    // lines become eight and no path is merged with its earlier line.
    Lines twice = first;
    twice.insert(twice.end(), first.begin(), first.end());
    EXPECT_EQ(form.lines(ListId::All), twice);
    EXPECT_EQ(form.dialogs.messages, (Lines{kFinished, kFinished}));
}

// The click that stops a check is told apart from the one that starts it by
// the layer's own state: the fake's caption is never read back.
TEST(BtnStartClick, ASecondClickDuringTheCheckStopsItAndKeepsTheLines) {
    TempTree tree;
    // Numbers 100 to 129 all have three digits, so their order as text is their order as numbers.
    // Every third file, beginning with f100bad.lzh, is damaged, which puts lines in both OK and
    // NG.
    for (int i = 0; i < 30; ++i)
        tree.file(numbered("", 100 + i, i % 3 == 0));
    // A complete check, one archive at a time, gives the order against which the lines of the
    // stopped check are compared.
    Form one_at_a_time(1);
    one_at_a_time.check(tree.root());
    const Lines scan_order = one_at_a_time.lines(ListId::All);

    Form form(1);
    slow_checks(form, std::chrono::milliseconds(10));
    // Zero means not clicked yet. It also keeps the handler from clicking again in later rounds of
    // events.
    std::size_t shown_when_clicked = 0;
    form.controls.on_events = [&] {
        if (shown_when_clicked == 0 && form.lines(ListId::All).size() >= 3) {
            shown_when_clicked = form.lines(ListId::All).size();
            form.controls.look.caption = "anything";  // what a toolkit shows does not matter
            // This click arrives from inside the btnStartClick that is running the check, so the
            // handler is entered a second time. The inner call asks for the stop, and the outer
            // one ends the check and shows the message.
            form.core.btnStartClick(Sender::btnStart);
        }
    };
    form.check(tree.root());
    EXPECT_EQ(form.dialogs.messages, Lines{kInterrupted});
    const Lines all = form.lines(ListId::All);
    // Lines already shown when the click came must survive it, and fewer than all 30 shows that
    // the stop took effect.
    EXPECT_GE(all.size(), shown_when_clicked);
    EXPECT_LT(all.size(), scan_order.size());
    // What remains is an unbroken beginning of the full order: no archive is skipped and none is
    // listed ahead of an earlier one.
    EXPECT_EQ(all, Lines(scan_order.begin(), scan_order.begin() + all.size()));
    // Every line in ALL has its verdict in OK or NG, so the stop leaves no archive entered in one
    // list but missing from the other.
    EXPECT_EQ(form.lines(ListId::Ok).size() + form.lines(ListId::Ng).size(), all.size());
    EXPECT_EQ(form.controls.look, kIdle);
}

TEST(BtnStartClick, AnErrorInsideTheCheckRestoresIdleAndLeavesTheHandler) {
    TempTree tree;
    for (int i = 0; i < 20; ++i)
        tree.file(numbered("", i));
    Form form;
    // One archive of twenty makes the check itself fail, which is different from a damaged
    // archive: there is no result to list for it.
    form.archive_check.during_check = [](const std::string& path, const engine::ProgressHook&) {
        if (file_name(path) == "f7.lzh") throw std::runtime_error("行を挿入できません");
    };
    form.controls.edtDir = tree.root();
    // The error has to come out of the click handler unchanged in type, after the window has been
    // put back to idle.
    EXPECT_THROW(form.core.btnStartClick(Sender::btnStart), std::runtime_error);
    EXPECT_TRUE(form.dialogs.messages.empty());
    EXPECT_EQ(form.controls.look, kIdle);
    EXPECT_FALSE(form.core.checking());
    const Lines all = form.lines(ListId::All);
    // Whatever was listed before the error stays, in ALL and OK alike; the archive that raised it
    // appears nowhere. How many lines that is depends on timing, so no number is expected.
    EXPECT_EQ(form.lines(ListId::Ok), all);
    EXPECT_EQ(std::count(all.begin(), all.end(), tree.path("f7.lzh")), 0);

    // Nothing of the failed check turns up in the next one.
    form.archive_check.during_check = nullptr;
    // Empties the lists first, so the 20 lines counted below belong to the second check alone. A
    // leftover result or error of the failed one would show as an extra line or a throw.
    form.core.New1Click();
    form.check(tree.root());
    EXPECT_EQ(form.lines(ListId::All).size(), 20u);
    EXPECT_EQ(form.dialogs.messages, Lines{kFinished});
}

TEST(BtnStartClick, ViewsThatFailToCatchUpAreReportedLaterAndTheWindowIsIdle) {
    TempTree tree;
    tree.file("a.lzh");
    tree.file("b.lzh");
    Form form;
    form.archive_check.during_check = [](const std::string& path, const engine::ProgressHook&) {
        if (file_name(path) == "b.lzh") throw std::runtime_error("行を挿入できません");
    };
    // Drawing the lines fails only once checking() has become false, that is when the views catch
    // up at the end. During the check itself they draw normally.
    form.controls.fail_show_lines = [&] { return !form.core.checking(); };
    form.controls.edtDir = tree.root();
    // Two errors meet here. The one from the check leaves the handler, while the one from the
    // views goes to the window's report, so neither replaces the other and the idle look is still
    // reached.
    EXPECT_THROW(form.core.btnStartClick(Sender::btnStart), std::runtime_error);
    EXPECT_EQ(form.controls.look, kIdle);
    EXPECT_EQ(form.controls.reported, Lines{"メモリが不足しています."});
}

TEST(FormCloseQuery, ClosesAtOnceWhenIdle) {
    Form form;
    EXPECT_TRUE(form.core.FormCloseQuery());
    EXPECT_EQ(form.controls.close_later_calls, 0u);
}

// An archive that would take hours: closing the window gives it up at once.
TEST(FormCloseQuery, DuringACheckStopsItGivesUpTheArchiveAndClosesAfterwards) {
    TempTree tree;
    make_sample(tree);
    Form form;
    // Atomic because the hook sets it where the archive is checked while the window's event
    // handler reads it.
    std::atomic<bool> endless_started{false};
    form.archive_check.during_check = [&](const std::string&,
                                          const engine::ProgressHook& progress) {
        endless_started = true;
        // The loop has no end of its own. It is left when progress() throws, so a close that
        // merely waited for the current archive would hang the test.
        while (true) {
            progress();  // throws once the check is given up
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    // Starts as true so that the close is asked for once: the first answer is false, and that
    // stops further calls.
    bool close_now = true;
    form.controls.on_events = [&] {
        if (endless_started && close_now) close_now = form.core.FormCloseQuery();
    };
    form.controls.edtDir = tree.root();
    const auto started = std::chrono::steady_clock::now();
    form.core.btnStartClick(Sender::btnStart);
    // A generous limit that catches a slow way out without depending on the speed of the machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_FALSE(close_now);
    EXPECT_TRUE(form.dialogs.messages.empty());  // no box left behind
    // FormCloseQuery refuses the close while the check runs; the end of the check then asks for it
    // again, exactly once.
    EXPECT_EQ(form.controls.close_later_calls, 1u);
    EXPECT_EQ(form.controls.look, kIdle);
}

TEST(WMDropFiles, FoldersGoThroughTheStartButtonFilesAreCheckedOneMessageAtTheEnd) {
    TempTree tree;
    tree.file("one/a.lzh");
    tree.file("two/b_bad.lzh");
    tree.file("loose.txt");
    Form form;
    // The paths are handled in the order dropped. The folders go through the mask, but loose.txt
    // is checked although "*.lzh" does not match it, because it was named directly.
    form.core.WMDropFiles({tree.path("one"), tree.path("two"), tree.path("loose.txt")});
    EXPECT_EQ(form.lines(ListId::All),
              (Lines{tree.path("one/a.lzh"), tree.path("two/b_bad.lzh"), tree.path("loose.txt")}));
    EXPECT_EQ(form.lines(ListId::Ng), Lines{tree.path("two/b_bad.lzh")});
    // Two folder checks and one file would otherwise bring up several boxes; the drop shows a
    // single one after its last path.
    EXPECT_EQ(form.dialogs.messages, Lines{kFinished});
    // Each folder is written to the folder box as its turn comes, so the last folder stays there.
    // A dropped file does not touch the box.
    EXPECT_EQ(form.controls.edtDir, tree.path("two"));
    EXPECT_EQ(form.controls.look, kIdle);
}

TEST(WMDropFiles, AMissingPathIsNotFoundAndTheMessageStillShows) {
    TempTree tree;
    Form form;
    form.core.WMDropFiles({tree.path("gone")});
    // A path that is neither folder nor file is treated like a missing file argument: a note in
    // ALL, and the drop carries on to its message.
    EXPECT_EQ(form.lines(ListId::All), Lines{tree.path("gone") + ":Not Found"});
    EXPECT_EQ(form.dialogs.messages, Lines{kFinished});
}

TEST(WMDropFiles, AStopDuringTheFirstFolderSkipsTheRest) {
    TempTree tree;
    for (int i = 0; i < 10; ++i)
        tree.file(numbered("one/", i));
    tree.file("two/g.lzh");
    tree.file("h.lzh");
    Form form(1);
    slow_checks(form, std::chrono::milliseconds(10));
    // Clicks as soon as the first line is listed, and again in any later round of events, so
    // repeated stop requests must be harmless.
    form.controls.on_events = [&] {
        if (!form.lines(ListId::All).empty()) form.core.btnStartClick(Sender::btnStart);
    };
    form.core.WMDropFiles({tree.path("one"), tree.path("two"), tree.path("h.lzh")});
    EXPECT_EQ(form.dialogs.messages, Lines{kInterrupted});
    // The stop ends the whole drop, not just the folder being checked: neither two/g.lzh nor h.lzh
    // may be listed.
    for (const std::string& line : form.lines(ListId::All))
        EXPECT_TRUE(line.starts_with(tree.path("one/"))) << line;
    // The box still names the first folder, which shows that the second was not even begun.
    EXPECT_EQ(form.controls.edtDir, tree.path("one"));
}

// A drop handled while a check waits for its workers: a folder only asks the
// running check to stop, a file is checked at once among the check's lines.
TEST(WMDropFiles, DuringACheckAFolderStopsItAndAFileIsCheckedAtOnce) {
    TempTree tree;
    for (int i = 0; i < 20; ++i)
        tree.file(numbered("run/", i));
    tree.file("other/x.lzh");
    tree.file("dropped_bad.lzh");
    Form form(1);
    slow_checks(form, std::chrono::milliseconds(10));
    bool dropped = false;
    form.controls.on_events = [&] {
        // Two lines prove that the check is well under way, and the flag keeps the drop from being
        // repeated in the next round of events.
        if (dropped || form.lines(ListId::All).size() < 2) return;
        dropped = true;
        // The file comes first in the drop, so it is checked before the folder asks for the stop.
        form.core.WMDropFiles({tree.path("dropped_bad.lzh"), tree.path("other")});
    };
    form.check(tree.path("run"));
    const Lines all = form.lines(ListId::All);
    EXPECT_EQ(std::count(all.begin(), all.end(), tree.path("dropped_bad.lzh")), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), tree.path("other/x.lzh")), 0);
    // All 20 archives of the run plus the dropped one would make 21, so fewer means the folder did
    // stop the check.
    EXPECT_LT(all.size(), 21u);
    // The archives of the run are all good, which leaves the dropped file as the single NG line.
    EXPECT_EQ(form.lines(ListId::Ng), Lines{tree.path("dropped_bad.lzh")});
    // The folder box changes even though the folder is not checked: the name is entered before the
    // start button is pressed on the drop's behalf, and that press acts as a stop.
    EXPECT_EQ(form.controls.edtDir, tree.path("other"));
    // The drop's message (the folder asked for a stop), then the check's.
    EXPECT_EQ(form.dialogs.messages, (Lines{kInterrupted, kInterrupted}));
    EXPECT_EQ(form.controls.look, kIdle);
}

TEST(New1Click, EmptiesTheListsAndTheStatusBarsCountsAndKeepsThePage) {
    TempTree tree;
    make_sample(tree);
    Form form;
    // The note this leaves in the status bar would otherwise be missing from the test: New has to
    // clear the message as well as the counts.
    form.check(tree.path("missing"));  // leaves a note
    form.check(tree.root());
    form.controls.page = ListId::Ok;
    form.core.New1Click();
    for (const ListId list : engine::kAllLists)
        EXPECT_TRUE(form.lines(list).empty());
    EXPECT_EQ(form.controls.page, ListId::Ok);
    // New empties results, not settings: the folder stays, so Start can be pressed again straight
    // away.
    EXPECT_EQ(form.controls.edtDir, tree.root());
    EXPECT_EQ(form.controls.status, (StatusText{"", "ALL 0   OK 0   NG 0"}));
    form.check(tree.root());
    EXPECT_EQ(form.lines(ListId::All).size(), 4u);
}

// New, Save and the folder chooser are disabled while a check runs; reached
// anyway (a shortcut, a queued event) they do nothing.
TEST(DisabledCommands, DoNothingWhenReachedDuringACheck) {
    TempTree tree;
    make_sample(tree);
    Form form(1);
    slow_checks(form, std::chrono::milliseconds(10));
    // Both dialogs have an answer ready, so a command that did run would leave a trace: "/usr" in
    // the folder box or a saved file.
    form.dialogs.chooser_answer = "/usr";
    form.dialogs.save_answer = tree.path("list.txt");
    form.controls.on_events = [&] {
        form.core.New1Click();
        form.core.Save1Click();
        form.core.sbDirChoiceClick();
    };
    form.check(tree.root());
    // All four lines are present at the end although New was called in every round of events
    // during the check.
    EXPECT_EQ(form.lines(ListId::All).size(), 4u);
    EXPECT_TRUE(form.dialogs.chooser_starts.empty());
    EXPECT_TRUE(form.dialogs.save_requests.empty());
    EXPECT_EQ(form.controls.edtDir, tree.root());
}

TEST(Status, ProgressWhileCheckingTotalsAndTheReasonOfTheSelectedNgLineWhenIdle) {
    TempTree tree;
    tree.file("a.lzh");
    tree.file("b_bad.lzh");
    tree.file("c.lzh");
    Form form(1);
    slow_checks(form, std::chrono::milliseconds(40));
    std::vector<StatusText> seen;
    form.controls.on_events = [&] { seen.push_back(form.controls.status); };
    form.check(tree.root());
    // Three archives of 40 ms, one after another, take at least 120 ms, enough for more than one
    // round of events.
    ASSERT_GE(seen.size(), 2u);
    const StatusText& late = seen.back();
    EXPECT_TRUE(late.counts.starts_with("ALL ")) << late.counts;
    // The rate belongs to a running check; the idle status compared below has the three totals
    // alone.
    EXPECT_NE(late.counts.find("files/s"), std::string::npos) << late.counts;
    // While checking, the message is either empty or a path inside the folder being checked.
    EXPECT_TRUE(late.message.empty() || late.message.starts_with(tree.root())) << late.message;

    EXPECT_EQ(form.controls.status, (StatusText{"", "ALL 3   OK 2   NG 1"}));
    form.controls.page = ListId::Ng;
    // Selects the first NG line. The reason is looked up for the page shown and its selected line,
    // so both have to be set before show_status.
    form.controls.current_line[static_cast<int>(ListId::Ng)] = 0;
    form.core.show_status();
    EXPECT_EQ(form.controls.status.message, "damaged data");
    // Back on ALL, the NG selection no longer counts and the reason disappears, though that line
    // is still selected on its own page.
    form.controls.page = ListId::All;
    form.core.show_status();
    EXPECT_EQ(form.controls.status.message, "");
}

// Drawing takes the processors from the workers: during a check the new
// lines and the counts are drawn a few times a second, not at every result.
TEST(Status, RunningCheckIsDrawnAtMostFiveTimesASecond) {
    TempTree tree;
    for (int i = 0; i < 20; ++i)
        tree.file(std::to_string(i) + ".lzh");
    Form form(1);
    // 20 archives of 25 ms take at least half a second, so several drawings fall due while there
    // are far more results than drawings.
    slow_checks(form, std::chrono::milliseconds(25));
    std::size_t statuses = 0;
    std::size_t line_updates = 0;
    std::chrono::steady_clock::duration took{};
    const auto start = std::chrono::steady_clock::now();
    // The window handles its events after each drawing: the last time it
    // does so during the check counts every drawing of the check.
    form.controls.on_events = [&] {
        statuses = form.controls.show_status_calls;
        line_updates = form.controls.show_lines_calls;
        took = std::chrono::steady_clock::now() - start;
    };
    form.check(tree.root());
    // The limits below mean something only if the check ran to its end.
    ASSERT_EQ(form.archive_check.paths().size(), 20u);
    // At once when the check starts, then once per fifth of a second at most;
    // the lines once more when the check ends.
    const auto most = 1 + static_cast<std::size_t>(took / std::chrono::milliseconds(200));
    EXPECT_GE(statuses, 2u);
    EXPECT_LE(statuses, most) << "in " << took / std::chrono::milliseconds(1) << " ms";
    EXPECT_GE(line_updates, 2u);
    // One more than for the status, for the last lines drawn when the check ends.
    EXPECT_LE(line_updates, most + 1) << "in " << took / std::chrono::milliseconds(1) << " ms";
}

// The end of a check draws its last lines, then answers the window's events,
// then draws the status and the idle look: not all of it in one stretch.
TEST(Status, EndOfCheckHandlesEventsAfterTheLastLines) {
    TempTree tree;
    tree.file("a.lzh");
    Form form;
    std::size_t lines_before_events = 0;
    // Overwritten in every round of events, so what remains is the number of drawings at the last
    // round.
    form.controls.on_events = [&] { lines_before_events = form.controls.show_lines_calls; };
    form.check(tree.root());
    // The idle look brings the views up to date once more, after the events.
    EXPECT_EQ(lines_before_events + 1, form.controls.show_lines_calls);
}

TEST(Status, CountsWhatTheCheckCouldNotReadAndStartsAfreshEachCheck) {
    TempTree tree;
    tree.file("a.lzh");
    Form form;
    form.check(tree.path("missing"));
    // A folder that cannot be read does not make the check fail: it ends normally, and the status
    // bar tells what was left out.
    EXPECT_EQ(form.dialogs.messages, Lines{kFinished});
    EXPECT_EQ(form.controls.status,
              (StatusText{"1 folder could not be read", "ALL 0   OK 0   NG 0"}));
    form.check(tree.root());
    // The note is gone because its count starts from zero with each check, whereas the totals are
    // those of the lists, which go on growing.
    EXPECT_EQ(form.controls.status, (StatusText{"", "ALL 1   OK 1   NG 0"}));
}

// An archive that could not be opened stands in ALL only, never in NG (and so
// in no delete command); it is counted at the end, and its ALL line says why.
TEST(Status, ArchiveThatCouldNotBeOpenedIsInAllOnlyAndItsLineSaysWhy) {
    TempTree tree;
    tree.file("a_locked.lzh");
    tree.file("b_bad.lzh");
    Form form;
    form.check(tree.root());
    const Lines& all = form.lines(ListId::All);
    // The scan order of the two files is not fixed, so the line is searched for rather than
    // assumed to be the first.
    const auto locked = std::ranges::find(all, tree.path("a_locked.lzh"));
    ASSERT_NE(locked, all.end());
    EXPECT_EQ(form.lines(ListId::Ng), Lines{tree.path("b_bad.lzh")});
    EXPECT_TRUE(form.lines(ListId::Ok).empty());
    // The totals show the gap on purpose: two archives in ALL, but one verdict, since the locked
    // one is neither OK nor NG.
    EXPECT_EQ(form.controls.status,
              (StatusText{"1 archive could not be opened", "ALL 2   OK 0   NG 1"}));

    form.controls.current_line[static_cast<int>(ListId::All)] =
        static_cast<std::size_t>(locked - all.begin());
    form.core.show_status();
    EXPECT_EQ(form.controls.status.message, "検査していません: Permission denied");
    // Selects the other of the two lines: 1 if the locked archive stands first, otherwise 0.
    form.controls.current_line[static_cast<int>(ListId::All)] =
        static_cast<std::size_t>(locked == all.begin() ? 1 : 0);
    form.core.show_status();
    // A line without a reason of its own falls back to the note on the whole check.
    EXPECT_EQ(form.controls.status.message, "1 archive could not be opened");
}

TEST(Status, AfterACheckInWhichNoFileMatchedTheMaskSaysSo) {
    TempTree tree;
    tree.file("a.lzh");
    tree.file("sub/b.txt");
    tree.folder("empty");
    struct Case {
        std::string mask;
        std::string folder;
        std::string note;
    };
    // The note explains the mask as it was applied. In "*.lz?" the question mark is an ordinary
    // character, so a.lzh does not match; "x.TXT" does find sub/b.txt, because the extension alone
    // is compared, in any case. "*.*" takes every file, which leaves nothing to explain for an
    // empty folder.
    const Case cases[] = {
        {"*.lz?", "",
         "no file matched: only .LZ? files are checked (wildcards in an extension are not "
         "expanded)"},
        {"*", "", "no file matched: only files without an extension are checked"},
        {"*.*", "/empty", "no file matched"},
        {"*.lzh", "/empty",
         "no file matched: only .LZH files are checked (wildcards in an extension are not "
         "expanded)"},
        {"*.lzh", "", ""},
        {"x.TXT", "", ""},
        // A folder that could not be read may hold what the mask looks for.
        {"*.lzh", "/missing", "1 folder could not be read"},
    };
    for (const Case& c : cases) {
        Form form;
        form.controls.cbExt = c.mask;
        // The folder is empty or begins with its slash, so it can simply be added to the root.
        form.check(tree.root() + c.folder);
        EXPECT_EQ(form.controls.status.message, c.note) << c.mask << " in " << c.folder;
        EXPECT_EQ(form.dialogs.messages, Lines{kFinished});
    }
}

TEST(Status, CheckNoteWording) {
    // The first number counts folders, the second archives. Each part appears only when its number
    // is not zero, with the plural chosen separately for each.
    EXPECT_EQ(check_note(0, 0), "");
    EXPECT_EQ(check_note(2, 0), "2 folders could not be read");
    EXPECT_EQ(check_note(0, 1), "1 archive could not be opened");
    EXPECT_EQ(check_note(1, 3), "1 folder could not be read, 3 archives could not be opened");
}

TEST(Status, RateCountsTheLinesOfThisCheckOnly) {
    engine::ResultLists lists;
    // In the list before the check starts, so it belongs to the total but not to the rate.
    lists.append(ListId::All, "/old");
    CheckProgress progress;
    // A made-up time instead of the clock, so that exactly two seconds pass and the rate can be
    // compared as text.
    const auto start = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    progress.start(lists, start);
    for (const char* path : {"/x/a\x01.lzh", "/x/b.lzh"})
        lists.append(ListId::All, path);
    lists.append(ListId::All, "/x/\xff\n.lzh");
    const StatusText text = progress.status(lists, start + std::chrono::seconds(2));
    // The message is the line added last. The invalid byte and the line break in it are shown as
    // \xff and \x0a, so a file name cannot break or garble the status bar.
    EXPECT_EQ(text.message, "/x/\\xff\\x0a.lzh");
    // Three lines since the start in two seconds give 1.5 files/s, while ALL counts four with the
    // old one.
    EXPECT_EQ(text.counts, "ALL 4   OK 0   NG 0   1.5 files/s");
}

TEST(SbDirChoiceClick, OpensAtTheTypedFolderOrTheCurrentOneAndTakesTheAnswer) {
    TempTree tree;
    tree.folder("sub");
    const CurrentFolder in(tree.root());
    struct Case {
        const char* what;
        std::string typed;
        std::optional<std::string> answer;
        std::string start;
        std::string text;
    };
    // A typed folder that exists is made absolute and tidied: "sub/../sub" opens at the tree's
    // sub. One that does not exist gives way to the current folder, but cancelling still leaves
    // the typed text as it was.
    const Case cases[] = {
        {"an existing folder", tree.path("sub"), "/usr/lib", tree.path("sub"), "/usr/lib"},
        {"a relative folder", "sub/../sub", "/usr", tree.path("sub"), "/usr"},
        {"a missing folder", "/no/such/folder", "/usr", tree.root(), "/usr"},
        {"cancel keeps the text", "/no/such/folder", std::nullopt, tree.root(), "/no/such/folder"},
    };
    for (const Case& c : cases) {
        Form form;
        form.controls.edtDir = c.typed;
        form.dialogs.chooser_answer = c.answer;
        form.core.sbDirChoiceClick();
        EXPECT_EQ(form.dialogs.chooser_captions, Lines{"ﾃﾞｨﾚｸﾄﾘの選択"}) << c.what;
        EXPECT_EQ(form.dialogs.chooser_starts, Lines{c.start}) << c.what;
        EXPECT_EQ(form.controls.edtDir, c.text) << c.what;
    }
}

std::string file_text(const std::string& path) {
    // Opened as binary, so that the "\r\n" written to the file is compared as it is on every
    // platform.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Save1Click, OffersThePagesNameAndWritesThePageShownWhenTheDialogCloses) {
    TempTree tree;
    make_sample(tree);
    Form form;
    form.check(tree.root());
    const std::string out = tree.path("saved.txt");
    form.dialogs.save_answer = out;
    // Indexed by the value of ListId, so the order must stay All, Ok, Ng.
    const char* const names[] = {"LhaList.Txt", "LhaOK.Txt", "LhaNG.Txt"};
    for (const ListId page : engine::kAllLists) {
        form.controls.page = page;
        form.core.Save1Click();
        const SaveFileRequest& request = form.dialogs.save_requests.back();
        EXPECT_EQ(request.file_name, names[static_cast<int>(page)]);
        EXPECT_EQ(request.default_extension, "");
        std::string expected;
        // Every line ends with "\r\n", the last one included; an empty list gives an empty file.
        for (const std::string& line : form.lines(page))
            expected += line + "\r\n";
        EXPECT_EQ(file_text(out), expected);
    }
    // The page shown when the dialog closes decides the list.
    form.controls.page = ListId::All;
    // Turns the page while the dialog is open. The name was offered for the page shown before, so
    // it remains LhaList.Txt although the OK lines are written.
    form.dialogs.while_save_dialog_shown = [&] { form.controls.page = ListId::Ok; };
    form.core.Save1Click();
    EXPECT_EQ(form.dialogs.save_requests.back().file_name, "LhaList.Txt");
    EXPECT_EQ(file_text(out),
              form.lines(ListId::Ok)[0] + "\r\n" + form.lines(ListId::Ok)[1] + "\r\n");
    // Cancel writes nothing.
    std::filesystem::remove(out);
    form.dialogs.save_answer.reset();
    form.core.Save1Click();
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(SbDelBatClick, WritesADeleteCommandPerNgLineAndOffersTheLastName) {
    TempTree tree;
    tree.file("x_bad.lzh");
    tree.file("50%_bad.lzh");
    Form form;
    form.check(tree.root());
    // A copy, so that the list can be compared after the command to show that writing the delete
    // file removes nothing from NG.
    const Lines ng = form.lines(ListId::Ng);
    ASSERT_EQ(ng.size(), 2u);

    form.core.sbDelBatClick();  // cancelled
    EXPECT_EQ(form.dialogs.save_requests.back().file_name, "LhaDel.bat");
    // A cancelled dialog leaves the NG view where it was; its top is shown once a file name has
    // been chosen.
    EXPECT_EQ(form.controls.ng_top_calls, 0u);

    form.dialogs.save_answer = tree.path("first.bat");
    form.core.sbDelBatClick();
    const SaveFileRequest& request = form.dialogs.save_requests.back();
    EXPECT_EQ(request.file_name, "LhaDel.bat");
    EXPECT_EQ(request.default_extension, "bat");
    std::string expected;
    for (std::string path : ng) {
        // In a batch file a single percent sign introduces a variable, so it is doubled:
        // 50%_bad.lzh becomes 50%%_bad.lzh inside the quotes.
        const std::size_t percent = path.find('%');
        if (percent != std::string::npos) path.insert(percent, "%");
        expected += "del \"" + path + "\"\r\n";
    }
    EXPECT_EQ(file_text(tree.path("first.bat")), expected);
    EXPECT_EQ(form.lines(ListId::Ng), ng);
    EXPECT_EQ(form.controls.ng_top_calls, 1u);

    // A file that cannot be written: the error leaves the handler, the NG
    // list shows its top all the same, and the name is still remembered.
    form.dialogs.save_answer = tree.path("no/such/folder/LhaDel.bat");
    EXPECT_THROW(form.core.sbDelBatClick(), std::exception);
    // The dialog offers the name used before this call. The new one is remembered from here on, as
    // the cancelled call below shows.
    EXPECT_EQ(form.dialogs.save_requests.back().file_name, tree.path("first.bat"));
    EXPECT_EQ(form.controls.ng_top_calls, 2u);
    form.dialogs.save_answer.reset();
    form.core.sbDelBatClick();
    EXPECT_EQ(form.dialogs.save_requests.back().file_name, tree.path("no/such/folder/LhaDel.bat"));
}

// A copy of a real two-member archive (text.txt, binary.dat) whose first
// member's data is hit.
std::string first_member_hit() {
    std::ifstream in(engine::testing::native_path(KESTROW_FIXTURE_DIR "/lh5_level1.lzh"),
                     std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // XOR with a value other than zero is certain to change the byte. at() throws on an empty
    // fixture instead of writing outside it.
    bytes.at(bytes.size() / 4) ^= 0x5A;  // inside text.txt's data, the first half of the archive
    return bytes;
}

TEST(Salvage, KeepsTheSoundMembersOfTheNgArchivesInTheChosenFolder) {
    TempTree tree;
    // The name puts the archive into NG and the content is what the salvage reads, so both have to
    // be bad.
    tree.file("in/x-bad.lzh", first_member_hit());
    tree.file("in/y-bad.lzh", first_member_hit());
    tree.file("in/good.lzh");
    tree.folder("out");
    Form form;
    form.check(tree.path("in"));
    ASSERT_EQ(form.lines(ListId::Ng).size(), 2u);
    form.dialogs.messages.clear();  // the check's own

    // The chooser has no answer yet, which counts as cancelling: no message, and nothing is
    // written to the folder.
    form.core.sbSalvageClick();  // cancelled
    EXPECT_EQ(form.dialogs.chooser_captions, Lines{std::string("取り出し先の選択")});
    EXPECT_TRUE(form.dialogs.messages.empty());
    EXPECT_TRUE(std::filesystem::is_empty(engine::testing::native_path(tree.path("out"))));

    form.dialogs.chooser_answer = tree.path("out");
    // Lets the fake record the window's look at the moment a message opens.
    form.dialogs.look = [&] { return form.controls.look; };
    form.core.sbSalvageClick();
    ASSERT_EQ(form.dialogs.messages.size(), 1u);
    // Each archive gives up binary.dat and loses text.txt, so two archives make two members kept
    // and two not.
    EXPECT_EQ(form.dialogs.messages.back(),
              "2 個の書庫から 2 個のﾌｧｲﾙを取り出しました (取り出せなかったﾌｧｲﾙ 2 個)");
    // Unlike the end of a check, the end of a salvage leaves the busy look before the message
    // opens.
    EXPECT_FALSE(form.dialogs.looks_at_message.back().busy);
    EXPECT_EQ(form.dialogs.chooser_starts.back(), "");
    const std::string kept = engine::testing::content_of(tree.path("out/x-bad.lzh/binary.dat"));
    EXPECT_EQ(kept.size(), 768u);
    EXPECT_EQ(engine::testing::content_of(tree.path("out/y-bad.lzh/binary.dat")), kept);
    // A member that fails is left out altogether, so no damaged file lies among the sound ones.
    // The text file beside the folder is written in addition.
    EXPECT_FALSE(
        std::filesystem::exists(engine::testing::native_path(tree.path("out/x-bad.lzh/text.txt"))));
    EXPECT_FALSE(engine::testing::content_of(tree.path("out/x-bad.lzh.salvage.txt")).empty());

    // Again into the same folder: new folders beside the first ones, which
    // stay as they were; the chooser opens at the folder chosen last.
    form.core.sbSalvageClick();
    EXPECT_EQ(form.dialogs.chooser_starts.back(), tree.path("out"));
    // The folder name taken by the first run gets " (2)" added, so the earlier results cannot be
    // overwritten.
    EXPECT_EQ(engine::testing::content_of(tree.path("out/x-bad (2).lzh/binary.dat")), kept);
    EXPECT_EQ(engine::testing::content_of(tree.path("out/x-bad.lzh/binary.dat")), kept);
    EXPECT_EQ(form.lines(ListId::Ng).size(), 2u);
}

TEST(Salvage, AFolderThatCannotTakeItReachesTheErrorBoxAfterTheMessage) {
    TempTree tree;
    tree.file("in/x-bad.lzh", first_member_hit());
    Form form;
    form.check(tree.path("in"));
    form.dialogs.messages.clear();  // the check's own
    form.dialogs.chooser_answer = tree.path("missing");
    // The message with the totals is shown first, then the error leaves the handler. Both are
    // needed: the counts say how far it got and the error says why.
    EXPECT_THROW(form.core.sbSalvageClick(), std::exception);
    EXPECT_EQ(form.dialogs.messages,
              Lines{"0 個の書庫から 0 個のﾌｧｲﾙを取り出しました。取り出せなかった書庫 1 個"});
    EXPECT_FALSE(form.controls.look.busy);
}

// A salvage that stands in for the real one: it records each archive, then
// holds it until `release` says so (or ten seconds pass) and keeps one member.
struct HeldSalvage {
    // Called about once a millisecond on the salvage thread, without the mutex, so it may use only
    // atomics or the stop request it is given.
    std::function<bool(const salvage::StopRequest& stop)> release;
    // Atomic, like holding, because the window's event handler reads them while the salvage thread
    // writes.
    std::atomic<int> started{0};  // archives begun
    std::atomic<bool> holding{false};
    std::mutex mutex;
    Lines archives;

    // The function returned keeps a pointer to this object, so the object must outlive the form.
    // The tests declare it before the form for that reason.
    SalvageArchive function() {
        return [this](const std::string& archive, const std::string&,
                      const salvage::StopRequest& stop) {
            {
                // The lock covers just the entry in the list and is released before the wait,
                // which can last seconds.
                const std::lock_guard lock(mutex);
                archives.push_back(file_name(archive));
            }
            // Counted before holding is set, so an event handler that sees holding as true finds
            // this archive already in the count.
            ++started;
            holding = true;
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!release(stop) && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            holding = false;
            salvage::ArchiveSalvage salvaged;
            // Asked again after the wait. A stopped archive reports no members, otherwise one is
            // reported as kept, which gives the tests their totals.
            salvaged.stopped = stop();
            if (!salvaged.stopped)
                salvaged.members.push_back({salvage::MemberOutcome::Kind::kept, "a", "a", {}});
            return salvaged;
        };
    }
};

// Two NG archives and a folder to salvage them into, chosen in the dialog.
void two_ng_archives(TempTree& tree, Form& form) {
    tree.file("in/x-bad.lzh");
    tree.file("in/y-bad.lzh");
    tree.folder("out");
    form.check(tree.path("in"));
    ASSERT_EQ(form.lines(ListId::Ng).size(), 2u);
    form.dialogs.messages.clear();  // the check's own
    form.dialogs.chooser_answer = tree.path("out");
}

// The archives are salvaged on a thread of their own: the window handles its
// events while each one is written, busy with its settings disabled, and a
// click on Start or another Salvage does nothing then.
TEST(Salvage, TheWindowAnswersWhileItRuns) {
    TempTree tree;
    HeldSalvage held;
    Form form(2, "/opt/kestrow/kestrow", held.function());
    two_ng_archives(tree, form);
    // Each archive is held until the window has answered an event during it.
    std::atomic<int> answered{0};
    // Runs on the salvage thread. With the first archive started is 1 and answered 0, so it is
    // held until an event sets answered to 1; the second raises started to 2 and is held again.
    held.release = [&](const salvage::StopRequest&) { return answered >= held.started; };
    std::vector<Look> looks;
    form.controls.on_events = [&] {
        const int started = held.started;
        // Skips rounds between archives and further rounds for one already answered, so looks
        // receives one entry per archive.
        if (!held.holding || answered == started) return;
        looks.push_back(form.controls.look);
        EXPECT_TRUE(form.core.salvaging());
        form.core.btnStartClick(Sender::btnStart);
        form.core.sbSalvageClick();
        // Set last, so the archive is still held while both clicks are tried.
        answered = started;
    };
    // Taken before the salvage, so that a check started by the click during it would show as a
    // higher number.
    const std::size_t checked = form.archive_check.paths().size();
    form.core.sbSalvageClick();

    // In the NG list's order.
    Lines ng_names;
    for (const std::string& line : form.lines(ListId::Ng))
        ng_names.push_back(file_name(line));
    EXPECT_EQ(held.archives, ng_names);
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[0], (Look{"検査開始", false, true}));
    EXPECT_EQ(form.archive_check.paths().size(), checked);  // Start did nothing
    EXPECT_EQ(form.dialogs.chooser_captions.size(), 1u);    // nor did Salvage again
    EXPECT_EQ(form.dialogs.messages, Lines{"2 個の書庫から 2 個のﾌｧｲﾙを取り出しました"});
    EXPECT_EQ(form.controls.look, kIdle);
    EXPECT_FALSE(form.core.salvaging());
}

// A close asked for during a salvage stops it before the next member or
// archive; the window closes once it has ended, without a message.
TEST(Salvage, ACloseStopsItAndClosesTheWindowAfterIt) {
    TempTree tree;
    HeldSalvage held;
    Form form(2, "/opt/kestrow/kestrow", held.function());
    two_ng_archives(tree, form);
    // Holds the archive until a stop is asked for, so the salvage can end early only through the
    // close.
    held.release = [](const salvage::StopRequest& stop) { return stop(); };
    bool closed = false;
    form.controls.on_events = [&] {
        if (!held.holding || closed) return;
        closed = true;
        // The close is refused for now, and close_later must not be called yet: the salvage thread
        // is still at work and uses the form.
        EXPECT_FALSE(form.core.FormCloseQuery());
        EXPECT_EQ(form.controls.close_later_calls, 0u);
    };
    form.core.sbSalvageClick();

    EXPECT_TRUE(closed);
    // The second archive is not begun once the stop has been asked for.
    EXPECT_EQ(held.archives, Lines{file_name(form.lines(ListId::Ng).front())});
    EXPECT_EQ(form.controls.close_later_calls, 1u);
    EXPECT_TRUE(form.dialogs.messages.empty());
    EXPECT_EQ(form.controls.look, kIdle);
    // After the salvage has ended nothing stands in the way, and the window may close.
    EXPECT_TRUE(form.core.FormCloseQuery());
}

TEST(Salvage, NotDuringACheck) {
    TempTree tree;
    make_sample(tree);
    Form form;
    // With an answer ready, the empty list of captions at the end shows that the command was
    // refused before its dialog.
    form.dialogs.chooser_answer = tree.root();
    bool clicked = false;
    form.controls.on_events = [&] {
        if (clicked) return;
        clicked = true;
        form.core.sbSalvageClick();
    };
    form.check(tree.root());
    EXPECT_TRUE(clicked);
    // The refusal comes first because it is shown during the check; the message of the check
    // itself follows later.
    EXPECT_EQ(form.dialogs.messages.front(), std::string("検査中は取り出せません"));
    EXPECT_TRUE(form.dialogs.chooser_captions.empty());
}

// Where there is a POSIX shell the delete commands can also be a script;
// "All Files" is "*.*" on Windows.
TEST(SaveDialogs, TypeListsFollowTheHostsPathStyle) {
    struct Case {
        engine::PathStyle style;
        std::vector<FileFilter> list_file;
        std::vector<FileFilter> delete_file;
    };
    const Case cases[] = {
        {engine::PathStyle::Posix,
         {{"Text Files", "*.Txt"}, {"All Files", "*"}},
         {{"Batch Files", "*.Bat"}, {"Shell Scripts", "*.sh"}, {"All Files", "*"}}},
        {engine::PathStyle::Windows,
         {{"Text Files", "*.Txt"}, {"All Files", "*.*"}},
         {{"Batch Files", "*.Bat"}, {"All Files", "*.*"}}},
    };
    // Built without Form so that the path style can be passed in. Both lists can then be tested on
    // any host.
    for (const Case& c : cases) {
        ScriptedArchiveCheck archive_check;
        FakeControls controls;
        FakeDialogs dialogs;
        FormCore core(controls, dialogs,
                      {archive_check, "kestrow", {engine::no_lead_byte, c.style}});
        // No save answer is set, so both dialogs count as cancelled; the requests are recorded but
        // no file is written.
        core.Save1Click();
        core.sbDelBatClick();
        ASSERT_EQ(dialogs.save_requests.size(), 2u);
        EXPECT_EQ(dialogs.save_requests[0].filters, c.list_file);
        EXPECT_EQ(dialogs.save_requests[1].filters, c.delete_file);
    }
}

TEST(HelpMenu, ContentsOpensTheHelpTextBesideTheProgramWhenThereIsOne) {
    TempTree tree;
    tree.file("kestrow");
    // The help text is looked for at the program's own path with ".TXT" added, so the tree has to
    // hold a stand-alone file named kestrow.
    Form form(1, tree.path("kestrow"));
    // With no help text there, the command does nothing and raises no error.
    form.core.Contents2Click();
    EXPECT_TRUE(form.dialogs.opened.empty());
    tree.folder("kestrow.TXT/");  // a folder of that name is no help text
    form.core.Contents2Click();
    EXPECT_TRUE(form.dialogs.opened.empty());
    // The folder must go before a file of the same name can be made.
    std::filesystem::remove(tree.path("kestrow.TXT"));
    tree.file("kestrow.TXT");
    form.core.Contents2Click();
    EXPECT_EQ(form.dialogs.opened, Lines{tree.path("kestrow.TXT")});
}

TEST(HelpMenu, AboutShowsTheVersionLineEveryTime) {
    Form form;
    form.core.About1Click();
    form.core.About1Click();
    EXPECT_EQ(form.dialogs.about_lines, (Lines{"Version 1.00", "Version 1.00"}));
}

}  // namespace
}  // namespace kestrow::ui_core::testing
