// Where the members of an archive stand: the first header (plain archive or
// behind a self-extracting stub) and what follows each member.
#pragma once

#include "byte_source.h"

namespace kestrow::lha {

// How far behind the start of a program a self-extracting archive is searched for.
inline constexpr std::uint64_t kStubSearchLimit = 1024 * 1024;

// Moves the source to the first member header. Throws Damage when the file is
// no archive, or when the start it has (a PMarc stub's pseudo-header) is unsound.
void find_first_header(ByteSource& src);

// After a member: true when another header begins at the source's position,
// false when the archive ends there (end of file, end marker, or trailing
// bytes that cannot begin a header). Throws Damage for a header cut short.
bool header_follows(ByteSource& src);

}  // namespace kestrow::lha
