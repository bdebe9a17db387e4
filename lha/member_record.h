// What a survey of an archive says of one member, and the receiver of a
// member's decoded bytes while it is checked.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kestrow::lha {

struct MemberRecord {
    enum class State {
        sound,        // its data decoded to its original size with a matching CRC
        damaged,      // its header was read, but its data failed the check
        unreachable,  // a stretch of the archive where no header could be read
    };
    State state = State::damaged;
    std::string name;          // folder and file name as stored (bytes), folders ending in '/'
    std::uint8_t os_id = 0;    // the writer's system (levels 1-3), 0 for level 0
    unsigned level = 0;        // header level
    std::uint64_t offset = 0;  // where its header (or the unreadable stretch) starts
    std::uint64_t original_size = 0;
    std::optional<std::int64_t>
        mtime;                // seconds since 1970-01-01 UTC where the header gives a time
    bool folder = false;      // -lhd- folder entry (no data)
    std::string link_target;  // -lhd- symbolic link: the target as stored
    std::string reason;       // damaged or unreachable: why, as the check words it
};

// Receives a member's decoded bytes while it is checked. begin() and end()
// are called in pairs for every member whose header was read, except folder
// and link entries (which have no data); writes come between them.
class MemberDataSink {
public:
    virtual ~MemberDataSink() = default;
    // Before a member's data is decoded: false means its bytes are not wanted
    // (they are still checked).
    virtual bool begin(const MemberRecord& member) = 0;
    // The next decoded bytes, in runs of any size.
    virtual void write(std::span<const std::uint8_t> bytes) = 0;
    // After it: member.state is sound only when size and CRC held. Only then
    // may the bytes be kept.
    virtual void end(const MemberRecord& member) = 0;
};

}  // namespace kestrow::lha
