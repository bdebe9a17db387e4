/*
 * Converts between a whole CheckResult and the four single events, in both directions. CheckEvents
 * unpacks a result into the event its verdict selects; ResultEvents packs an event into a result.
 * A ResultEvents override of result() must not call the base version, or the two would call each
 * other without end.
 */
#include "engine/check_events.h"

namespace kestrow::engine {

void CheckEvents::result(const CheckResult& result) {
    switch (result.verdict) {
        case Verdict::ok:
            return sound(result.path);
        case Verdict::ng:
            // With no absolute path filled in, the path itself is passed.
            return damaged(result.path, result.reason,
                           result.absolute.empty() ? result.path : result.absolute);
        case Verdict::not_found:
            return not_found(result.path);
        case Verdict::unreadable:
            return unreadable(Trouble{result.trouble, result.path, result.reason});
    }
}

namespace {

// Stamp, seconds and recalled keep their defaults: the single events carry none of them.
CheckResult result_of(Verdict verdict, const std::string& path, const std::string& reason = {}) {
    CheckResult result;
    result.verdict = verdict;
    result.path = path;
    result.reason = reason;
    return result;
}

}  // namespace

void ResultEvents::sound(const std::string& path) {
    result(result_of(Verdict::ok, path));
}

void ResultEvents::damaged(const std::string& path, const std::string& reason,
                           const std::string& absolute) {
    CheckResult told = result_of(Verdict::ng, path, reason);
    told.absolute = absolute;
    result(told);
}

void ResultEvents::not_found(const std::string& path) {
    result(result_of(Verdict::not_found, path));
}

void ResultEvents::unreadable(const Trouble& trouble) {
    CheckResult told = result_of(Verdict::unreadable, trouble.path, trouble.reason);
    // Without this, a folder's trouble would be told as Archive, the default.
    told.trouble = trouble.kind;
    result(told);
}

}  // namespace kestrow::engine
