// The salvage folder on Windows: every folder on a member's way is held open
// without FILE_SHARE_DELETE while the member is written, so it can be neither
// renamed nor replaced meanwhile, and is refused when it is a reparse point
// (a junction or a symbolic link); files are made with CREATE_NEW and moved
// to their names without MOVEFILE_REPLACE_EXISTING.
#include <windows.h>

#include <optional>

#include "output/temporary_name.h"
#include "platform/system_error_text.h"
#include "platform/wide_text.h"
#include "salvage/salvage_folder.h"

namespace kestrow::salvage {
namespace {

// enter() tries this number too; the constructor and keep() stop at 9999.
constexpr unsigned kNumbersTried = 10000;

[[noreturn]] void fail(const std::string& path, DWORD error) {
    throw SalvageError("'" + path + "': " + platform::system_error_text(static_cast<int>(error)));
}

// Reads the thread's last error, so it has to come before any other call that could change it.
// Where something happens in between, the code is saved and passed to the overload above.
[[noreturn]] void fail(const std::string& path) {
    fail(path, GetLastError());
}

// A handle closed when it goes.
class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~Handle() {
        // INVALID_HANDLE_VALUE, which CreateFileW returns on failure, marks a Handle that owns
        // nothing.
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    Handle(Handle&& other) noexcept : handle_(other.release()) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
            handle_ = other.release();
        }
        return *this;
    }
    HANDLE get() const { return handle_; }
    HANDLE release() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle;
    }

private:
    HANDLE handle_;
};

// The folder at `path` held open against renaming and deleting; nothing when
// a file or a reparse point (a junction, a link) is there, never entered.
std::optional<Handle> held_folder(const std::string& path) {
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder at all.
    // FILE_FLAG_OPEN_REPARSE_POINT opens a junction or link itself and not its target; without it
    // the attributes read below would be the target's and the link would go unnoticed.
    Handle folder(CreateFileW(platform::win32_path(path).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    // Failing to open throws, while something of the wrong kind gives nothing: enter() answers
    // only the latter with another number.
    if (folder.get() == INVALID_HANDLE_VALUE) fail(path);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(folder.get(), &info)) fail(path);
    // Both tests are needed, since a junction or a link to a folder carries the directory
    // attribute as well.
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return std::nullopt;
    }
    return folder;
}

// For the target and the new salvage folder, where no other name can be taken instead: the wrong
// kind of entry is an error here.
Handle hold_folder(const std::string& path) {
    std::optional<Handle> folder = held_folder(path);
    if (!folder) fail(path, ERROR_DIRECTORY);
    return std::move(*folder);
}

// Makes and holds `folders` below `root`, taking a numbered name where a
// file or a reparse point is in a folder's way; the last folder's path is
// left in `path`, the names taken in `relative`.
std::vector<Handle> enter(const std::string& root, const std::vector<std::string>& folders,
                          std::string& path, std::string& relative) {
    // One handle for each folder entered, the topmost first. `root` is not among them, as the
    // SalvageFolder has its own handle to it.
    std::vector<Handle> held;
    path = root;
    for (const std::string& folder : folders) {
        for (unsigned number = 1;; ++number) {
            const std::string name = number == 1 ? folder : numbered_name(folder, number);
            const std::string tried = path + "\\" + name;
            // ERROR_ALREADY_EXISTS is given for a file as well as for a folder, so held_folder()
            // has to look at what is there.
            if (!CreateDirectoryW(platform::win32_path(tried).c_str(), nullptr) &&
                GetLastError() != ERROR_ALREADY_EXISTS) {
                fail(tried);
            }
            std::optional<Handle> entered = held_folder(tried);
            if (!entered) {
                // A file at "docs" leads to "docs (2)", which is made or, when it is a folder
                // already, entered.
                if (number == kNumbersTried) fail(tried, ERROR_DIRECTORY);
                continue;
            }
            held.push_back(std::move(*entered));
            // The path goes down only after the folder was accepted, so a refused name never
            // becomes part of it; the numbered names are tried beside it.
            path = tried;
            relative += name + "\\";
            break;
        }
    }
    return held;
}

