/*
 * Gives the Windows tests their input and a way to run the checker on it. Sample archives are read
 * from KESTROW_SAMPLES_DIR at each call. The checker runs inside the test process, with both
 * output streams captured in strings that lines_of can then split for comparison.
 */
#include "tests/windows/windows_test_support.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/console/console_run.h"
#include "engine/lha_archive_check.h"

namespace kestrow::windows_testing {
namespace {

std::string sample(const std::string& name) {
    // Binary mode keeps archive bytes unchanged, where text mode on Windows would translate line
    // ends.
    std::ifstream in(engine::testing::native_path(std::string(KESTROW_SAMPLES_DIR) + "/" + name),
                     std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    // A file that cannot be opened leaves content empty too, so missing and empty samples both
    // throw.
    if (content.str().empty()) throw std::runtime_error("sample " + name + " not found");
    return content.str();
}

}  // namespace

std::string sound_archive() {
    return sample("docs.lzh");
}

std::string damaged_archive() {
    return sample("truncated.lzh");
}

std::string shift_jis(const std::string& utf8) {
    static const std::pair<std::string, std::string> kForms[] = {
        {"\xE8\xA1\xA8", "\x95\x5C"},  // 表
        {"\xE3\x82\xBD", "\x83\x5C"},  // ソ
        {"\xE8\x83\xBD", "\x94\x5C"},  // 能
    };
    std::string out;
    // For "\xE8\xA1\xA8x" the first form matches at 0, two bytes are appended and at becomes 3;
    // then x is copied, giving "\x95\x5Cx".
    for (std::size_t at = 0; at < utf8.size();) {
        bool replaced = false;
        for (const auto& [from, to] : kForms) {
            if (utf8.compare(at, from.size(), from) == 0) {
                out += to;
                at += from.size();
                replaced = true;
                break;
            }
        }
        if (replaced) continue;
        // No form matched here, so copying a byte from 0x80 up would mix UTF-8 into the Shift-JIS
        // result.
        if (static_cast<unsigned char>(utf8[at]) >= 0x80)
            throw std::invalid_argument("no Shift-JIS form known for " + utf8);
        out += utf8[at++];
    }
    return out;
}

ConsoleRun run_checker(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    engine::LhaArchiveCheck archive_check;
    ConsoleRun run;
    run.status = console::run_console(args, archive_check, out, err, {}, 2);
    run.out = out.str();
    run.err = err.str();
    return run;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // getline removes only the line feed: "a\r\n\r\nb" gives "a", "" and "b".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace kestrow::windows_testing
