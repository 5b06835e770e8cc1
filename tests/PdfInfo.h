#pragma once
// What poppler's pdfinfo and pdftotext read from a PDF file.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace tvm::test {

struct TPdfInfo {
    bool Read = false; // pdfinfo ran and took the file
    int Pages = 0;
    double WidthPt = 0, HeightPt = 0; // of the first page
};

inline TPdfInfo ReadPdfInfo(const QString& fileName) {
    TPdfInfo info;
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {fileName});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return info;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    const auto size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(out);
    info.Read = pages.hasMatch() && size.hasMatch();
    info.Pages = pages.captured(1).toInt();
    info.WidthPt = size.captured(1).toDouble();
    info.HeightPt = size.captured(2).toDouble();
    return info;
}

// The text of the pages, one entry per page.
inline QStringList ReadPdfText(const QString& fileName) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fileName, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QChar('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

} // namespace tvm::test
