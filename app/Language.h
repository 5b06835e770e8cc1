#pragma once
// The user-interface language: the stored choice (a small file of its own
// beside the settings, not in the settings store), the language files
// ("tavelmorin.ENU", Qt translation files) and the language list of the
// options dialog. Japanese is built in.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>

class QCoreApplication;

namespace tvm {

// A language the program can name by its three-letter code.
struct TLanguageCode {
    const char* Code; // "DEU"
    QLocale::Language Language;
    QLocale::Territory Territory;
};
// The known languages in the system's order.
const QList<TLanguageCode>& KnownLanguages();

// The language files shipped with the program, checked at start-up.
QStringList ShippedLanguageCodes();

// The user's locale name, such as "de-DE" (from LC_ALL, LC_MESSAGES or LANG,
// without encoding and modifier); at most 85 characters.
QString GetUserLocaleName();

// The stored choice for a locale name: "ja" or "jp" anywhere gives "JA",
// then "de" "DEU", "fr" "FRA", "es" "ESP", anything else "ENU" (letter case
// counts).
QString DefaultLangForLocale(const QString& localeName);

// The file that keeps the stored choice, in the settings folder. One line per
// program file: its full path, a tab, the stored code.
QString LocaleOverrideFileName();
// The stored choice of the program file programPath (default: this program);
// empty when none, or when what is stored is no code (two or three letters).
QString GetLocaleOverrideL(const QString& programPath = QString());
// Stores the choice; does nothing when the file cannot be written or the
// text is no code.
void SetLocaleOverrideL(const QString& localeOverride, const QString& programPath = QString());
// On the first start (nothing stored), stores the choice for the user's locale.
void SetDefaultLang();
// The language code in force: the stored one, "JA" (or nothing) read as "JPN".
QString LanguageInForce();

// Where language files are looked for: beside the program, then its data
// folder (../share/tavelmorin from the program's folder).
QStringList LanguageFolders();
// Takes an extension with its dot (".DEU") and gives back the full name of the
// language file for it (the first found, else the one beside the program)
// and whether it exists.
bool LanguageFileExists(const QString& ext, QString& fileName,
                        const QStringList& folders = LanguageFolders());
// The codes of the language files found ("tavelmorin." and three characters
// none of which is a lower-case letter), with "JPN", sorted.
QStringList AvailableLanguageCodes(const QStringList& folders = LanguageFolders());

// The options dialog's language list (SetLangMenu): "DEU: German (Germany)"
// items for the available codes the program knows, in the system's order,
// and the item to select: the stored choice's, else "ENU", else "JPN".
struct TLanguageMenu {
    QStringList Items;
    int Selected = -1;
    QString Code; // of the selected item
};
TLanguageMenu BuildLanguageMenu(const QString& override, const QStringList& availableCodes);
// The code stored for a chosen item: its first three characters, "JPN" as
// "JA"; empty when the text has three characters or fewer.
QString LanguageCodeToStore(const QString& itemText);

// The start-up warning about missing language files; empty when the locale is
// Japanese or none is missing.
QString MissingLanguageFilesMessage(const QString& localeName,
                                    const QStringList& folders = LanguageFolders());

// Sets the default on the first start, warns about missing files (through
// showError, unless unattended) and installs the translation of the language
// in force together with Qt's own. A file that is no translation file is
// reported the same way and the built-in texts stay. A chosen language other
// than Japanese whose file is missing is shown in English when that file is
// there (the choice stays stored). Returns the language
// code whose texts are shown ("JPN" when built in).
QString InstallUserInterfaceLanguage(QCoreApplication& app, bool unattended,
                                     const std::function<void(const QString&)>& showError,
                                     const QStringList& folders = LanguageFolders());

} // namespace tvm
