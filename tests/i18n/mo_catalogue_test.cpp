/*
 * Builds catalogues in memory with mo_bytes and reads them back through MoCatalogue, so the tests
 * need neither msgfmt nor a file. Plain texts, texts with a context and plural forms are looked up
 * by their original text, and damaged bytes must be refused by read. Each test keeps the bytes in
 * a local variable for as long as it uses the catalogue read from them.
 */
#include "i18n/mo_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kestrow::i18n {
namespace {

// A catalogue's bytes as msgfmt lays them out, in either byte order; the
// entries must come sorted by original text.
std::vector<unsigned char> mo_bytes(const std::vector<std::pair<std::string, std::string>>& entries,
                                    bool big_endian) {
    std::vector<unsigned char> bytes;
    const auto word = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            // The shifts run 24, 16, 8, 0 for big-endian and 0, 8, 16, 24 for little-endian; the
            // cast then keeps the low eight bits.
            const int shift = big_endian ? 24 - 8 * i : 8 * i;
            bytes.push_back(static_cast<unsigned char>(value >> shift));
        }
    };
    const auto count = static_cast<std::uint32_t>(entries.size());
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + 8 * count;
    // The header is seven words, 28 bytes, and each table takes 8 bytes an entry. With five
    // entries the originals' table lies at 28, the translations' at 68, and the texts start at
    // 108.
    std::uint32_t text_at = translations + 8 * count;
    word(0x950412de);
    word(0);
    word(count);
    word(originals);
    word(translations);
    word(0);
    word(0);
    std::string texts;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> original_table, translation_table;
    for (const auto& [original, translation] : entries) {
        // The offset counts from the start of the catalogue and has to be taken before the text is
        // appended. The length leaves out the closing NUL but includes a NUL between plural forms.
        // With five entries, the empty original is at 108 and "Cancel", 6 bytes long, at 109.
        original_table.emplace_back(original.size(), text_at + texts.size());
        texts += original + '\0';
    }
    for (const auto& [original, translation] : entries) {
        translation_table.emplace_back(translation.size(), text_at + texts.size());
        texts += translation + '\0';
    }
    // The originals' table must go first, since the header has already given its offset as the
    // lower one.
    for (const auto& table : {original_table, translation_table}) {
        for (const auto& [length, offset] : table) {
            word(length);
            word(offset);
        }
    }
    bytes.insert(bytes.end(), texts.begin(), texts.end());
    return bytes;
}

// Sorted by byte value, as mo_bytes needs, so capitals come before small letters. The byte \x04
// joins a context to its text.
const std::vector<std::pair<std::string, std::string>> kEntries = {
    {"", "Language: ja\nContent-Type: text/plain; charset=UTF-8\n"},
    {"Cancel", "キャンセル"},
    {"Start", "検査開始"},
    {"button\x04Stop", "中止"},
    {"untranslated", ""},
};

TEST(MoCatalogueTest, FindsTranslationsInEitherByteOrder) {
    for (const bool big_endian : {false, true}) {
        SCOPED_TRACE(big_endian ? "big-endian" : "little-endian");
        const std::vector<unsigned char> bytes = mo_bytes(kEntries, big_endian);
        const std::optional<MoCatalogue> catalogue = MoCatalogue::read(bytes);
        ASSERT_TRUE(catalogue);
        EXPECT_EQ(catalogue->find("Start"), "検査開始");
        EXPECT_EQ(catalogue->find("Cancel"), "キャンセル");
        EXPECT_EQ(catalogue->find("button\x04Stop"), "中止");
        EXPECT_EQ(catalogue->find("Stop"), std::nullopt);  // only with its context
        EXPECT_EQ(catalogue->find("untranslated"), std::nullopt);
        EXPECT_EQ(catalogue->find("Star"), std::nullopt);
        EXPECT_EQ(catalogue->header_field("Language"), "ja");
        EXPECT_EQ(catalogue->header_field("Plural-Forms"), std::nullopt);
        // Five entries less the header: "untranslated" still counts here, although find gives
        // nothing for it.
        EXPECT_EQ(catalogue->entries().size(), 4u);  // the header is no entry
    }
}

