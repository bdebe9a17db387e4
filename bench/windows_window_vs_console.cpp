// The Windows window against kestrow-check.exe -j1 on the same folder, under
// wine or on Windows: the time of a whole check by the window (one worker per
// processor, shown, every list view live) and by the console checker with one
// job; the window thread's longest time without taking a message from its
// queue while the window checks; and the memory the window takes for a list
// of 1,000,000 lines and the time it takes to show one more. Each check runs RUNS times, in turns;
// the best wall time of each is printed.
//
// Usage: windows_window_vs_console FOLDER KESTROW_CHECK_EXE [RUNS]
//        (bench/windows-window-vs-console makes FOLDER and runs it under wine)
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/checker.h"
#include "engine/lha_archive_check.h"
#include "platform/process_memory.h"
#include "platform/wide_text.h"
#include "ui_win32/kw_main.h"
#include "ui_win32/message_pump.h"
#include "ui_win32/window_text.h"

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

// User + system seconds of the calling thread.
double thread_processor_seconds() {
    FILETIME created{}, ended{}, kernel{}, user{};
    GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user);
    auto ticks = [](const FILETIME& time) {
        return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) |
                                   time.dwLowDateTime);
    };
    return (ticks(kernel) + ticks(user)) / 1e7;
}

// The longest time between two messages the window thread took from its
// queue; a timer keeps a message waiting every 10 ms. The thread's processor
// time in that gap tells its own work from its waiting for a processor (wine
// counts it in steps of 10 ms).
struct MessageGaps {
    Clock::time_point last = Clock::now();
    double last_processor = thread_processor_seconds();
    Clock::duration longest{};
    Clock::time_point longest_ended{};
    double longest_processor = 0;  // seconds the thread ran in the longest gap
};
MessageGaps* gaps = nullptr;  // the window thread's, while a check is timed

LRESULT CALLBACK on_message_taken(int code, WPARAM wparam, LPARAM lparam) {
    if (code >= 0 && gaps != nullptr) {
        const Clock::time_point now = Clock::now();
        if (now - gaps->last > gaps->longest) {
            gaps->longest = now - gaps->last;
            gaps->longest_ended = now;
            gaps->longest_processor = thread_processor_seconds() - gaps->last_processor;
        }
        gaps->last = now;
        gaps->last_processor = thread_processor_seconds();
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

double seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

struct WindowRun {
    double seconds;
    double longest_gap_ms;
    double longest_gap_ended;   // seconds after the check started
    double longest_gap_ran_ms;  // the window thread's processor time in it
    double thread_seconds;      // processor time of the window's thread
    std::size_t lines;
};

WindowRun time_window(const std::string& folder, engine::ArchiveCheck& check) {
    NoDialogs dialogs;
    PrintedErrors errors;
    ui_win32::TForm1 form({dialogs, errors, check, "", engine::default_workers(), nullptr});
    form.FormCreate({});
    ShowWindow(form.handle(), SW_SHOWNOACTIVATE);
    ui_win32::set_window_text(form.control(ui_win32::edtDir), folder);
    ui_win32::handle_pending_messages();

    MessageGaps measured;
    gaps = &measured;
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, &on_message_taken, nullptr, GetCurrentThreadId());
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
    const double thread_before = thread_processor_seconds();
    const Clock::time_point start = Clock::now();
    measured.last = start;
    measured.last_processor = thread_processor_seconds();
    SendMessageW(form.control(ui_win32::btnStart), BM_CLICK, 0, 0);
    const Clock::duration took = Clock::now() - start;
    const double thread_seconds = thread_processor_seconds() - thread_before;
    KillTimer(nullptr, timer);
    UnhookWindowsHookEx(hook);
    gaps = nullptr;
    return {seconds(took),
            seconds(measured.longest) * 1000,
            seconds(measured.longest_ended - start),
            measured.longest_processor * 1000,
            thread_seconds,
            form.lists().size(engine::ListId::All)};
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
    for (int i = 0; i < 10; ++i) {
        const Clock::time_point start_wall = Clock::now();
        const double start_thread = thread_processor_seconds();
        form.lists().append(engine::ListId::All, "C:\\archives\\one-more.lzh");
        ui_win32::handle_pending_messages();
        UpdateWindow(form.handle());
        worst_thread = std::max(worst_thread, thread_processor_seconds() - start_thread);
        worst_wall = std::max(worst_wall, seconds(Clock::now() - start_wall));
    }
    std::printf("one more line shown at 1,000,000: worst of 10 %.1f ms (window thread %.1f ms)\n",
                worst_wall * 1000, worst_thread * 1000);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: windows_window_vs_console FOLDER KESTROW_CHECK_EXE [RUNS]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string console = argv[2];
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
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
        const WindowRun window = time_window(folder, check);
        window_best = std::min(window_best, window.seconds);
        longest_gap = std::max(longest_gap, window.longest_gap_ms);
        lines = window.lines;
        const double console_seconds = time_console(console, folder);
        console_best = std::min(console_best, console_seconds);
        std::printf(
            "run %d: window %.2f s (longest without a message %.1f ms, ended %.2f s after the "
            "start, the window thread ran %.0f ms of it; the window thread's processor time "
            "%.3f s), console -j1 %.2f s\n",
            run + 1, window.seconds, window.longest_gap_ms, window.longest_gap_ended,
            window.longest_gap_ran_ms, window.thread_seconds, console_seconds);
    }
    std::printf(
        "%zu archives, best of %d: window (%u workers) %.2f s, kestrow-check.exe -j1 %.2f s: "
        "%.2fx; longest time without a message %.1f ms\n",
        lines, runs, engine::default_workers(), window_best, console_best,
        console_best / window_best, longest_gap);
    a_million_lines(check);
    return 0;
}
