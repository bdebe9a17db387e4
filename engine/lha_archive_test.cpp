#include "engine/lha_archive_test.h"

#include <exception>
#include <new>

#include "lha/check.h"

namespace kestrow::engine {

ArchiveAnswer LhaArchiveTest::test(const std::string& path, const ProgressHook& progress) {
    // An exception from the caller's hook is the caller's own and must reach it;
    // any other failure inside the check is a fault of this one file.
    bool hook_failed = false;
    lha::ProgressHook hook;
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
    } catch (const std::exception& error) {
        if (hook_failed) throw;
        return {0, error.what()};
    } catch (...) {
        if (hook_failed) throw;
        return {0, "unexpected failure of the archive check"};
    }
}

}  // namespace kestrow::engine
