// The walk over an archive's members, and what a check's end comes to: shared
// by the check on one thread (check.cpp) and the shared one (shared_check.cpp).
#pragma once

#include <string>

#include "lha/archive_file.h"
#include "lha/archive_layout.h"
#include "lha/byte_source.h"
#include "lha/check.h"
#include "lha/member_header.h"

namespace kestrow::lha {

// Reads every member's header from the start of `src` and calls
// on_member(header) with the source at the member's data, which it leaves
// behind the data. Throws Damage where the archive's layout is broken.
template <class OnMember>
void walk_members(ByteSource& src, OnMember&& on_member) {
    const ArchiveStart start = find_first_header(src);
    do {
        do {
            const MemberHeader header = read_member_header(src);
            on_member(header);
        } while (header_follows(src));
    } while (start == ArchiveStart::behind_stub && find_next_header_behind_stub(src));
}

// The verdict of a check through `src` (read from `file`, when not null) that
// found the damage `reason` (empty: none). A read that another program's lock
// stopped says nothing about the archive; another read error looks like an
// early end of the file, so the real cause is named instead of the damage.
Verdict check_outcome(const ByteSource& src, const ArchiveFile* file, std::string reason);

}  // namespace kestrow::lha
