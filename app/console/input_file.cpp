/*
 * Builds the one translated message for input that cannot be opened or read, from a name and a
 * system error number.
 */
#include "app/console/input_file.h"

#include "i18n/text.h"
#include "platform/system_error_text.h"

namespace kestrow::console {

std::string cannot_read(const std::string& name, int error) {
    return i18n::fill(i18n::tr("cannot read '{file}': {error}"),
                      {{"file", name}, {"error", platform::system_error_text(error)}});
}

}  // namespace kestrow::console
