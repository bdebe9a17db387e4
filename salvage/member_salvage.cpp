/*
 * Decides during a survey which members are written out, and explains what became of the others. A
 * member goes through begin(), write() and end(), which share file_, trouble_, expected_ and
 * written_; verdicts go into decided_ under the member's offset. After the survey, outcomes()
 * joins them with the survey's records and makes the folders.
 */
#include "salvage/member_salvage.h"

#include "salvage/safe_name.h"

namespace kestrow::salvage {
namespace {

// The folders of `name`'s components, and its file name.
struct Split {
    std::vector<std::string> folders;
    std::string file;
};

// The last component is the file name and those before it are its folders: a, b, c gives the
// folders a and b and the file c. safe_components() must return at least one component, because
// back() needs one.
Split split(const std::string& stored) {
    std::vector<std::string> components = safe_components(stored);
    Split parts{std::move(components), {}};
    parts.file = std::move(parts.folders.back());
    parts.folders.pop_back();
    return parts;
}

std::string bytes_text(std::uint64_t bytes) {
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace

// The offset is the key because two members may have the same name. A later verdict for a member
// replaces the earlier one.
void MemberSalvage::skip(const lha::MemberRecord& member, std::string why) {
    decided_[member.offset] =
        MemberOutcome{MemberOutcome::Kind::skipped, member.name, {}, std::move(why)};
}

bool MemberSalvage::begin(const lha::MemberRecord& member) {
    // Clears what an earlier member may have left behind if its end() was not reached.
    file_.reset();
    trouble_.clear();
    if (stop_ && stop_()) throw SalvageStopped{};
    if (member.folder || !member.link_target.empty()) return false;  // told by outcomes()
    // A member exactly at the limit passes. The size is only what the header claims; write() holds
    // the data to it.
    if (limits_.member_cap && member.original_size > *limits_.member_cap) {
        skip(member, "its " + bytes_text(member.original_size) + " pass the limit of " +
                         bytes_text(*limits_.member_cap));
        return false;
    }
    try {
        const std::uint64_t free = folder_.free_space();
        if (member.original_size > free) {
            skip(member, "its " + bytes_text(member.original_size) + " pass the free space (" +
                             bytes_text(free) + ")");
            return false;
        }
        // The file is created knowing just its folders; it gets the member's name from keep(),
        // once the member has proved sound.
        file_ = folder_.create(split(member.name).folders);
    } catch (const SalvageError& error) {
        skip(member, error.what());
        return false;
    }
    expected_ = member.original_size;
    written_ = 0;
    return true;
}

void MemberSalvage::write(std::span<const std::uint8_t> bytes) {
    if (!file_) return;
    // written_ does not pass expected_, so this subtraction cannot wrap, while adding the size to
    // written_ could. With 10 bytes expected and 8 written, 3 more are refused.
    if (bytes.size() > expected_ - written_) {
        trouble_ = "more bytes than its header gives";
        // With file_ empty, further writes for this member do nothing.
        file_.reset();
        return;
    }
    try {
        file_->write(bytes);
        written_ += bytes.size();
    } catch (const SalvageError& error) {
        trouble_ = error.what();
        file_.reset();
    }
}

void MemberSalvage::end(const lha::MemberRecord& member) {
    // A damaged member gets no verdict here, since outcomes() reports it as lost with the survey's
    // reason. A sound one that came up short gets none either, and outcomes() then says that its
    // bytes did not arrive.
    const bool sound = member.state == lha::MemberRecord::State::sound;
    if (!trouble_.empty() && sound) {
        skip(member, trouble_);
    } else if (file_ && sound && written_ == expected_) {
        try {
            decided_[member.offset] =
                MemberOutcome{MemberOutcome::Kind::kept,
                              member.name,
                              file_->keep(split(member.name).file, member.mtime),
                              {}};
        } catch (const SalvageError& error) {
            skip(member, error.what());
        }
    }
    file_.reset();
    trouble_.clear();
}

std::vector<MemberOutcome> MemberSalvage::decided() const {
    std::vector<MemberOutcome> told;
    for (const auto& [offset, outcome] : decided_)
        told.push_back(outcome);
    return told;
}

std::vector<MemberOutcome> MemberSalvage::outcomes(const std::vector<lha::MemberRecord>& members) {
    file_.reset();
    std::vector<MemberOutcome> told;
    for (const lha::MemberRecord& member : members) {
        using State = lha::MemberRecord::State;
        // Tested first, so that damage outranks a skip recorded in begin(), for instance for a
        // size over the limit.
        if (member.state != State::sound) {
            told.push_back({MemberOutcome::Kind::lost, member.name, {}, member.reason});
            continue;
        }
        if (!member.link_target.empty()) {
            told.push_back({MemberOutcome::Kind::skipped,
                            member.name,
                            {},
                            "a symbolic link to \"" + member.link_target + "\", not made"});
            continue;
        }
        if (member.folder) {
            // Caught per folder, so that one that cannot be made is reported as skipped and the
            // loop goes on.
            try {
                told.push_back({MemberOutcome::Kind::folder,
                                member.name,
                                folder_.make_folders(safe_components(member.name)),
                                {}});
            } catch (const SalvageError& error) {
                told.push_back({MemberOutcome::Kind::skipped, member.name, {}, error.what()});
            }
            continue;
        }
        // No entry means that begin() or end() was not reached for this member, or that end()
        // counted too few bytes.
        const auto decided = decided_.find(member.offset);
        if (decided != decided_.end()) {
            told.push_back(decided->second);
        } else {
            told.push_back({MemberOutcome::Kind::skipped,
                            member.name,
                            {},
                            "its bytes did not reach the salvage"});
        }
    }
    return told;
}

}  // namespace kestrow::salvage
