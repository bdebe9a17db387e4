/*
 * Translates an English reason by taking it apart, translating the pieces it knows and filling
 * them into a translated frame. reason_text tries the shapes in turn: a fixed prefix, a member
 * name in quotation marks, an offset, and last the text as a whole. finding translates a piece
 * only when it equals an entry of the table, and otherwise hands it on as it stands, so an unknown
 * reason still reaches the user.
 */
#include "i18n/reason_text.h"

#include <string_view>

#include "i18n/text.h"

namespace kestrow::i18n {
namespace {

// The findings of the archive check and of opening a file that are
// translated; others (the decoders' details) are shown as they are.
constexpr const char* kFindings[] = {
    tr_noop("CRC mismatch"),
    tr_noop("data ends early"),
    tr_noop("wrong size"),
    tr_noop("bad compressed data"),
    tr_noop("header checksum error"),
    tr_noop("header CRC error"),
    tr_noop("header cut short"),
    tr_noop("damaged header"),
    tr_noop("not an LHA archive"),
    tr_noop("empty file"),
    tr_noop("method id"),
    tr_noop("method id or level"),
    tr_noop("size 0"),
    tr_noop("no method id"),
    tr_noop("header size too small"),
    tr_noop("name runs past the header"),
    tr_noop("sizes disagree"),
    tr_noop("unknown word size"),
    tr_noop("header size disagrees with its extended headers"),
    tr_noop("extended header too small"),
    tr_noop("extended headers run past the header"),
    tr_noop("header CRC type byte"),
    tr_noop("self-extracting stub header cut short"),
    tr_noop("folder entry with data"),
    tr_noop("is a folder"),
    tr_noop("not a regular file"),
    tr_noop("replaced while being opened"),
    tr_noop("no file name"),
};

std::string finding(std::string_view text) {
    for (const char* known : kFindings) {
        // The comparison is with the exact English text, so a finding reworded where it arises
        // must be reworded in the table too, or it stays untranslated.
        if (text == known) return tr(known);
    }
    return std::string(text);
}

// `text` without `prefix`, when it starts with it.
bool strip(std::string_view& text, std::string_view prefix) {
    // `text` changes only on a match, so a caller can try one prefix after another on it.
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

// "WHAT (DETAIL)" split at its last " (", when it ends with ")".
bool split_detail(std::string_view text, std::string_view& what, std::string_view& detail) {
    if (!text.ends_with(')')) return false;
    const std::size_t open = text.rfind(" (");
    if (open == std::string_view::npos) return false;
    what = text.substr(0, open);
    // The 3 stands for the " (" before the detail and the ")" after it: "a (b)" has 5 bytes and
    // `open` at 1, which leaves 1 byte from index 3.
    detail = text.substr(open + 2, text.size() - open - 3);
    return true;
}

bool all_digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string reason_text(std::string_view reason) {
    std::string_view rest = reason;
    // What follows is a reason in its own right and goes through all the shapes again; it is
    // shorter by the prefix each time, so the recursion ends.
    if (strip(rest, "not checked: "))
        return fill(tr("not checked: {reason}"), {{"reason", reason_text(rest)}});
    if (strip(rest, "cannot read: ")) return fill(tr("cannot read: {error}"), {{"error", rest}});
    if (strip(rest, "unsupported method "))
        return fill(tr("unsupported method {method}"), {{"method", rest}});

    // WHAT in "MEMBER", and maybe (DETAIL) after it; WHAT has no quotation mark.
    const std::size_t in = rest.find(" in \"");
    if (in != std::string_view::npos && rest.substr(0, in).find('"') == std::string_view::npos) {
        // The last quotation mark is taken as the closing one, so that a name may hold some
        // itself: CRC mismatch in "a"b" gives the member a"b.
        const std::size_t close = rest.rfind('"');
        const std::string_view what = rest.substr(0, in);
        const std::string_view member = rest.substr(in + 5, close - in - 5);
        std::string_view after = rest.substr(close + 1);
        if (after.empty())
            return fill(tr("{what} in \"{member}\""),
                        {{"what", finding(what)}, {"member", member}});
        if (strip(after, " (") && after.ends_with(')')) {
            after.remove_suffix(1);
            return fill(tr("{what} in \"{member}\" ({detail})"),
                        {{"what", finding(what)}, {"member", member}, {"detail", finding(after)}});
        }
        // Other text after the name fits neither frame, so the reason is given whole.
        return std::string(reason);
    }

    // WHAT at offset N, and maybe (DETAIL) after it.
    std::string_view at_part = rest;
    std::string_view detail;
    const bool has_detail = split_detail(rest, at_part, detail) &&
                            at_part.find(" at offset ") != std::string_view::npos;
    // split_detail may have cut `at_part` at a bracket with no offset before it; the whole text
    // has to come back for the search below.
    if (!has_detail) at_part = rest;
    const std::size_t at = at_part.rfind(" at offset ");
    // 11 is the length of " at offset ". From "header CRC error at offset 128 (method id)" come
    // the finding "header CRC error", the offset 128 and the detail "method id".
    if (at != std::string_view::npos && all_digits(at_part.substr(at + 11))) {
        const std::string_view what = at_part.substr(0, at);
        const std::string_view offset = at_part.substr(at + 11);
        if (!has_detail)
            return fill(tr("{what} at offset {offset}"),
                        {{"what", finding(what)}, {"offset", offset}});
        return fill(tr("{what} at offset {offset} ({detail})"),
                    {{"what", finding(what)}, {"offset", offset}, {"detail", finding(detail)}});
    }
    return finding(rest);
}

}  // namespace kestrow::i18n
