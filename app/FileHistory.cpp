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

QByteArray EncodeFileHistory(const QStringList& files) {
    QByteArray bytes = Utf8Bom;
    for (const QString& file : files) {
        bytes += file.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

std::optional<QStringList> DecodeFileHistory(const QByteArray& bytes) {
    QByteArray body = bytes.startsWith(Utf8Bom) ? bytes.mid(Utf8Bom.size()) : bytes;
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

QStringList ReadFileHistory(const TSettingsIniFile& ri) {
    const std::optional<QByteArray> bytes = ri.ReadBinaryStream(Section(), Value());
    if (!bytes) return {};
    return DecodeFileHistory(*bytes).value_or(QStringList());
}

void WriteFileHistory(TSettingsIniFile& ri, const QStringList& files) {
    ri.WriteBinaryStream(Section(), Value(), EncodeFileHistory(files));
}

QStringList CutFileHistory(QStringList files, int limit) {
    const qsizetype keep = limit < 0 ? 0 : limit;
    if (files.size() > keep) files.resize(keep);
    return files;
}

QStringList AddedToFileHistory(QStringList files, const QString& file, int limit) {
    files.removeAll(file);
    files.prepend(file);
    return CutFileHistory(std::move(files), limit);
}

QStringList RemovedFromFileHistory(QStringList files, const QString& file) {
    files.removeAll(file);
    return files;
}

bool RemembersFile(const QString& file, const QString& tempFolder) {
    if (file.isEmpty()) return false;
    if (tempFolder.isEmpty()) return true;
    // Compare the real folders, so a link to the temporary folder counts as it.
    const auto real = [](const QString& path) {
        const QFileInfo info(path);
        const QString canonical = info.canonicalFilePath();
        return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
    };
    const QString folder = real(QFileInfo(file).absolutePath());
    const QString temp = real(tempFolder);
    return folder != temp && !folder.startsWith(temp + QLatin1Char('/'));
}

QString FileHistoryCaption(int index, const QString& file, bool fullPath) {
    QString name = fullPath ? file : QFileInfo(file).fileName();
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (index < 10) return QStringLiteral("&%1 ").arg(index + 1) + name;
    return name;
}

} // namespace tvm
