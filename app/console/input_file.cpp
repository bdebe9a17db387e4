#include "app/console/input_file.h"

#include "platform/system_error_text.h"

namespace kestrow::console {

std::string cannot_read(const std::string& name, int error) {
    return "cannot read '" + name + "': " + platform::system_error_text(error);
}

}  // namespace kestrow::console
