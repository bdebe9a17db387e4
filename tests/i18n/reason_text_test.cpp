/*
 * Passes the check's English reasons through reason_text, first with English in use and then with
 * Japanese, and compares both with one table. The language is set by use_language and not passed
 * to reason_text, so it carries over from call to call.
 */
#include "i18n/reason_text.h"

#include <gtest/gtest.h>

#include "i18n/text.h"

namespace kestrow::i18n {
namespace {

struct ReasonCase {
    const char* english;   // as the check words it
    const char* japanese;  // as the Japanese catalogue shows it
};

// The member name moves to the front in Japanese and may hold quotes itself, as in a "b" c.txt.
// Details without a translation, such as (invalid code), stay in English inside the translated
// reason.
const ReasonCase kReasons[] = {
    {"CRC mismatch in \"docs/readme.txt\"", "\"docs/readme.txt\" でCRC が一致しません"},
    {"data ends early in \"a \"b\" c.txt\"", "\"a \"b\" c.txt\" でデータが途中で終わっています"},
    {"bad compressed data in \"x.bin\" (invalid code)",
     "\"x.bin\" で圧縮データが壊れています (invalid code)"},
    {"header checksum error at offset 1234", "オフセット 1234 でヘッダのチェックサムエラー"},
    {"damaged header at offset 0 (size 0)", "オフセット 0 で壊れたヘッダ (サイズ 0)"},
    {"damaged header at offset 7 (unknown header level 9)",
     "オフセット 7 で壊れたヘッダ (unknown header level 9)"},
    {"not an LHA archive", "LHA 書庫ではありません"},
    {"empty file", "空のファイル"},
    {"unsupported method -lh9-", "対応していない圧縮法 -lh9-"},
    {"cannot read: Input/output error", "読めません: Input/output error"},
    {"not checked: not a regular file", "検査していません: 通常のファイルではありません"},
    {"not checked: Permission denied", "検査していません: Permission denied"},
    // Nothing the check words so: kept whole.
    {"something else at offset x1", "something else at offset x1"},
    {"", ""},
};

class ReasonTextTest : public ::testing::Test {
protected:
    // Puts English back even after a failed assertion, so that Japanese does not leak into the
    // next test.
    void TearDown() override { use_language(""); }
};

TEST_F(ReasonTextTest, EnglishReasonsStayByteForByte) {
    use_language("");
    for (const ReasonCase& c : kReasons)
        EXPECT_EQ(reason_text(c.english), c.english);
}

TEST_F(ReasonTextTest, JapaneseKeepsMemberOffsetAndMethod) {
    ASSERT_TRUE(use_language("ja"));
    for (const ReasonCase& c : kReasons)
        EXPECT_EQ(reason_text(c.english), c.japanese) << c.english;
}

}  // namespace
}  // namespace kestrow::i18n
