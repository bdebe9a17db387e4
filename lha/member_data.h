// The check of one member's data: decoded with its method to exactly its
// original size, within its compressed size, with a matching CRC-16.
#pragma once

#include "lha/byte_source.h"
#include "lha/check.h"
#include "lha/member_header.h"
#include "lha/methods.h"

namespace kestrow::lha {

// Checks what the member described by `header` says of its data, which starts
// at the source's position, without reading it: a known method, sizes that fit
// the method and the archive. Returns the method. Throws Damage.
Method check_member_layout(const ByteSource& src, const MemberHeader& header);

// Checks the data of the member described by `header`, which starts at the
// source's position, and leaves the source behind it, handing the decoded
// bytes to `sink` when not null. Throws Damage.
void check_member_data(ByteSource& src, const MemberHeader& header, const ProgressHook& progress,
                       MemberDataSink* sink = nullptr);

}  // namespace kestrow::lha
