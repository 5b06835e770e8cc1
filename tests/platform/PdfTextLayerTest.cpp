#include "platform/PdfTextLayer.h"

#include <gtest/gtest.h>

namespace tvm {
namespace {

TEST(PdfTextLayerTest, RadicalsInToUnicodeMapsBecomeTheirIdeographs) {
    struct TCase {
        const char* Map;    // the lines between the block's begin and end
        const char* Mended; // the same lines after the mend
        int Entries;
    };
    const TCase cases[] = {
        // A range with an array: 寸 (U+2F28 -> U+5BF8) and 小 (U+2F29 -> U+5C0F); glyph numbers that
        // look like radicals stay.
        {"<2F28> <2F2A> [<2F28> <0041> <2F29>]", "<2F28> <2F2A> [<5BF8> <0041> <5C0F>]", 2},
        // A single entry written as a range.
        {"<0007> <0007> <2F08>", "<0007> <0007> <4EBA>", 1},
        // A range onto consecutive code points is left alone.
        {"<0007> <0009> <2F08>", "<0007> <0009> <2F08>", 0},
        // A radical without a compatibility form, and letters, stay.
        {"<0001> <0002> [<2E80> <0062>]", "<0001> <0002> [<2E80> <0062>]", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Map);
        QByteArray pdf = QByteArray("%PDF-1.4\n1 beginbfrange\n") + c.Map + "\nendbfrange\n";
        const qsizetype size = pdf.size();
        EXPECT_EQ(MendPdfTextLayer(pdf), c.Entries);
        EXPECT_EQ(pdf, QByteArray("%PDF-1.4\n1 beginbfrange\n") + c.Mended + "\nendbfrange\n");
        EXPECT_EQ(pdf.size(), size);
    }
    // A character block: only the second token of a line is a code point.
    QByteArray chars("2 beginbfchar\n<2F28> <2F28>\n<0003> <2F29>\nendbfchar\n<2F28>");
    EXPECT_EQ(MendPdfTextLayer(chars), 2);
    EXPECT_EQ(chars, QByteArray("2 beginbfchar\n<2F28> <5BF8>\n<0003> <5C0F>\nendbfchar\n<2F28>"));
}

} // namespace
} // namespace tvm
