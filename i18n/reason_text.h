// Why an archive is NG, or was not checked, in the language in use.
#pragma once

#include <string>
#include <string_view>

namespace kestrow::i18n {

// `reason` as the archive check (and a journal) words it, in English, in the
// language in use: its shape ("... in \"MEMBER\"", "... at offset N (...)")
// and the findings the catalogue holds are translated; a member's name, an
// offset, a method and the system's own error text are kept as they are, and
// a finding the catalogue lacks stays English.
std::string reason_text(std::string_view reason);

}  // namespace kestrow::i18n
