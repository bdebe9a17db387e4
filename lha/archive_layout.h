// Where the members of an archive stand: the first header (plain archive or
// behind a self-extracting stub) and what follows each member.
#pragma once

#include "lha/byte_source.h"

namespace kestrow::lha {

// How far behind the start of a program a self-extracting archive is searched for.
inline constexpr std::uint64_t kStubSearchLimit = 1024 * 1024;

// Where the first header was found.
enum class ArchiveStart {
    plain,        // at the start of the file, or where a PMarc stub says
    behind_stub,  // by a search behind a program stub
};

// Moves the source to the first member header. Throws Damage when the file is
// no archive, or when the start it has (a PMarc stub's pseudo-header) is unsound.
ArchiveStart find_first_header(ByteSource& src);

// Behind a program stub, after the end of an archive: moves the source to the
// next header found within the search bound and returns true, or returns false.
// (A stub can carry a small archive of its own, such as a usage text, before
// the archive it extracts; both are checked.)
bool find_next_header_behind_stub(ByteSource& src);

// After a member: true when another header begins at the source's position,
// false when the archive ends there: at the end of the file, at an end marker
// (any bytes may follow it, except a method id where a header would keep it:
// then the zero was a header's size), or in 0x1A padding up to the end of the
// file. Any other bytes are a damaged header: throws Damage, as for a header
// cut short.
bool header_follows(ByteSource& src);

}  // namespace kestrow::lha
