#include "sheets/ListFiles.h"

#include "sheets/ListFormats.h"

#include <QCoreApplication>
#include <algorithm>
#include <stdexcept>

namespace tvm {

std::vector<std::string> ReadListFile(const QString& fileName, TTextEncoding encoding) {
    return SplitLines(ReadTextFile(fileName, encoding).toStdString());
}

namespace {

// The refusal of a text the encoding cannot write, naming the first such character and its row.
[[noreturn]] void ThrowUnwritable(const std::vector<std::string>& lines, TTextEncoding encoding,
                                  const ETextEncodingError& error) {
    for (std::size_t row = 0; row < lines.size(); ++row) {
        try {
            EncodeFromUtf8(lines[row], encoding, TUnencodable::Fail);
        } catch (const ETextEncodingError& e) {
            const QString rest = QString::fromUtf8(QByteArray::fromStdString(
                lines[row].substr(std::min<std::size_t>(e.Offset(), lines[row].size()))));
            const QString ch = rest.left(!rest.isEmpty() && rest.at(0).isHighSurrogate() ? 2 : 1);
            const char32_t code = ch.isEmpty() ? 0 : ch.toUcs4().value(0);
            throw std::runtime_error(QCoreApplication::translate(
                                         "TListFileCommands", "%1 行目の文字「%2」(U+%3) は %4 で書けません. "
                                                              "別の文字コードを選んでください.")
                                         .arg(row + 1)
                                         .arg(ch)
                                         .arg(QString::number(code, 16).toUpper().rightJustified(4, u'0'))
                                         .arg(EncodingDialogText(encoding))
                                         .toStdString());
        }
    }
    throw error;
}

} // namespace

void WriteListFile(const QString& fileName, const std::vector<std::string>& lines, TTextEncoding encoding) {
    try {
        WriteTextFile(fileName, QString::fromStdString(JoinCrLf(lines)), encoding,
                      ExportUnencodable(encoding));
    } catch (const ETextEncodingError& e) {
        ThrowUnwritable(lines, encoding, e);
    }
}

} // namespace tvm

#include "platform/SettingsStore.h"
#include "sheets/SheetBook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <stdexcept>

namespace tvm {

namespace {

const QString kSavedDir = QStringLiteral("SavedDir");

} // namespace

std::string TListFileCommands::SavedDirValue(const TBoardSizeSetModel& frame) const {
    if (&frame == &Book.PartsBoardSizeSetFrame) return "Parts";
    if (&frame == &Book.SourceBoardSizeSetFrame) return "Source";
    if (&frame == &Book.StockBoardSizeSetFrame) return "Stock";
    if (&frame == &Book.SpaceSetFrame) return "SpaceData";
    if (&frame == &Book.CanNotArrangementSetFrame) return "CanNotArrangement";
    return "UsedSource";
}

std::string TListFileCommands::ListName(const TBoardSizeSetModel& frame) const {
    const char* name = QT_TRANSLATE_NOOP("TMainForm", "使用資材");
    if (&frame == &Book.PartsBoardSizeSetFrame) name = QT_TRANSLATE_NOOP("TMainForm", "部材");
    if (&frame == &Book.SourceBoardSizeSetFrame) name = QT_TRANSLATE_NOOP("TMainForm", "資材");
    if (&frame == &Book.StockBoardSizeSetFrame) name = QT_TRANSLATE_NOOP("TMainForm", "先行使用資材");
    if (&frame == &Book.SpaceSetFrame) name = QT_TRANSLATE_NOOP("TMainForm", "残材");
    if (&frame == &Book.CanNotArrangementSetFrame) name = QT_TRANSLATE_NOOP("TMainForm", "配置不可能部材");
    return QCoreApplication::translate("TMainForm", name).toStdString();
}

QString TListFileCommands::Folder(const std::string& savedDirValue) const {
    return RI.ReadString(kSavedDir, QString::fromStdString(savedDirValue),
                         QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

int TListFileCommands::ExportEncodingIndex() const {
    return RI.ReadInteger(kSavedDir, QStringLiteral("ExportEncoding"), 0);
}

int TListFileCommands::ImportEncodingIndex() const {
    return RI.ReadInteger(kSavedDir, QStringLiteral("ImportEncoding"), 6);
}

void TListFileCommands::StoreFolder(const std::string& savedDirValue, const QString& fileName) {
    RI.WriteString(kSavedDir, QString::fromStdString(savedDirValue), QFileInfo(fileName).absolutePath());
}

void TListFileCommands::ExportList(const TBoardSizeSetModel& frame, const QString& fileName,
                                   int encodingIndex) {
    std::vector<std::string> lines;
    frame.ExportToStringList(&lines);
    WriteListFile(fileName, lines, ExportEncodingFromIndex(encodingIndex));
    RI.WriteInteger(kSavedDir, QStringLiteral("ExportEncoding"), encodingIndex);
    StoreFolder(SavedDirValue(frame), fileName);
}

void TListFileCommands::CheckImportSize(const QString& fileName) const {
    const QFileInfo info(fileName);
    if (info.isFile() && info.size() > kMaxImportFileBytes)
        throw std::runtime_error(
            QCoreApplication::translate("TMainForm", "ファイルが大きすぎます (%1 MiB 以下): %2")
                .arg(kMaxImportFileBytes / (1024 * 1024))
                .arg(QDir::toNativeSeparators(fileName))
                .toStdString());
}

void TListFileCommands::ImportList(TBoardSizeSetModel& frame, const QString& fileName, int encodingIndex) {
    CheckImportSize(fileName);
    const std::vector<std::string> lines = ReadListFile(fileName, ImportEncodingFromIndex(encodingIndex));
    frame.ImportFromStringList(lines, -1);
    frame.Edited = true;
    RI.WriteInteger(kSavedDir, QStringLiteral("ImportEncoding"), encodingIndex);
    StoreFolder(SavedDirValue(frame), fileName);
    // An imported list is an edit of the document: closing asks before it is lost.
    Book.SetEdited(true);
}

void TListFileCommands::ExportMemo(const std::vector<std::string>& lines, const QString& fileName,
                                   int encodingIndex) {
    WriteListFile(fileName, lines, ExportEncodingFromIndex(encodingIndex));
    RI.WriteInteger(kSavedDir, QStringLiteral("ExportEncoding"), encodingIndex);
    StoreFolder("Memo", fileName);
}

std::vector<std::string> TListFileCommands::ImportMemo(const QString& fileName, int encodingIndex) {
    CheckImportSize(fileName);
    std::vector<std::string> lines = ReadListFile(fileName, ImportEncodingFromIndex(encodingIndex));
    RI.WriteInteger(kSavedDir, QStringLiteral("ImportEncoding"), encodingIndex);
    StoreFolder("Memo", fileName);
    return lines;
}

} // namespace tvm
