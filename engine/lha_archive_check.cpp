/*
 * Runs file_check_ and turns its outcome into an answer of 1 or 0 with a reason, or into an
 * exception. Both entry points share check_with, whose wrapped hook lets the catch clauses tell
 * the caller's exceptions from the check's own failures.
 */
#include "engine/lha_archive_check.h"

#include <atomic>
#include <exception>
#include <new>
#include <utility>

namespace kestrow::engine {

ArchiveAnswer LhaArchiveCheck::check(const std::string& path, const ProgressHook& progress) {
    return check_with(path, progress, nullptr);
}

ArchiveAnswer LhaArchiveCheck::check_shared(const std::string& path, const ProgressHook& progress,
                                            lha::Helpers& helpers) {
    return check_with(path, progress, &helpers);
}

ArchiveAnswer LhaArchiveCheck::check_with(const std::string& path, const ProgressHook& progress,
                                          lha::Helpers* helpers) {
    // An exception from the caller's hook is the caller's own and must reach
    // it (the hook may run on helpers' threads).
    std::atomic<bool> hook_failed = false;
    ProgressHook hook;
    if (progress) {
        hook = [&] {
            try {
                progress();
            } catch (...) {
                // Set before the rethrow, so the catch clauses below already see it.
                hook_failed = true;
                throw;
            }
        };
    }
    lha::Verdict verdict;
    try {
        verdict = file_check_(path.c_str(), hook, helpers);
    } catch (const std::bad_alloc&) {
        // Caught first: bad_alloc derives from std::exception and would otherwise become
        // CheckTrouble.
        throw;
    } catch (const std::exception& error) {
        if (hook_failed) throw;
        throw CheckTrouble(std::string("archive check failed: ") + error.what());
    } catch (...) {
        if (hook_failed) throw;
        throw CheckTrouble("archive check failed");
    }
    if (verdict.kind == lha::Verdict::Kind::unopened) throw CheckTrouble(verdict.reason);
    // Braces evaluate left to right, so sound() runs before the reason is moved out.
    return {verdict.sound() ? 1 : 0, std::move(verdict.reason)};
}

}  // namespace kestrow::engine
