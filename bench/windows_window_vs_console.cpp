// The Windows window against kestrow-check.exe -j1 on the same folder, under
// wine or on Windows: the time of a whole check by the window (one worker per
// processor, shown, every list view live) and by the console checker with one
// job. Then, in a check of its own, the window thread's longest times without
// taking a message from its queue, each with what the thread did in it (the
// GAPS longest of each run, default 3), and every message sent in the check.
// The timed check runs without the hooks and the timer that find the gaps:
// they add work to the window thread for every message, on the processors the
// workers need. Last, the memory the window takes for a list of 1,000,000
// lines and the time it takes to show one more. Each check runs RUNS times,
// in turns; the best wall time of each is printed.
//
// Usage: windows_window_vs_console FOLDER KESTROW_CHECK_EXE [RUNS [GAPS]]
//        (bench/windows-window-vs-console makes FOLDER and runs it under wine)
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "engine/checker.h"
#include "engine/lha_archive_check.h"
#include "platform/process_memory.h"
#include "platform/wide_text.h"
#include "ui_win32/kw_main.h"
#include "ui_win32/message_pump.h"
#include "ui_win32/window_text.h"

#include "bench/window_message_trace.h"

namespace {

using namespace kestrow;
using Clock = std::chrono::steady_clock;

// Answers nothing: no end message waits for a person.
class NoDialogs final : public ui_core::FormDialogs {
public:
    void show_message(const std::string&) override {}
    std::optional<std::string> choose_directory(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> choose_save_file(const ui_core::SaveFileRequest&) override {
        return std::nullopt;
    }
    void show_about(const std::string&) override {}
    void open_text_file(const std::string&) override {}
};

class PrintedErrors final : public ui_win32::ErrorBox {
public:
    void show_error(const std::string& text) override {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
};

double seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

struct WindowRun {
    double seconds;
    double longest_gap_ms;
    double thread_seconds;  // processor time of the window's thread
    std::size_t lines;
};

// With `trace_gaps` the gaps without a message are recorded, and that many
// of the longest are printed, each with what the window thread did in it;
// without, the check is only timed.
WindowRun time_window(const std::string& folder, engine::ArchiveCheck& check,
                      std::optional<int> trace_gaps) {
    NoDialogs dialogs;
    PrintedErrors errors;
    ui_win32::TForm1 form({dialogs, errors, check, "", engine::default_workers(), nullptr});
    form.FormCreate({});
    // Shown and active, as a window is when the user clicks its Start: the
    // activation's own messages are not the check's.
    ShowWindow(form.handle(), SW_SHOW);
    SetForegroundWindow(form.handle());
    ui_win32::set_window_text(form.control(ui_win32::edtDir), folder);
    ui_win32::handle_pending_messages();
    // The hooks below watch this thread: it must be the window's.
    if (GetWindowThreadProcessId(form.handle(), nullptr) != GetCurrentThreadId()) {
        std::fprintf(stderr, "the window is not this thread's\n");
        std::exit(2);
    }

    // When tracing, a timer keeps a message waiting every 10 ms, so that the
    // thread finds one whenever it looks.
    const UINT_PTR timer = trace_gaps ? SetTimer(nullptr, 0, 10, nullptr) : 0;
    const double thread_before = bench::thread_processor_seconds();
    const Clock::time_point start = Clock::now();
    std::optional<bench::WindowMessageTrace> trace;
    if (trace_gaps) trace.emplace();
    // The whole check runs inside the click, the window thread handling its
    // messages while it waits for the workers.
    SendMessageW(form.control(ui_win32::btnStart), BM_CLICK, 0, 0);
    if (trace) trace->stop();
    const Clock::duration took = Clock::now() - start;
    const double thread_seconds = bench::thread_processor_seconds() - thread_before;
    if (timer != 0) KillTimer(nullptr, timer);
    double longest_gap_ms = 0;
    if (trace) {
        longest_gap_ms = std::chrono::duration<double, std::milli>(trace->longest_gap()).count();
        if (*trace_gaps > 0) {
            std::printf("the longest times without a message, and the messages sent in them:\n");
            trace->print_longest(stdout, *trace_gaps, start);
            std::printf("every message sent during the check, summed:\n");
            trace->print_sent_totals(stdout, 12);
        }
    }
    return {seconds(took), longest_gap_ms, thread_seconds, form.lists().size(engine::ListId::All)};
}

double time_console(const std::string& program, const std::string& folder) {
    std::wstring command =
        L"\"" + platform::widen(program) + L"\" -q -j1 \"" + platform::widen(folder) + L"\"";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE nul =
        CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = nul;
    startup.hStdError = nul;
    PROCESS_INFORMATION process{};
    const Clock::time_point start = Clock::now();
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        std::exit(2);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    const Clock::duration took = Clock::now() - start;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(nul);
    return seconds(took);
}

// Private bytes per line of the engine's lists, and of the window showing
// them; then the worst of ten times one more line is shown (wall and the
// window thread's processor time).
void a_million_lines(engine::ArchiveCheck& check) {
    constexpr std::size_t kLines = 1000000;
    NoDialogs dialogs;
    PrintedErrors errors;
    ui_win32::TForm1 form({dialogs, errors, check, "", 1, nullptr});
    form.FormCreate({});
    ShowWindow(form.handle(), SW_SHOWNOACTIVATE);
    ui_win32::handle_pending_messages();
    const std::size_t start = platform::committed_private_bytes();
    for (std::size_t i = 0; i < kLines; ++i) {
        form.lists().append(engine::ListId::All, "C:\\archives\\collection\\folder-" +
                                                     std::to_string(i / 100) + "\\archive-" +
                                                     std::to_string(i) + ".lzh");
    }
    const std::size_t listed = platform::committed_private_bytes();
    ui_win32::handle_pending_messages();
    UpdateWindow(form.handle());
    const std::size_t shown = platform::committed_private_bytes();
    std::printf(
        "1,000,000 lines: the engine's lists %.1f bytes/line, the window %.2f bytes/line "
        "more (%d lines in the view)\n",
        static_cast<double>(listed - start) / kLines,
        static_cast<double>(shown > listed ? shown - listed : 0) / kLines,
        ListView_GetItemCount(form.control(ui_win32::lbList1)));

    double worst_wall = 0;
    double worst_thread = 0;
    std::unique_ptr<bench::WindowMessageTrace> worst_trace;
    for (int i = 0; i < 10; ++i) {
        const Clock::time_point start_wall = Clock::now();
        const double start_thread = bench::thread_processor_seconds();
        auto trace = std::make_unique<bench::WindowMessageTrace>();
        form.lists().append(engine::ListId::All, "C:\\archives\\one-more.lzh");
        ui_win32::handle_pending_messages();
        UpdateWindow(form.handle());
        trace->stop();
        worst_thread = std::max(worst_thread, bench::thread_processor_seconds() - start_thread);
        const double wall = seconds(Clock::now() - start_wall);
        if (wall > worst_wall) {
            worst_wall = wall;
            worst_trace = std::move(trace);
        }
    }
    std::printf("one more line shown at 1,000,000: worst of 10 %.1f ms (window thread %.1f ms)\n",
                worst_wall * 1000, worst_thread * 1000);
    if (worst_trace != nullptr) {
        std::printf("the messages sent in the worst:\n");
        worst_trace->print_sent_totals(stdout, 8);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: windows_window_vs_console FOLDER KESTROW_CHECK_EXE [RUNS [GAPS]]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string console = argv[2];
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const int trace_gaps = argc > 4 ? std::max(0, std::atoi(argv[4])) : 3;
    const INITCOMMONCONTROLSEX controls{
        sizeof(INITCOMMONCONTROLSEX),
        ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    engine::LhaArchiveCheck check;

    double window_best = std::numeric_limits<double>::max();
    double console_best = std::numeric_limits<double>::max();
    double longest_gap = 0;
    std::size_t lines = 0;
    for (int run = 0; run < runs; ++run) {
        const WindowRun window = time_window(folder, check, std::nullopt);
        window_best = std::min(window_best, window.seconds);
        lines = window.lines;
        const double console_seconds = time_console(console, folder);
        console_best = std::min(console_best, console_seconds);
        const WindowRun traced = time_window(folder, check, trace_gaps);
        longest_gap = std::max(longest_gap, traced.longest_gap_ms);
        std::printf(
            "run %d: window %.2f s (the window thread's processor time %.3f s), console -j1 %.2f "
            "s; traced window %.2f s (longest without a message %.1f ms; thread %.3f s)\n",
            run + 1, window.seconds, window.thread_seconds, console_seconds, traced.seconds,
            traced.longest_gap_ms, traced.thread_seconds);
    }
    std::printf(
        "%zu archives, best of %d: window (%u workers) %.2f s, kestrow-check.exe -j1 %.2f s: "
        "%.2fx; longest time without a message %.1f ms\n",
        lines, runs, engine::default_workers(), window_best, console_best,
        console_best / window_best, longest_gap);
    a_million_lines(check);
    return 0;
}