FILETIME file_time(std::int64_t seconds) {
    // 100-nanosecond steps since 1601-01-01.
    const std::uint64_t ticks = static_cast<std::uint64_t>(seconds + 11644473600LL) * 10000000ULL;
    // FILETIME holds the count as two 32-bit halves. Second 0 of 1970 is 116444736000000000 steps,
    // or 0x019DB1DED53E8000: low half 0xD53E8000, high half 0x019DB1DE.
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

class WindowsMemberFile final : public MemberFile {
public:
    WindowsMemberFile(std::vector<Handle> held, std::string folder, std::string relative)
        : held_(std::move(held)), folder_(std::move(folder)), relative_(std::move(relative)) {
        // Only a name already in use leads to another try; any other error ends the loop and is
        // reported below.
        for (int attempt = 0; attempt < output::kTemporaryNameAttempts; ++attempt) {
            temporary_ = output::temporary_name(folder_ + "\\");
            // Share mode 0 keeps others from opening the file until it is closed, which is also
            // why it has to be closed before it is moved or deleted.
            file_ = Handle(CreateFileW(
                platform::win32_path(temporary_).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
            if (file_.get() != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) break;
        }
        if (file_.get() == INVALID_HANDLE_VALUE) {
            // Saved first, as the string work below could change the thread's last error.
            const DWORD error = GetLastError();
            const std::string shown = temporary_;
            temporary_.clear();
            fail(shown, error);
        }
    }

    ~WindowsMemberFile() override {
        // The handle has to go before DeleteFileW, which fails while a file opened without sharing
        // is still open. After a successful keep() both steps find nothing to do.
        file_ = Handle();
        if (!temporary_.empty()) DeleteFileW(platform::win32_path(temporary_).c_str());
    }

    void write(std::span<const std::uint8_t> bytes) override {
        std::size_t done = 0;
        while (done < bytes.size()) {
            // WriteFile counts in 32 bits, so a longer span goes out in pieces of at most 1 GiB:
            // 2.5 GiB take 1, 1 and 0.5.
            const DWORD chunk =
                static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
            DWORD written = 0;
            if (!WriteFile(file_.get(), bytes.data() + done, chunk, &written, nullptr)) {
                fail(temporary_);
            }
            done += written;
        }
    }

    std::string keep(const std::string& name, std::optional<std::int64_t> mtime) override {
        // Set while the handle is open and after the last write, which would change the time
        // again. The null leaves the creation time alone; the last access and last write times get
        // the member's.
        if (mtime) {
            const FILETIME time = file_time(*mtime);
            SetFileTime(file_.get(), nullptr, &time, &time);
        }
        // Released before the result is tested, so that the destructor does not close it again. If
        // closing or moving fails, temporary_ is still set and the destructor deletes the file.
        if (!CloseHandle(file_.release())) fail(temporary_);
        const std::wstring from = platform::win32_path(temporary_);
        for (unsigned number = 1; number < kNumbersTried; ++number) {
            const std::string given = number == 1 ? name : numbered_name(name, number);
            const std::string to = folder_ + "\\" + given;
            // With no flags the move neither replaces a file nor falls back to copying. Both names
            // are in the same folder, so it is a plain rename.
            if (MoveFileExW(from.c_str(), platform::win32_path(to).c_str(), 0)) {
                temporary_.clear();
                return relative_ + given;
            }
            const DWORD error = GetLastError();
            // Either code means that the name is taken and the next number is due; anything else
            // would fail for every number.
            if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) fail(to, error);
        }
        fail(folder_ + "\\" + name, ERROR_FILE_EXISTS);
    }

private:
    // Declared first and so destroyed last: the folders are let go after the file is closed and,
    // when not kept, deleted.
    std::vector<Handle> held_;
    std::string folder_;
    std::string relative_;  // the folders below the salvage folder, each with '\\'
    std::string temporary_;
    Handle file_;
};

// Every failure to read the attributes counts as absent. That is no risk to the report, as
// write_report() creates it with CREATE_NEW and fails on a name in use.
bool exists(const std::string& path) {
    return GetFileAttributesW(platform::win32_path(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    const char last = folder.back();
    // No separator goes after a colon: "D:" and "a" give "D:a", in the drive's current folder,
    // where "D:\a" would be in its root.
    return last == '\\' || last == '/' || last == ':' ? folder + name : folder + "\\" + name;
}

}  // namespace

SalvageFolder::SalvageFolder(const std::string& target, const std::string& archive_name)
    : target_(target) {
    // The target must be a real folder: unlike on POSIX, a junction or link is refused here. Until
    // the end held_target owns the handle, so that every throw below closes it.
    Handle held_target = hold_folder(target.empty() ? "." : target);
    for (unsigned number = 1; number < kNumbersTried; ++number) {
        const std::string name = number == 1 ? archive_name : numbered_name(archive_name, number);
        const std::string path = joined(target, name);
        // Tested before the folder is made, so a report left from an earlier salvage moves both
        // names on to the next number and no empty folder stays behind.
        if (exists(joined(target, report_name(name)))) continue;
        if (!CreateDirectoryW(platform::win32_path(path).c_str(), nullptr)) {
            if (GetLastError() == ERROR_ALREADY_EXISTS) continue;
            fail(path);
        }
        name_ = name;
        path_ = path;
        // hold_folder() may still throw, so the target's handle is released into its field only
        // after it; released earlier, nothing would close it.
        handle_ = reinterpret_cast<std::intptr_t>(hold_folder(path_).release());
        target_handle_ = reinterpret_cast<std::intptr_t>(held_target.release());
        return;
    }
    fail(joined(target, archive_name), ERROR_FILE_EXISTS);
}

// Only a finished constructor leads here, so both fields hold open handles.
SalvageFolder::~SalvageFolder() {
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
    CloseHandle(reinterpret_cast<HANDLE>(target_handle_));
}

std::uint64_t SalvageFolder::free_space() const {
    ULARGE_INTEGER available{};
    // The first figure is what this user may still use, quotas included, and not the volume's
    // whole free space.
    if (!GetDiskFreeSpaceExW(platform::win32_path(path_).c_str(), &available, nullptr, nullptr)) {
        fail(path_);
    }
    return available.QuadPart;
}

std::string SalvageFolder::make_folders(const std::vector<std::string>& folders) {
    std::string path;
    std::string relative;
    // The handles returned are closed at once, as no file follows that would need them.
    enter(path_, folders, path, relative);
    return relative;
}

std::unique_ptr<MemberFile> SalvageFolder::create(const std::vector<std::string>& folders) {
    std::string path;
    std::string relative;
    std::vector<Handle> held = enter(path_, folders, path, relative);
    // The handles move into the member's file and stay open until it is destroyed.
    return std::make_unique<WindowsMemberFile>(std::move(held), path, relative);
}

void SalvageFolder::write_report(std::string_view text) {
    const std::string path = joined(target_, report_name(name_));
    // CREATE_NEW fails when the name was taken after the constructor tested it. No number is
    // tried, because the report's name has to match the folder's.
    Handle file(CreateFileW(platform::win32_path(path).c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                            nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) fail(path);
    DWORD written = 0;
    if (!WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size()) {
        fail(path);
    }
    if (!CloseHandle(file.release())) fail(path);
}

}  // namespace kestrow::salvage
