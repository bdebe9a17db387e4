/*
 * Converts UTF-8 to a Windows code page by way of UTF-16. Each of the two conversions is called
 * first without a buffer to learn the length, then again to fill a string of that size.
 */
#include "platform/code_page_text.h"

#include <windows.h>

namespace kestrow::platform {

std::optional<std::string> in_code_page(std::string_view utf8, unsigned code_page) {
    // The system's conversion functions fail on a length of 0, so an empty text is answered here.
    if (utf8.empty()) return std::string();
    const int size = static_cast<int>(utf8.size());
    const int wide_length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (wide_length == 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), wide_length);

    BOOL replaced = FALSE;
    // Without WC_NO_BEST_FIT_CHARS a character could become a look-alike while replaced stayed
    // FALSE.
    const int length = WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, wide.data(),
                                           wide_length, nullptr, 0, nullptr, &replaced);
    if (length == 0 || replaced) return std::nullopt;
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, wide.data(), wide_length, out.data(),
                        length, nullptr, &replaced);
    if (replaced) return std::nullopt;
    return out;
}

unsigned ansi_code_page() {
    return GetACP();
}

unsigned oem_code_page() {
    return GetOEMCP();
}

}  // namespace kestrow::platform
