/*
 * Copies the text of strerror into a string the caller owns.
 */
#include <cstring>

#include "platform/system_error_text.h"

namespace kestrow::platform {

std::string system_error_text(int error) {
    return std::strerror(error);
}

}  // namespace kestrow::platform
