/*
 * Hooks the calling thread, stores what the hooks see in memory, and works out the report only
 * when asked. The hook procedures are static, so they reach the object through one file-wide
 * pointer that the constructor sets and stop() clears. Messages taken from the queue form a
 * timeline whose neighbouring entries bound the gaps; sent messages nest, so a stack pairs each
 * start with its return. The gap and print methods use the stop time, so stop() has to run before
 * them.
 */
#include "bench/window_message_trace.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

namespace kestrow::bench {
namespace {

// Null outside a recording; the hook procedures then only pass the call on.
WindowMessageTrace* recording = nullptr;

double milliseconds(TraceClock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

std::string message_name(UINT message) {
    // Numbers from WM_USER up to WM_APP are defined per window class, so the control names here
    // hold only for windows of the matching class.
    static const std::map<UINT, const char*> kNames = {
        {0, "(the recording's start)"},
        {WM_TIMER, "WM_TIMER"},
        {WM_PAINT, "WM_PAINT"},
        {WM_NCPAINT, "WM_NCPAINT"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_NOTIFY, "WM_NOTIFY"},
        {WM_COMMAND, "WM_COMMAND"},
        {WM_SETTEXT, "WM_SETTEXT"},
        {WM_GETTEXT, "WM_GETTEXT"},
        {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
        {WM_SETCURSOR, "WM_SETCURSOR"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_ENABLE, "WM_ENABLE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_SETREDRAW, "WM_SETREDRAW"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
        {WM_STYLECHANGED, "WM_STYLECHANGED"},
        {WM_STYLECHANGING, "WM_STYLECHANGING"},
        {WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC"},
        {WM_CTLCOLOREDIT, "WM_CTLCOLOREDIT"},
        {WM_CTLCOLORBTN, "WM_CTLCOLORBTN"},
        {WM_PRINTCLIENT, "WM_PRINTCLIENT"},
        {WM_APP + 1, "WM_APP+1 (lines to show)"},
        {LVM_SETITEMCOUNT, "LVM_SETITEMCOUNT"},
        {LVM_SETITEMSTATE, "LVM_SETITEMSTATE"},
        {LVM_GETITEMSTATE, "LVM_GETITEMSTATE"},
        {LVM_GETNEXTITEM, "LVM_GETNEXTITEM"},
        {LVM_ENSUREVISIBLE, "LVM_ENSUREVISIBLE"},
        {LVM_GETITEMCOUNT, "LVM_GETITEMCOUNT"},
        {LVM_GETTOPINDEX, "LVM_GETTOPINDEX"},
        {LVM_GETCOUNTPERPAGE, "LVM_GETCOUNTPERPAGE"},
        {LVM_GETITEMRECT, "LVM_GETITEMRECT"},
        {LVM_REDRAWITEMS, "LVM_REDRAWITEMS"},
        {SB_SETTEXTW, "SB_SETTEXTW"},
        {SB_SETPARTS, "SB_SETPARTS"},
        {TCM_GETCURSEL, "TCM_GETCURSEL"},
        {BM_CLICK, "BM_CLICK"},
        {BM_GETCHECK, "BM_GETCHECK"},
    };
    const auto found = kNames.find(message);
    if (found != kNames.end()) return found->second;
    char hex[16];
    // At least four digits, at most eight for a 32-bit UINT: 0x84 gives "0x0084", and the longest
    // text needs 11 of the 16 bytes.
    std::snprintf(hex, sizeof hex, "0x%04X", message);
    return hex;
}

std::string window_name(HWND window) {
    if (window == nullptr) return "thread";
    // Looked up while printing, not while recording, so the windows should still exist when the
    // report is made. The empty start value keeps the loop below valid if the call fails.
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    std::string text;
    for (const wchar_t* c = name; *c != L'\0'; ++c)
        text += static_cast<char>(*c < 0x80 ? *c : '?');
    const int id = GetDlgCtrlID(window);
    // Only a child window has a control id; in other windows that slot belongs to the menu.
    if ((GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0) {
        text += '#';
        text += std::to_string(id);
    }
    return text;
}

}  // namespace

double thread_processor_seconds() {
    FILETIME created{}, ended{}, kernel{}, user{};
    GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user);
    auto ticks = [](const FILETIME& time) {
        // A FILETIME counts steps of 100 ns in two 32-bit halves, hence the division by 1e7:
        // 2,000,000 kernel and 3,000,000 user ticks make 0.5 s.
        return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) |
                                   time.dwLowDateTime);
    };
    return (ticks(kernel) + ticks(user)) / 1e7;
}

WindowMessageTrace::WindowMessageTrace() {
    // Room made in advance keeps reallocation out of the measured times until 65,536 taken or
    // 1,048,576 sent messages are exceeded.
    taken_.reserve(1 << 16);
    sent_.reserve(1 << 20);
    open_.reserve(64);
    recording = this;
    const DWORD thread = GetCurrentThreadId();
    hooks_[0] = SetWindowsHookExW(WH_GETMESSAGE, &on_taken, nullptr, thread);
    hooks_[1] = SetWindowsHookExW(WH_CALLWNDPROC, &on_send, nullptr, thread);
    hooks_[2] = SetWindowsHookExW(WH_CALLWNDPROCRET, &on_sent, nullptr, thread);
    // A made-up first entry, so that the first gap begins with the recording and taken_ is never
    // empty, which print_sent_totals() relies on.
    taken_.push_back({TraceClock::now(), thread_processor_seconds(), nullptr, 0});
}

WindowMessageTrace::~WindowMessageTrace() {
    stop();
}

void WindowMessageTrace::stop() {
    // The destructor calls this again after an explicit stop(); the first end time must stand.
    if (!recording_) return;
    recording_ = false;
    // Both end values are read before unhooking, so that its cost stays out of the last gap.
    stopped_ = TraceClock::now();
    stopped_processor_ = thread_processor_seconds();
    for (HHOOK hook : hooks_)
        UnhookWindowsHookEx(hook);
    recording = nullptr;
}

LRESULT CALLBACK WindowMessageTrace::on_taken(int code, WPARAM wparam, LPARAM lparam) {
    // A message only looked at (PM_NOREMOVE) is not handled yet.
    if (code >= 0 && wparam == PM_REMOVE && recording != nullptr) {
        const auto& message = *reinterpret_cast<const MSG*>(lparam);
        // Noted before the message is dispatched, so its handling falls in the gap that starts
        // here.
        recording->taken_.push_back(
            {TraceClock::now(), thread_processor_seconds(), message.hwnd, message.message});
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

LRESULT CALLBACK WindowMessageTrace::on_send(int code, WPARAM wparam, LPARAM lparam) {
    if (code >= 0 && recording != nullptr) {
        const auto& call = *reinterpret_cast<const CWPSTRUCT*>(lparam);
        recording->open_.push_back({TraceClock::now(), call.hwnd, call.message});
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

LRESULT CALLBACK WindowMessageTrace::on_sent(int code, WPARAM wparam, LPARAM lparam) {
    // A return with no recorded start has nothing to pair with and is dropped.
    if (code >= 0 && recording != nullptr && !recording->open_.empty()) {
        const Open open = recording->open_.back();
        recording->open_.pop_back();
        // The size after the pop is the depth: if A's handling sends B, B returns first with A
        // still open and gets 1, then A gets 0.
        recording->sent_.push_back({open.began, TraceClock::now(), open.window, open.message,
                                    static_cast<int>(recording->open_.size())});
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

std::vector<WindowMessageTrace::Gap> WindowMessageTrace::gaps() const {
    std::vector<Gap> gaps;
    for (std::size_t i = 0; i < taken_.size(); ++i) {
        const bool last = i + 1 == taken_.size();
        // Entries at 0, 10 and 35 ms and a stop at 40 ms give gaps of 10, 25 and 5 ms, one per
        // entry.
        const TraceClock::time_point ended = last ? stopped_ : taken_[i + 1].at;
        const double processor = last ? stopped_processor_ : taken_[i + 1].processor;
        gaps.push_back({taken_[i].at, ended, processor - taken_[i].processor, i});
    }
    return gaps;
}

TraceClock::duration WindowMessageTrace::longest_gap() const {
    TraceClock::duration longest{};
    for (const Gap& gap : gaps())
        longest = std::max(longest, gap.ended - gap.began);
    return longest;
}

void WindowMessageTrace::print_longest(std::FILE* out, int count,
                                       TraceClock::time_point start) const {
    std::vector<Gap> sorted = gaps();
    std::sort(sorted.begin(), sorted.end(),
              [](const Gap& a, const Gap& b) { return a.ended - a.began > b.ended - b.began; });
    // Asking for more gaps than there are prints them all.
    sorted.resize(std::min<std::size_t>(sorted.size(), static_cast<std::size_t>(count)));
    for (const Gap& gap : sorted) {
        const Taken& before = taken_[gap.before];
        const bool last = gap.before + 1 == taken_.size();
        // The temporary strings behind the c_str() calls live until this whole call has ended, so
        // they must stay inside it.
        std::fprintf(out,
                     "  gap %.1f ms, %.3f-%.3f s of %.3f s, the thread ran %.0f ms; after %s to "
                     "%s, before %s\n",
                     milliseconds(gap.ended - gap.began),
                     std::chrono::duration<double>(gap.began - start).count(),
                     std::chrono::duration<double>(gap.ended - start).count(),
                     std::chrono::duration<double>(stopped_ - start).count(),
                     gap.ran_seconds * 1000, message_name(before.message).c_str(),
                     window_name(before.window).c_str(),
                     last ? "the check's end"
                          : (message_name(taken_[gap.before + 1].message) + " to " +
                             window_name(taken_[gap.before + 1].window))
                                .c_str());
        print_sent(out, gap.began, gap.ended, 8);
    }
}

void WindowMessageTrace::print_sent(std::FILE* out, TraceClock::time_point from,
                                    TraceClock::time_point to, std::size_t lines) const {
    struct Sum {
        int calls = 0;
        TraceClock::duration total{};
        TraceClock::duration longest{};
    };
    // Keyed by depth first: the outermost calls are the thread's own, the
    // deeper ones what they led to.
    std::map<std::tuple<int, HWND, UINT>, Sum> sums;
    for (const Sent& sent : sent_) {
        // Only calls wholly inside the interval count. One that itself takes messages from the
        // queue, running from 5 to 90 ms with a message taken at 40 ms, belongs to neither gap.
        if (sent.began < from || sent.ended > to) continue;
        Sum& sum = sums[{sent.depth, sent.window, sent.message}];
        ++sum.calls;
        // Times include nested calls, so rows of different depths overlap: 12 ms at depth 0 may
        // contain the 9 ms shown at depth 1, and they must not be added.
        sum.total += sent.ended - sent.began;
        sum.longest = std::max(sum.longest, sent.ended - sent.began);
    }
    std::vector<std::pair<std::tuple<int, HWND, UINT>, Sum>> ordered(sums.begin(), sums.end());
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.second.total > b.second.total; });
    if (ordered.size() > lines) ordered.resize(lines);
    for (const auto& [key, sum] : ordered) {
        const auto& [depth, window, message] = key;
        std::fprintf(out, "    depth %d %-22s %-28s x%-6d %8.1f ms (longest %.1f ms)\n", depth,
                     window_name(window).c_str(), message_name(message).c_str(), sum.calls,
                     milliseconds(sum.total), milliseconds(sum.longest));
    }
}

void WindowMessageTrace::print_sent_totals(std::FILE* out, std::size_t lines) const {
    // Covers the whole recording; a call still open at the stop never reached sent_ and is
    // missing.
    print_sent(out, taken_.front().at, stopped_, lines);
}

}  // namespace kestrow::bench
