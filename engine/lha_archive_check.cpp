#include "engine/lha_archive_check.h"

#include <cerrno>
#include <exception>
#include <new>
#include <system_error>

#include "lha/check.h"

namespace kestrow::engine {

ArchiveAnswer LhaArchiveCheck::check(const std::string& path, const ProgressHook& progress) {
    // An exception from the caller's hook is the caller's own and must reach it;
    // any other failure inside the check is a fault of this one file.
    bool hook_failed = false;
    ProgressHook hook;
    if (progress) {
        hook = [&] {
            try {
                progress();
            } catch (...) {
                hook_failed = true;
                throw;
            }
        };
    }
    try {
        lha::Verdict verdict = lha::check_file(path.c_str(), hook);
        return {verdict.sound ? 1 : 0, std::move(verdict.reason)};
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::system_error& error) {
        if (hook_failed) throw;
        const int code = error.code().value();
        if (code == EMFILE || code == ENFILE) throw CheckTrouble(error.code().message());
        return {0, error.what()};
    } catch (const std::exception& error) {
        if (hook_failed) throw;
        return {0, error.what()};
    } catch (...) {
        if (hook_failed) throw;
        return {0, "unexpected failure of the archive check"};
    }
}

}  // namespace kestrow::engine
