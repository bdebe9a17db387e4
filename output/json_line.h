// One flat JSON object on one line: the form of kestrow-check's JSON Lines
// output and journal. Texts are byte strings (paths as the file system gives
// them); JSON strings are Unicode, so a text that is not valid UTF-8 is
// written twice: as "NAME" with each byte that is no part of a UTF-8
// character replaced by U+FFFD (to read), and as "NAME_bytes" with its exact
// bytes in lowercase hexadecimal (to use).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrow::output {

class JsonObject {
public:
    JsonObject& text(std::string_view name, std::string_view bytes);
    JsonObject& integer(std::string_view name, std::uint64_t value);
    // With six decimals.
    JsonObject& decimal(std::string_view name, double value);
    JsonObject& flag(std::string_view name, bool value);
    JsonObject& object(std::string_view name, const JsonObject& inner);

    // The object, without a line end.
    std::string str() const { return body_ + "}"; }
    // The object followed by a line feed.
    std::string line() const { return body_ + "}\n"; }

private:
    void key(std::string_view name);
    std::string body_ = "{";
};

// The fields of one flat object (values: strings, numbers, true, false and
// null), as JsonObject writes them.
class JsonFields {
public:
    // Nothing when `line` (without its line end) is not such an object: a
    // torn or foreign line, or one with nested values.
    static std::optional<JsonFields> parse(std::string_view line);
    // As parse(), into these fields, whose memory is used again: false (and
    // no fields) for a line that is not such an object.
    bool read(std::string_view line);

    // A text field, from "NAME_bytes" when it is there.
    std::optional<std::string> text(std::string_view name) const;
    // As text(), into `out`: false when there is none.
    bool text(std::string_view name, std::string& out) const;
    // A text field as it stands, for texts that are always UTF-8 (no
    // "NAME_bytes" looked for); valid until the next read().
    std::optional<std::string_view> utf8_text(std::string_view name) const;
    std::optional<std::uint64_t> integer(std::string_view name) const;
    std::optional<double> decimal(std::string_view name) const;
    bool flag(std::string_view name) const;  // false unless true

private:
    enum class Kind { String, Number, True, False, Null };
    struct Field {
        std::string name;
        Kind kind;
        std::string value;
    };
    // The field named `name` + `suffix`, when it is of `kind`.
    const Field* find(std::string_view name, Kind kind, std::string_view suffix = {}) const;
    std::vector<Field> fields_;  // the first count_ hold the line's fields
    std::size_t count_ = 0;
};

}  // namespace kestrow::output
