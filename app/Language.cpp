#include "app/Language.h"

#include "platform/AtomicFile.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>
#include <algorithm>

namespace tvm {
namespace {

constexpr const char* LanguageFileBase = "tavelmorin";
constexpr qint64 OverrideFileLimit = 1 << 20;

bool IsStoredCode(const QString& code) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Z]{2,3}$"));
    return pattern.match(code).hasMatch();
}

QString ProgramPathOr(const QString& programPath) {
    return programPath.isEmpty() ? QCoreApplication::applicationFilePath() : programPath;
}

// The lines of the override file as path and code.
QList<std::pair<QString, QString>> ReadOverrides() {
    QList<std::pair<QString, QString>> entries;
    std::string bytes;
    try {
        bytes = ReadWholeFile(FsPath(LocaleOverrideFileName()), OverrideFileLimit);
    } catch (const std::exception&) {
        return entries;
    }
    for (const QString& line : QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype tab = line.lastIndexOf(u'\t');
        if (tab <= 0) continue;
        entries.append({line.left(tab), line.mid(tab + 1).trimmed()});
    }
    return entries;
}

const TLanguageCode* FindKnown(const QString& code) {
    for (const TLanguageCode& l : KnownLanguages())
        if (code == QLatin1String(l.Code)) return &l;
    return nullptr;
}

} // namespace

const QList<TLanguageCode>& KnownLanguages() {
    using L = QLocale;
    static const QList<TLanguageCode> languages{
        {"ARA", L::Arabic, L::SaudiArabia},     {"BGR", L::Bulgarian, L::Bulgaria},
        {"CAT", L::Catalan, L::Spain},          {"CHT", L::Chinese, L::Taiwan},
        {"CSY", L::Czech, L::CzechRepublic},    {"DAN", L::Danish, L::Denmark},
        {"DEU", L::German, L::Germany},         {"ELL", L::Greek, L::Greece},
        {"ENU", L::English, L::UnitedStates},   {"ESP", L::Spanish, L::Spain},
        {"FIN", L::Finnish, L::Finland},        {"FRA", L::French, L::France},
        {"HEB", L::Hebrew, L::Israel},          {"HUN", L::Hungarian, L::Hungary},
        {"ITA", L::Italian, L::Italy},          {"JPN", L::Japanese, L::Japan},
        {"KOR", L::Korean, L::SouthKorea},      {"NLD", L::Dutch, L::Netherlands},
        {"NOR", L::NorwegianBokmal, L::Norway}, {"PLK", L::Polish, L::Poland},
        {"PTB", L::Portuguese, L::Brazil},      {"ROM", L::Romanian, L::Romania},
        {"RUS", L::Russian, L::Russia},         {"SKY", L::Slovak, L::Slovakia},
        {"SVE", L::Swedish, L::Sweden},         {"THA", L::Thai, L::Thailand},
        {"TRK", L::Turkish, L::Turkey},         {"UKR", L::Ukrainian, L::Ukraine},
        {"VIT", L::Vietnamese, L::Vietnam},     {"CHS", L::Chinese, L::China},
        {"DES", L::German, L::Switzerland},     {"ENG", L::English, L::UnitedKingdom},
        {"FRB", L::French, L::Belgium},         {"PTG", L::Portuguese, L::Portugal},
        {"DEA", L::German, L::Austria},         {"ENA", L::English, L::Australia},
        {"FRC", L::French, L::Canada},          {"ENC", L::English, L::Canada},
    };
    return languages;
}

QStringList ShippedLanguageCodes() {
    return {QStringLiteral("ENU")};
}

QString GetUserLocaleName() {
    QString name;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        name = qEnvironmentVariable(variable);
        if (!name.isEmpty()) break;
    }
    name = name.section(u'.', 0, 0).section(u'@', 0, 0);
    name.replace(u'_', u'-');
    return name.left(85);
}

QString DefaultLangForLocale(const QString& localeName) {
    if (localeName.contains(QLatin1String("ja")) || localeName.contains(QLatin1String("jp")))
        return QStringLiteral("JA");
    if (localeName.contains(QLatin1String("de"))) return QStringLiteral("DEU");
    if (localeName.contains(QLatin1String("fr"))) return QStringLiteral("FRA");
    if (localeName.contains(QLatin1String("es"))) return QStringLiteral("ESP");
    return QStringLiteral("ENU");
}

QString LocaleOverrideFileName() {
    return SettingsFolder() + QStringLiteral("/Locales");
}

QString GetLocaleOverrideL(const QString& programPath) {
    const QString program = ProgramPathOr(programPath);
    QString code;
    for (const auto& [path, stored] : ReadOverrides())
        if (path == program) code = stored;
    return IsStoredCode(code) ? code : QString();
}

void SetLocaleOverrideL(const QString& localeOverride, const QString& programPath) {
    if (!IsStoredCode(localeOverride)) return;
    const QString program = ProgramPathOr(programPath);
    if (program.contains(u'\n') || program.contains(u'\t')) return;
    QString text;
    for (const auto& [path, stored] : ReadOverrides())
        if (path != program) text += path + u'\t' + stored + u'\n';
    text += program + u'\t' + localeOverride + u'\n';
    try {
        MakeSettingsFolderPrivate(SettingsFolder());
        AtomicWriteFile(FsPath(LocaleOverrideFileName()), text.toStdString(), TWriteFlush::ToDisk,
                        TFileAccess::OwnerOnly);
    } catch (const std::exception&) {
        // The choice stays as it was.
    }
}