TEST(MoCatalogueTest, RefusesBytesThatAreNoCatalogue) {
    const std::vector<unsigned char> good = mo_bytes(kEntries, false);
    std::vector<unsigned char> wrong_magic = good;
    // In little-endian order the first byte is the lowest of the magic number, so one flipped bit
    // makes 0xde into 0xdf.
    wrong_magic[0] ^= 1;
    EXPECT_FALSE(MoCatalogue::read(wrong_magic));
    // Cut anywhere, a table or a text (or its closing NUL) runs past the end.
    for (std::size_t size = 0; size < good.size(); ++size) {
        SCOPED_TRACE(size);
        // The bytes end with the NUL of the last translation, which is empty, so the longest cut
        // drops that single byte.
        EXPECT_FALSE(MoCatalogue::read(std::span(good.data(), size)));
    }
    EXPECT_TRUE(MoCatalogue::read(good));
}

// A Polish catalogue: three forms, the second for 2-4, 22-24, ..., the third for the rest.
TEST(MoCatalogueTest, FindsTheFormForACount) {
    using namespace std::string_literals;
    // For 22, n%10 is 2 and n%100 is at least 20, which gives form 1. For 12, n%10 is 2 as well,
    // but 12 is neither below 10 nor at least 20, so it gets form 2.
    const std::string polish =
        "Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
        "n%100>=20) ? 1 : 2);\n";
    // The s suffix keeps the NULs between the forms; a plain literal would end at the first one
    // when made into a std::string.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"", "Language: pl\nContent-Type: text/plain; charset=UTF-8\n" + polish},
        {"status\x04{count} file\0{count} files"s, "{count} plik\0{count} pliki\0{count} plików"s},
        {"{count} folder\0{count} folders"s,
         "{count} folder\0{count} foldery\0"s},                                  // one form empty
        {"{count} item\0{count} items"s, "{count} element\0{count} elementy"s},  // one form short
    };
    const std::vector<unsigned char> bytes = mo_bytes(entries, false);
    const std::optional<MoCatalogue> catalogue = MoCatalogue::read(bytes);
    ASSERT_TRUE(catalogue);
    const std::pair<unsigned long, const char*> files[] = {
        {1, "{count} plik"},   {2, "{count} pliki"},    {4, "{count} pliki"},
        {5, "{count} plików"}, {12, "{count} plików"},  {22, "{count} pliki"},
        {0, "{count} plików"}, {111, "{count} plików"},
    };
    for (const auto& [n, form] : files)
        EXPECT_EQ(catalogue->find_plural("status\x04{count} file", "{count} files", n), form) << n;
    EXPECT_EQ(catalogue->find_plural("{count} file", "{count} files", 2), std::nullopt);  // context
    EXPECT_EQ(catalogue->find_plural("{count} folder", "{count} folders", 3), "{count} foldery");
    // A form left empty, or missing, is no translation.
    EXPECT_EQ(catalogue->find_plural("{count} folder", "{count} folders", 5), std::nullopt);
    // The rule asks for form 2 at a count of 5, and this entry holds only forms 0 and 1. The count
    // 1 below still finds its form.
    EXPECT_EQ(catalogue->find_plural("{count} item", "{count} items", 5), std::nullopt);
    EXPECT_EQ(catalogue->find_plural("{count} item", "{count} items", 1), "{count} element");
}

// Without a rule in the header, or with one that does not read, the forms
// are taken as English's.
TEST(MoCatalogueTest, TakesEnglishPluralsWithoutARule) {
    using namespace std::string_literals;
    // The second header has a rule, but its "+" lacks a right operand.
    for (const std::string& header : {""s, "Plural-Forms: nplurals=2; plural=n +;\n"s}) {
        SCOPED_TRACE(header);
        const std::vector<std::pair<std::string, std::string>> entries = {
            {"", "Language: de\n" + header},
            {"{count} file\0{count} files"s, "{count} Datei\0{count} Dateien"s},
        };
        const std::vector<unsigned char> bytes = mo_bytes(entries, true);
        const std::optional<MoCatalogue> catalogue = MoCatalogue::read(bytes);
        ASSERT_TRUE(catalogue);
        EXPECT_EQ(catalogue->find_plural("{count} file", "{count} files", 1), "{count} Datei");
        EXPECT_EQ(catalogue->find_plural("{count} file", "{count} files", 0), "{count} Dateien");
        EXPECT_EQ(catalogue->find_plural("{count} file", "{count} files", 7), "{count} Dateien");
    }
}

}  // namespace
}  // namespace kestrow::i18n
