// The receiver of a damaged archive's decoded members during its survey: it
// writes each member into the salvage folder under its safe name and keeps
// it only when the check found it sound.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lha/member_record.h"
#include "salvage/salvage_folder.h"

namespace kestrow::salvage {

struct SalvageLimits {
    // A member whose original size passes this many bytes is not written.
    std::optional<std::uint64_t> member_cap;
};

// What became of one member (or one unreadable stretch) of the archive.
struct MemberOutcome {
    enum class Kind { kept, folder, lost, skipped };
    Kind kind = Kind::lost;
    std::string name;     // as stored
    std::string written;  // kept, folder: the path below the salvage folder
    std::string why;      // lost, skipped: the reason
};

// Asked before every member: true stops the salvage there.
using StopRequest = std::function<bool()>;

// Thrown by MemberSalvage::begin() when a stop was asked for: the member
// before it is whole, and nothing of this one has been written.
struct SalvageStopped {};

class MemberSalvage final : public lha::MemberDataSink {
public:
    MemberSalvage(SalvageFolder& folder, SalvageLimits limits, StopRequest stop = {})
        : folder_(folder), limits_(limits), stop_(std::move(stop)) {}

    // Throws SalvageStopped when `stop` asks for it. A member is skipped, before any of its bytes
    // are written, when it is larger than the cap or than the free space, or when its file cannot
    // be made. Folder and link entries are left to outcomes().
    bool begin(const lha::MemberRecord& member) override;
    // Bytes beyond the header's original size end the member's file.
    void write(std::span<const std::uint8_t> bytes) override;
    // Keeps the file, with the member's time, only when the member is sound.
    void end(const lha::MemberRecord& member) override;

    // After the survey: makes the folder entries of `members` (the survey's
    // records) and tells every member's outcome, in archive order. A link
    // entry is skipped: no link is ever made.
    std::vector<MemberOutcome> outcomes(const std::vector<lha::MemberRecord>& members);

    // After a stop: the members written or skipped so far, in archive order.
    std::vector<MemberOutcome> decided() const;

private:
    void skip(const lha::MemberRecord& member, std::string why);

    SalvageFolder& folder_;
    SalvageLimits limits_;
    StopRequest stop_;
    std::unique_ptr<MemberFile> file_;  // the member being written
    std::uint64_t expected_ = 0;        // its original size
    std::uint64_t written_ = 0;
    std::string trouble_;                             // why its file was given up, when it was
    std::map<std::uint64_t, MemberOutcome> decided_;  // by the member's offset
};

}  // namespace kestrow::salvage