void SetDefaultLang() {
    if (!GetLocaleOverrideL().isEmpty()) return;
    SetLocaleOverrideL(DefaultLangForLocale(GetUserLocaleName()));
}

QString LanguageInForce() {
    const QString code = GetLocaleOverrideL();
    return code.isEmpty() || code == QLatin1String("JA") ? QStringLiteral("JPN") : code;
}

QStringList LanguageFolders() {
    const QString dir = QCoreApplication::applicationDirPath();
    return {dir, QDir::cleanPath(dir + QStringLiteral("/../share/tavelmorin"))};
}

bool LanguageFileExists(const QString& ext, QString& fileName, const QStringList& folders) {
    const QString name = QString::fromLatin1(LanguageFileBase) + ext;
    fileName.clear();
    for (const QString& folder : folders) {
        const QString candidate = QDir(folder).filePath(name);
        if (fileName.isEmpty()) fileName = candidate;
        if (QFileInfo(candidate).isFile()) {
            fileName = candidate;
            return true;
        }
    }
    return false;
}

QStringList AvailableLanguageCodes(const QStringList& folders) {
    QStringList codes{QStringLiteral("JPN")};
    const QString prefix = QString::fromLatin1(LanguageFileBase) + u'.';
    for (const QString& folder : folders) {
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
            const QString name = file.fileName();
            if (!name.startsWith(prefix) || name.size() != prefix.size() + 3) continue;
            const QString code = name.mid(prefix.size());
            if (std::any_of(code.begin(), code.end(), [](QChar c) { return c.isLower(); })) continue;
            if (!codes.contains(code)) codes << code;
        }
    }
    codes.sort();
    return codes;
}

TLanguageMenu BuildLanguageMenu(const QString& override, const QStringList& availableCodes) {
    const QString wanted = override == QLatin1String("JA") ? QStringLiteral("JPN") : override;
    TLanguageMenu menu;
    int overrideItem = -1, japaneseItem = -1, englishItem = -1;
    for (const TLanguageCode& l : KnownLanguages()) {
        const QString code = QString::fromLatin1(l.Code);
        if (!availableCodes.contains(code)) continue;
        const int index = static_cast<int>(menu.Items.size());
        menu.Items << code + QStringLiteral(": ") + QLocale::languageToString(l.Language) +
                          QStringLiteral(" (") + QLocale::territoryToString(l.Territory) + u')';
        if (code == wanted) overrideItem = index;
        if (code == QLatin1String("JPN")) japaneseItem = index;
        if (code == QLatin1String("ENU")) englishItem = index;
    }
    if (overrideItem >= 0) {
        menu.Selected = overrideItem;
        menu.Code = wanted;
    } else if (englishItem < 0) {
        menu.Selected = japaneseItem;
        menu.Code = QStringLiteral("JPN");
    } else {
        menu.Selected = englishItem;
        menu.Code = QStringLiteral("ENU");
    }
    return menu;
}

QString LanguageCodeToStore(const QString& itemText) {
    if (itemText.size() <= 3) return {};
    const QString code = itemText.left(3);
    return code == QLatin1String("JPN") ? QStringLiteral("JA") : code;
}

QString MissingLanguageFilesMessage(const QString& localeName, const QStringList& folders) {
    if (localeName.contains(QLatin1String("ja")) || localeName.contains(QLatin1String("jp"))) return {};
    QString missing;
    for (const QString& code : ShippedLanguageCodes()) {
        QString name;
        if (!LanguageFileExists(u'.' + code, name, folders)) missing += name + QStringLiteral("\r\n");
    }
    if (missing.isEmpty()) return {};
    return QStringLiteral("Language file not found.\r\n"
                          "If the language file has been deleted by the security software,\r\n"
                          "please set its exclusion and reinstall it.\r\n\r\n") +
           missing;
}

QString InstallUserInterfaceLanguage(QCoreApplication& app, bool unattended,
                                     const std::function<void(const QString&)>& showError,
                                     const QStringList& folders) {
    SetDefaultLang();
    auto report = [&](const QString& text) {
        if (!unattended && showError && !text.isEmpty()) showError(text);
    };
    report(MissingLanguageFilesMessage(GetUserLocaleName(), folders));

    QString shown = QStringLiteral("JPN");
    QString code = LanguageInForce();
    QString fileName;
    // A chosen language whose file is not there is shown in English, the one shipped.
    if (code != shown && !LanguageFileExists(u'.' + code, fileName, folders)) code = QStringLiteral("ENU");
    if (code != shown) {
        if (LanguageFileExists(u'.' + code, fileName, folders)) {
            auto* translator = new QTranslator(&app);
            if (translator->load(fileName) && app.installTranslator(translator)) {
                shown = code;
            } else {
                delete translator;
                report(QStringLiteral("The language file could not be read:\r\n") + fileName);
            }
        }
    }
    // Qt's own texts (standard buttons, dialogs) in the same language.
    const TLanguageCode* language = FindKnown(shown);
    auto* qtTexts = new QTranslator(&app);
    if (language && language->Language != QLocale::English &&
        qtTexts->load(QLocale(language->Language, language->Territory), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qtTexts);
    else
        delete qtTexts;
    return shown;
}

} // namespace tvm
