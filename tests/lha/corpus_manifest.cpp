/*
 * Reads the tab-separated manifest into rows, then picks out the files that must pass and that
 * begin directly with a member header. Each candidate is read and tested for a method id before
 * describe() maps its layout, so files behind a program stub never get that far.
 */
#include "tests/lha/corpus_manifest.h"

#include <fstream>
#include <sstream>

namespace kestrow::lha::testing {
namespace {

bool is_plain(const Bytes& bytes) {
    return bytes.size() > 7 && bytes[2] == '-' && bytes[6] == '-' &&
           std::string(bytes.begin() + 2, bytes.begin() + 7) != "-pms-";
}

}  // namespace

std::vector<ManifestRow> read_manifest(const std::filesystem::path& corpus) {
    std::ifstream manifest(corpus / "MANIFEST.tsv");
    std::vector<ManifestRow> rows;
    std::string line;
    std::getline(manifest, line);  // column names
    // A manifest that did not open fails here at once and gives no rows, without an error.
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        ManifestRow row;
        std::getline(fields, row.file, '\t');
        std::getline(fields, row.expect, '\t');
        row.line = line;
        if (!row.file.empty()) rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<CorpusArchive> sound_plain_archives(const std::filesystem::path& corpus) {
    std::vector<CorpusArchive> archives;
    for (const ManifestRow& row : read_manifest(corpus)) {
        if (row.expect != "OK") continue;
        const Bytes bytes = read_file((corpus / row.file).string());
        if (is_plain(bytes)) archives.push_back({row.file, describe(bytes)});
    }
    return archives;
}

}  // namespace kestrow::lha::testing
