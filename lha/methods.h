// The method ids the check knows, and what each one needs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lha/decoder_interface.h"

namespace kestrow::lha {

enum class MethodKind {
    stored,      // data kept as it is: compressed and original size agree
    compressed,  // data decoded by its method's decoder
    folder,      // a folder or symbolic link entry: no data
    unsupported,
};

struct Method {
    MethodKind kind = MethodKind::unsupported;
    DecodeFunction decode = nullptr;  // for stored and compressed data
};

using MethodId = std::array<std::uint8_t, 5>;

Method find_method(const MethodId& id);

// Every id that find_method() knows.
const std::vector<MethodId>& known_method_ids();

// The id as text, every byte outside printable ASCII shown as \xNN.
std::string method_text(const MethodId& id);

}  // namespace kestrow::lha
