// The check of one member's data: decoded with its method to exactly its
// original size, within its compressed size, with a matching CRC-16.
#pragma once

#include "lha/byte_source.h"
#include "lha/check.h"
#include "lha/member_header.h"

namespace kestrow::lha {

// Checks the data of the member described by `header`, which starts at the
// source's position, and leaves the source behind it. Throws Damage.
void check_member_data(ByteSource& src, const MemberHeader& header, const ProgressHook& progress);

}  // namespace kestrow::lha
