// The survey of an archive: the check's walk over every member, recording
// which members are sound and handing their decoded bytes on, so that what a
// damaged archive still holds can be kept.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "lha/check.h"
#include "lha/member_record.h"
#include "lha/progress_hook.h"

namespace kestrow::lha {

struct Survey {
    Verdict verdict;                    // the same verdict and reason check_file gives
    std::vector<MemberRecord> members;  // in archive order; a stretch that could not be read
                                        // is one record with state unreachable, empty name,
                                        // and its reason
};

// Walks every member of the archive at `path` the way check_file does,
// decoding each one it can reach and handing its bytes to `sink` (may be
// null). Past a damaged member whose size can be trusted it goes on behind
// its data; past a damaged header it looks for the next header whose check
// value holds and goes on from there.
Survey survey_file(const char* path, MemberDataSink* sink, const ProgressHook& progress = {});

// The same for an archive held in memory, with check_buffer's verdict.
Survey survey_buffer(std::span<const std::uint8_t> archive, MemberDataSink* sink,
                     const ProgressHook& progress = {});

}  // namespace kestrow::lha
