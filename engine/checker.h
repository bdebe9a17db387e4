// The file check and the directory scan that fill the result lists.
#pragma once

#include <string>

#include "engine/archive_test.h"
#include "engine/check_settings.h"
#include "engine/idle_gate.h"
#include "engine/result_sink.h"
#include "engine/text_rules.h"

namespace kestrow::engine {

// A path named from outside (command line, dropped item), after expansion.
struct NamedPath {
    std::string path;     // the full path
    bool exists = false;  // names something that is not a folder
};

// Expands `path` against the process's current folder and looks it up.
NamedPath resolve_named_path(const std::string& path, const TextRules& rules);

// The line ALL gets for a named path that is not there.
std::string not_found_line(const std::string& path);

// Appends a tested path to OK or NG by the answer (NG lines carry the reason).
void record_answer(ResultSink& lists, const std::string& path, ArchiveAnswer answer);

class Checker {
public:
    // The references must outlive the checker.
    Checker(ResultSink& lists, ArchiveTest& archive_test, const CheckSettings& settings,
            TextRules rules);
    virtual ~Checker() = default;
    Checker(const Checker&) = delete;
    Checker& operator=(const Checker&) = delete;

    // Called between entries and during long archive tests, at most every ~30 ms.
    void set_idle_hook(IdleHook hook) { idle_.set_hook(std::move(hook)); }

    // Checks a file named from outside, whatever its extension: ALL gets the
    // full path (or the full path + ":Not Found", with no archive test).
    void CheckFile(const std::string& path);

    // Scans `folder` with the current settings and checks every matching file.
    void SearchDir(const std::string& folder);

    // Checks folder + name: ALL first, then the archive test, then OK or NG.
    void CheckEntry(const std::string& folder, const std::string& name);

protected:
    // What happens to a path that is to be checked, and to a named path that
    // is not there. Another way of running the checks (in parallel, committed
    // in order) overrides both.
    virtual void check_path(const std::string& path);
    virtual void record_not_found(const std::string& path);

    // Lets the idle hook run if its interval has passed.
    void poke_idle() { idle_.poke(); }

    ResultSink& lists() { return lists_; }
    ArchiveTest& archive_test() { return archive_test_; }

private:
    ResultSink& lists_;
    ArchiveTest& archive_test_;
    const CheckSettings& settings_;
    TextRules rules_;
    IdleGate idle_;
};

}  // namespace kestrow::engine
