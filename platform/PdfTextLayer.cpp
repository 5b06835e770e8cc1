#include "platform/PdfTextLayer.h"

#include <QString>
#include <vector>

namespace tvm {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The ideograph a radical stands for, or 0.
char16_t IdeographOf(char16_t radical) {
    if (radical < 0x2E80 || radical > 0x2FDF) return 0;
    const QString form = QString(QChar(radical)).normalized(QString::NormalizationForm_KC);
    return form.size() == 1 && form.at(0).unicode() != radical ? form.at(0).unicode() : 0;
}

// Rewrites the destinations of the entries between from and to: in a "bfchar" block every token
// after the first of a line, in a "bfrange" block every token after the first two, unless the
// line maps a range of several glyphs onto consecutive code points.
int MendBlock(QByteArray& pdf, qsizetype from, qsizetype to, bool range) {
    int mended = 0;
    qsizetype line = from;
    while (line < to) {
        qsizetype end = pdf.indexOf('\n', line);
        if (end < 0 || end > to) end = to;
        struct TToken {
            qsizetype At;
            qsizetype Digits;
        };
        std::vector<TToken> tokens;
        bool array = false;
        for (qsizetype i = line; i < end; ++i) {
            if (pdf.at(i) == '[') array = true;
            if (pdf.at(i) != '<') continue;
            const qsizetype close = pdf.indexOf('>', i);
            if (close < 0 || close > end) break;
            tokens.push_back({i + 1, close - i - 1});
            i = close;
        }
        const std::size_t first = range ? 2 : 1;
        const auto text = [&](std::size_t t) { return pdf.mid(tokens[t].At, tokens[t].Digits); };
        const bool consecutive = range && !array && tokens.size() == 3 && text(0) != text(1);
        for (std::size_t t = first; t < tokens.size() && !consecutive; ++t) {
            if (tokens[t].Digits != 4) continue;
            int value = 0;
            for (qsizetype k = 0; k < 4; ++k) {
                const int h = HexValue(pdf.at(tokens[t].At + k));
                value = h < 0 ? -1 : value * 16 + h;
                if (value < 0) break;
            }
            if (value < 0) continue;
            const char16_t ideograph = IdeographOf(static_cast<char16_t>(value));
            if (!ideograph) continue;
            const QByteArray hex = QByteArray::number(ideograph, 16).toUpper().rightJustified(4, '0');
            pdf.replace(tokens[t].At, 4, hex);
            ++mended;
        }
        line = end + 1;
    }
    return mended;
}

} // namespace

int MendPdfTextLayer(QByteArray& pdf) {
    int mended = 0;
    for (const bool range : {false, true}) {
        const QByteArray begin = range ? QByteArrayLiteral("beginbfrange") : QByteArrayLiteral("beginbfchar");
        const QByteArray end = range ? QByteArrayLiteral("endbfrange") : QByteArrayLiteral("endbfchar");
        for (qsizetype at = pdf.indexOf(begin); at >= 0; at = pdf.indexOf(begin, at)) {
            const qsizetype from = at + begin.size();
            const qsizetype to = pdf.indexOf(end, from);
            if (to < 0) break;
            mended += MendBlock(pdf, from, to, range);
            at = to + end.size();
        }
    }
    return mended;
}

} // namespace tvm
