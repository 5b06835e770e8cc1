#include "app/FileHistory.h"

#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace tvm {

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF");

QString Section() {
    return QString::fromLatin1(FileHistorySection);
}

QString Value() {
    return QString::fromLatin1(FileHistoryValue);
}

} // namespace

QByteArray EncodeFileHistory(const QStringList& Files) {
    QByteArray bytes = Utf8Bom;
    for (const QString& file : Files) {
        bytes += file.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

std::optional<QStringList> DecodeFileHistory(const QByteArray& Bytes) {
    QByteArray body = Bytes.startsWith(Utf8Bom) ? Bytes.mid(Utf8Bom.size()) : Bytes;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);
    if (decoder.hasError()) return std::nullopt;
    QStringList files;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (!line.trimmed().isEmpty()) files << line;
    }
    return files;
}

QStringList ReadFileHistory(const TSettingsIniFile& RI) {
    const std::optional<QByteArray> bytes = RI.ReadBinaryStream(Section(), Value());
    if (!bytes) return {};
    return DecodeFileHistory(*bytes).value_or(QStringList());
}

void WriteFileHistory(TSettingsIniFile& RI, const QStringList& Files) {
    RI.WriteBinaryStream(Section(), Value(), EncodeFileHistory(Files));
}

QStringList CutFileHistory(QStringList Files, int Limit) {
    const qsizetype keep = Limit < 0 ? 0 : Limit;
    if (Files.size() > keep) Files.resize(keep);
    return Files;
}

QStringList AddedToFileHistory(QStringList Files, const QString& File, int Limit) {
    Files.removeAll(File);
    Files.prepend(File);
    return CutFileHistory(std::move(Files), Limit);
}

QStringList RemovedFromFileHistory(QStringList Files, const QString& File) {
    Files.removeAll(File);
    return Files;
}

bool RemembersFile(const QString& File, const QString& TempFolder) {
    if (File.isEmpty()) return false;
    if (TempFolder.isEmpty()) return true;
    // Compare the real folders, so a link to the temporary folder counts as it.
    const auto real = [](const QString& Path) {
        const QFileInfo info(Path);
        const QString canonical = info.canonicalFilePath();
        return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
    };
    const QString folder = real(QFileInfo(File).absolutePath());
    const QString temp = real(TempFolder);
    return folder != temp && !folder.startsWith(temp + QLatin1Char('/'));
}

QString FileHistoryCaption(int Index, const QString& File, bool FullPath) {
    QString name = FullPath ? File : QFileInfo(File).fileName();
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (Index < 10) return QStringLiteral("&%1 ").arg(Index + 1) + name;
    return name;
}

} // namespace tvm
