#include "engine/pseudo_file_system.h"

#include <sys/sysmacros.h>
#include <sys/vfs.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>

namespace kestrow::engine {
namespace {

// The type numbers statfs gives for the pseudo file systems.
constexpr std::uint32_t kPseudoTypes[] = {
    0x00009fa0,  // proc
    0x62656572,  // sysfs
    0x00001cd1,  // devpts
    0x0027e0eb,  // cgroup
    0x63677270,  // cgroup2
    0x64626720,  // debugfs
    0x74726163,  // tracefs
    0x73636673,  // securityfs
    0x6165676c,  // pstore
    0xcafe4a11,  // bpf
    0x62656570,  // configfs
    0x65735543,  // fusectl
    0x19800202,  // mqueue
    0x958458f6,  // hugetlbfs
    0x42494e4d,  // binfmt_misc
    0x00000187,  // autofs
    0xde5e81e4,  // efivarfs
    0xf97cff8c,  // selinuxfs
    0x43415d53,  // smackfs
    0x6e736673,  // nsfs
    0x07655821,  // resctrl
};

// tmpfs, where archives may well lie, and devtmpfs (/dev) share this number.
constexpr std::uint32_t kTmpfsType = 0x01021994;

// What the mount table says of devtmpfs (one instance per system): its
// device, from the "major:minor" and type fields, or nothing when it is not
// mounted. `read` is false when the table could not be read (for want of a
// file handle, say), so that it is read again the next time.
struct DevtmpfsLookup {
    bool read = false;
    std::optional<dev_t> device;
};

DevtmpfsLookup find_devtmpfs_device() {
    std::ifstream table("/proc/self/mountinfo");
    if (!table) return {};
    std::string line;
    while (std::getline(table, line)) {
        // ID PARENT MAJOR:MINOR ROOT MOUNT-POINT OPTIONS [TAGS...] - TYPE SOURCE ...
        std::istringstream fields(line);
        std::string id, parent, device, word;
        fields >> id >> parent >> device;
        while (fields >> word && word != "-") {
        }
        if (!(fields >> word) || word != "devtmpfs") continue;
        unsigned major_number = 0, minor_number = 0;
        char colon = 0;
        std::istringstream numbers(device);
        if (numbers >> major_number >> colon >> minor_number && colon == ':') {
            return {true, makedev(major_number, minor_number)};
        }
    }
    return {true, std::nullopt};
}

bool is_devtmpfs(dev_t device) {
    static std::mutex mutex;
    static DevtmpfsLookup known;
    const std::lock_guard lock(mutex);
    if (!known.read) known = find_devtmpfs_device();
    return known.device == device;
}

}  // namespace

bool on_pseudo_file_system(int folder_fd, dev_t device) {
    struct statfs info {};
    if (fstatfs(folder_fd, &info) != 0) return false;
    const auto type = static_cast<std::uint32_t>(info.f_type);
    if (type == kTmpfsType) return is_devtmpfs(device);
    return std::ranges::find(kPseudoTypes, type) != std::end(kPseudoTypes);
}

}  // namespace kestrow::engine
