// The folder a damaged archive's sound members are written into, and the
// files written there. Nothing in it is ever overwritten and no link is
// followed: the folder is new, every folder and file below it is created
// relative to the folder above it (POSIX: through its descriptor, with
// O_NOFOLLOW; Windows: through held handles, refusing reparse points), and a
// member's bytes reach their name only when it is kept, without replacing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrow::salvage {

// A folder or file that could not be made or written; the message names it
// and says why, for a user.
class SalvageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `name` with " (NUMBER)" before its extension (the part from its last dot,
// when that dot is not its first character): "a.txt" gives "a (2).txt".
std::string numbered_name(const std::string& name, unsigned number);

// A member's bytes on their way to its name, in a temporary file beside it.
class MemberFile {
public:
    virtual ~MemberFile() = default;  // a file not kept is removed
    // Throws SalvageError.
    virtual void write(std::span<const std::uint8_t> bytes) = 0;
    // Sets the modification time (seconds since 1970, UTC) and gives the file
    // `name`, or the first free numbered_name of it; returns the path it was
    // given below the salvage folder (the system's separator between names).
    // Throws SalvageError.
    virtual std::string keep(const std::string& name, std::optional<std::int64_t> mtime) = 0;
};

class SalvageFolder {
public:
    // Creates `archive_name` in the folder `target` (which must exist), or the
    // first numbered_name of it for which neither the folder nor its report
    // (NAME.salvage.txt beside it) exists. Throws SalvageError.
    SalvageFolder(const std::string& target, const std::string& archive_name);
    ~SalvageFolder();
    SalvageFolder(const SalvageFolder&) = delete;
    SalvageFolder& operator=(const SalvageFolder&) = delete;

    // The folder's path (`target`, a separator, its name) and its name.
    const std::string& path() const { return path_; }
    const std::string& name() const { return name_; }

    // Bytes free for this user on the folder's file system.
    std::uint64_t free_space() const;

    // Makes the folders `folders` below it, each in the one before; folders
    // that exist are entered. Where a file (or a link, never followed) is in
    // a folder's way, its first numbered_name that is a folder or free is
    // taken instead. Returns the path made below the salvage folder, each
    // name followed by the system's separator. Throws SalvageError.
    std::string make_folders(const std::vector<std::string>& folders);

    // Makes `folders` as make_folders does and opens a new temporary file in
    // the last of them. Throws SalvageError.
    std::unique_ptr<MemberFile> create(const std::vector<std::string>& folders);

    // Writes the report file NAME.salvage.txt beside the folder, as a new
    // file. Throws SalvageError.
    void write_report(std::string_view text);

private:
    std::string target_;
    std::string name_;
    std::string path_;
    std::intptr_t target_handle_ = -1;  // `target` (POSIX: descriptor; Windows: unused)
    std::intptr_t handle_ = -1;         // the folder (POSIX: descriptor; Windows: HANDLE)
};

// The report's file name for a folder named `name`.
std::string report_name(const std::string& name);

}  // namespace kestrow::salvage
