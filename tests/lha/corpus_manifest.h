// The reference corpus's manifest: every file with the verdict it must get.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/lha/archive_builder.h"

namespace kestrow::lha::testing {

struct ManifestRow {
    std::string file;    // relative to the corpus folder
    std::string expect;  // "OK" or "NG" (anything else is a broken row)
    std::string line;    // the whole row, for messages
};

// The rows of `corpus`/MANIFEST.tsv; none when it cannot be read.
std::vector<ManifestRow> read_manifest(const std::filesystem::path& corpus);

struct CorpusArchive {
    std::string file;  // relative to the corpus folder
    Archive layout;
};

// The files of `corpus` its manifest calls sound that begin with a header
// (no program stub), with their layout.
std::vector<CorpusArchive> sound_plain_archives(const std::filesystem::path& corpus);

}  // namespace kestrow::lha::testing
