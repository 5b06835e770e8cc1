#include "app/Version.h"

#include "app/DesktopFiles.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>

#ifndef TAVELMORIN_PRODUCT_VERSION
#error "TAVELMORIN_PRODUCT_VERSION must be defined by the build"
#endif

namespace tvm {

QString ApplicationTitle() {
    return QString::fromUtf8(ProductNameText);
}

QString ProductVersionNumber(const QString& versionText) {
    const qsizetype dot = versionText.indexOf(u'.');
    QString digits = versionText;
    digits.remove(u'.');
    digits.insert(dot < 0 ? 0 : dot, u'.');
    return digits;
}

QString GetVersionInfo(const QString& keyWord) {
    if (keyWord == QLatin1String("ProductVersion"))
        return ProductVersionNumber(QStringLiteral(TAVELMORIN_PRODUCT_VERSION));
    if (keyWord == QLatin1String("FileVersion")) return QStringLiteral(TAVELMORIN_PRODUCT_VERSION);
    if (keyWord == QLatin1String("ProductName")) return QString::fromUtf8(ProductNameText);
    if (keyWord == QLatin1String("LegalCopyright")) return QString::fromUtf8(LegalCopyrightText);
    return {};
}

QString GetWindowsVersion() {
    static const QRegularExpression re(QStringLiteral("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch m = re.match(QSysInfo::kernelVersion());
    if (!m.hasMatch()) return {};
    const QString build = m.captured(3).isEmpty() ? QStringLiteral("0") : m.captured(3);
    return m.captured(1) + u'.' + m.captured(2) + u'.' + build;
}

namespace {

QString DataHome() {
    const QString env = qEnvironmentVariable("XDG_DATA_HOME");
    if (!env.isEmpty() && QDir::isAbsolutePath(env)) return env;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QStringList DataDirs() {
    QStringList dirs{DataHome()};
    QString env = qEnvironmentVariable("XDG_DATA_DIRS");
    if (env.isEmpty()) env = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& d : env.split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(d)) dirs << d;
    }
    return dirs;
}

// Whether some MIME database or package file already claims "*.ext".
bool ExtensionRegistered(const QString& ext) {
    const QString glob = QStringLiteral("*.") + ext.toLower();
    for (const QString& dir : DataDirs()) {
        QFile globs(dir + QStringLiteral("/mime/globs2"));
        if (globs.open(QIODevice::ReadOnly | QIODevice::Text)) {
            while (!globs.atEnd()) {
                const QString line = QString::fromUtf8(globs.readLine()).trimmed();
                if (line.startsWith(u'#')) continue;
                const QStringList fields = line.split(u':');
                if (fields.size() >= 3 && fields.at(2).compare(glob, Qt::CaseInsensitive) == 0) return true;
            }
        }
        QDirIterator packages(dir + QStringLiteral("/mime/packages"), {QStringLiteral("*.xml")}, QDir::Files);
        while (packages.hasNext()) {
            QFile f(packages.next());
            if (f.open(QIODevice::ReadOnly) &&
                QString::fromUtf8(f.readAll())
                    .contains(QStringLiteral("pattern=\"") + glob + u'"', Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

// A value of a desktop entry's string key: backslashes and line breaks escaped.
QString KeyFileEscaped(const QString& s) {
    QString r;
    for (QChar c : s) {
        if (c == u'\\')
            r += QStringLiteral("\\\\");
        else if (c == u'\n')
            r += QStringLiteral("\\n");
        else if (c == u'\r')
            r += QStringLiteral("\\r");
        else if (c == u'\t')
            r += QStringLiteral("\\t");
        else
            r += c;
    }
    return r;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    try {
        AtomicWriteFile(FsPath(path), std::string_view(bytes.constData(), std::size_t(bytes.size())));
    } catch (const EFileWriteError&) {
        return false;
    }
    return true;
}

void RunIfPresent(const QString& program, const QStringList& args) {
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty()) return;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(exe, args);
    p.waitForFinished(10000);
}

} // namespace

QString DesktopExecQuote(const QString& arg) {
    QString r = QStringLiteral("\"");
    for (QChar c : arg) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') r += u'\\';
        if (c == u'%') r += u'%';
        r += c;
    }
    return r + u'"';
}

int RegisterFileType(const QString& exeName, const QString& params, const QString& ext, const QString& progId,
                     const QString& description) {
    QString extension = ext;
    if (extension.startsWith(u'.')) extension.remove(0, 1);
    if (!extension.isEmpty() && ExtensionRegistered(extension)) return -1;
    static const QRegularExpression safeName(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
    if (extension.isEmpty() || progId.isEmpty() || !safeName.match(progId).hasMatch() ||
        !safeName.match(extension).hasMatch())
        return 0;

    // The installed MIME package describes the types in its own words, in two languages.
    Q_UNUSED(description);
    const QString dataHome = DataHome();
    const QString id = QString::fromLatin1(DesktopAppId);
    if (!WriteFile(dataHome + QStringLiteral("/mime/packages/") + id + QStringLiteral(".xml"),
                   MimeTypesXml()))
        return 0;
    const QString hicolor = dataHome + QStringLiteral("/icons/hicolor/");
    for (int size : ProgramIconSizes()) {
        const QByteArray png = ProgramIconPng(size);
        const QString dir = hicolor + QStringLiteral("%1x%1/").arg(size);
        if (png.isEmpty() || !WriteFile(dir + QStringLiteral("apps/") + id + QStringLiteral(".png"), png))
            return 0;
        for (const QString& name : MimeTypeIconNames())
            if (!WriteFile(dir + QStringLiteral("mimetypes/") + name + QStringLiteral(".png"), png)) return 0;
    }
    if (!WriteFile(hicolor + QStringLiteral("scalable/apps/") + id + QStringLiteral(".svg"),
                   ProgramIconSvg()))
        return 0;

    QString exec = DesktopExecQuote(exeName);
    const QString arguments = params.trimmed();
    if (!arguments.isEmpty())
        exec +=
            u' ' + (arguments == QLatin1String("%1") ? QStringLiteral("%f") : DesktopExecQuote(arguments));
    const QString applications = dataHome + QStringLiteral("/applications");
    if (!WriteFile(applications + u'/' + id + QStringLiteral(".desktop"), DesktopEntry(KeyFileEscaped(exec))))
        return 0;

    RunIfPresent(QStringLiteral("update-mime-database"), {dataHome + QStringLiteral("/mime")});
    RunIfPresent(QStringLiteral("update-desktop-database"), {applications});
    RunIfPresent(QStringLiteral("gtk-update-icon-cache"),
                 {QStringLiteral("-q"), QStringLiteral("-t"), hicolor});
    return 1;
}

} // namespace tvm
