/*
 * Ties each five-byte method id to its kind and decoder through one constant table. Lookup and
 * listing both walk that table, so a new row reaches both.
 */
#include "lha/methods.h"

#include <cstring>

#include "lha/damage.h"
#include "lha/method_decoders.h"
#include "platform/escaped.h"

namespace kestrow::lha {
namespace {

struct MethodEntry {
    // Five characters plus the literal's terminating NUL; comparing and copying stop at the five
    // of MethodId.
    char id[6];
    Method method;
};

// The folder row has no decoder, so kind must be looked at before decode is called. decode_lhark
// has no row, as its id -lh7- yields decode_lh7 here.
constexpr MethodEntry kMethods[] = {
    {"-lh0-", {MethodKind::stored, decode_stored}},
    {"-lz4-", {MethodKind::stored, decode_stored}},
    {"-pm0-", {MethodKind::stored, decode_stored}},
    {"-lhd-", {MethodKind::folder, nullptr}},
    {"-lh1-", {MethodKind::compressed, decode_lh1}},
    {"-lh2-", {MethodKind::compressed, decode_lh2}},
    {"-lh3-", {MethodKind::compressed, decode_lh3}},
    {"-lh4-", {MethodKind::compressed, decode_lh4}},
    {"-lh5-", {MethodKind::compressed, decode_lh5}},
    {"-lh6-", {MethodKind::compressed, decode_lh6}},
    {"-lh7-", {MethodKind::compressed, decode_lh7}},
    {"-lhx-", {MethodKind::compressed, decode_lhx}},
    {"-lzs-", {MethodKind::compressed, decode_lzs}},
    {"-lz5-", {MethodKind::compressed, decode_lz5}},
    {"-pm1-", {MethodKind::compressed, decode_pm1}},
    {"-pm2-", {MethodKind::compressed, decode_pm2}},
};

}  // namespace

Method find_method(const MethodId& id) {
    for (const auto& entry : kMethods)
        if (std::memcmp(entry.id, id.data(), id.size()) == 0) return entry.method;
    // An unknown id gives the default Method: unsupported, with a null decoder.
    return {};
}

const std::vector<MethodId>& known_method_ids() {
    // Built once, on the first call; the returned reference stays valid afterwards.
    static const std::vector<MethodId> ids = [] {
        std::vector<MethodId> list;
        for (const auto& entry : kMethods) {
            MethodId id;
            std::memcpy(id.data(), entry.id, id.size());
            list.push_back(id);
        }
        return list;
    }();
    return ids;
}

std::string method_text(const MethodId& id) {
    // The id carries no terminator, so its length is passed along.
    return platform::escaped({reinterpret_cast<const char*>(id.data()), id.size()},
                             platform::Escaping::Display);
}

}  // namespace kestrow::lha
