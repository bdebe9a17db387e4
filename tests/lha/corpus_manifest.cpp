#include "tests/lha/corpus_manifest.h"

#include <fstream>
#include <sstream>

namespace kestrow::lha::testing {

std::vector<ManifestRow> read_manifest(const std::filesystem::path& corpus) {
    std::ifstream manifest(corpus / "MANIFEST.tsv");
    std::vector<ManifestRow> rows;
    std::string line;
    std::getline(manifest, line);  // column names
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

}  // namespace kestrow::lha::testing
