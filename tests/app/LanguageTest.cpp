#include "app/Language.h"

#include "AppTestSupport.h"
#include "RecordingMessages.h"
#include "app/widgets/HelpCommands.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QTranslator>
#include <gtest/gtest.h>
#include <optional>

namespace tvm {
namespace {

void Touch(const QString& fileName, const QByteArray& bytes = "x") {
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Sets environment variables for its lifetime.
class TEnvironment {
public:
    void Set(const char* name, const char* value) {
        FOld.append({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~TEnvironment() {
        for (auto it = FOld.rbegin(); it != FOld.rend(); ++it) {
            if (it->second)
                qputenv(it->first, *it->second);
            else
                qunsetenv(it->first);
        }
    }

private:
    QList<std::pair<const char*, std::optional<QByteArray>>> FOld;
};

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override { test::TestApplication(); }
    void TearDown() override {
        // Back to the built-in texts for the other tests.
        for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
    QString Folder(const char* name) {
        const QString path = Dir.filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        return path;
    }
    test::TFreshConfig Config;
    QTemporaryDir Dir;
};

TEST_F(LanguageTest, TheFirstStartChoosesByTheLocaleName) {
    struct TCase {
        const char* Locale;
        const char* Code;
    } cases[] = {
        {"ja-JP", "JA"},  {"de-DE", "DEU"}, {"en-GB", "ENU"},
        {"fr-CA", "FRA"}, {"es-MX", "ESP"}, {"de-ES", "DEU"}, // the order of the tests decides
        {"jp", "JA"},     {"DE-DE", "ENU"},                   // letter case counts
        {"C", "ENU"},     {"", "ENU"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Locale);
        EXPECT_EQ(DefaultLangForLocale(QString::fromLatin1(c.Locale)), QString::fromLatin1(c.Code));
    }

    TEnvironment env;
    env.Set("LC_ALL", "de_DE.UTF-8@euro");
    EXPECT_EQ(GetUserLocaleName(), QStringLiteral("de-DE"));
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", "fr_FR");
    env.Set("LANG", "ja_JP.UTF-8");
    EXPECT_EQ(GetUserLocaleName(), QStringLiteral("fr-FR"));
    env.Set("LC_MESSAGES", nullptr);
    EXPECT_EQ(GetUserLocaleName(), QStringLiteral("ja-JP"));

    // Stored once; a later start with another locale keeps the choice.
    env.Set("LANG", "de_DE.UTF-8");
    EXPECT_EQ(LanguageInForce(), QStringLiteral("JPN"));
    SetDefaultLang();
    EXPECT_EQ(GetLocaleOverrideL(), QStringLiteral("DEU"));
    env.Set("LANG", "ja_JP.UTF-8");
    SetDefaultLang();
    EXPECT_EQ(GetLocaleOverrideL(), QStringLiteral("DEU"));
    EXPECT_EQ(LanguageInForce(), QStringLiteral("DEU"));
}

TEST_F(LanguageTest, TheChoiceIsKeptPerProgramInItsOwnFile) {
    const QString a = QStringLiteral("/opt/a/tavelmorin"), b = QStringLiteral("/opt/b/tavelmorin");
    EXPECT_EQ(GetLocaleOverrideL(a), QString());
    SetLocaleOverrideL(QStringLiteral("DEU"), a);
    SetLocaleOverrideL(QStringLiteral("JA"), b);
    SetLocaleOverrideL(QStringLiteral("ENU"), a);
    EXPECT_EQ(GetLocaleOverrideL(a), QStringLiteral("ENU"));
    EXPECT_EQ(GetLocaleOverrideL(b), QStringLiteral("JA"));
    EXPECT_TRUE(LocaleOverrideFileName().startsWith(Config.Path()));
    // Not a value of the settings store.
    TSettingsIniFile ri;
    ri.WriteString(QStringLiteral("Option"), QStringLiteral("Probe"), QStringLiteral("1"));
    QFile store(ri.Store().FileName());
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    EXPECT_FALSE(store.readAll().contains("ENU"));

    // What is no code is neither stored nor read.
    for (const char* bad : {"../../etc/passwd", "deu", "ABCD", "", "E\tN"})
        SetLocaleOverrideL(QString::fromLatin1(bad), a);
    EXPECT_EQ(GetLocaleOverrideL(a), QStringLiteral("ENU"));
    Touch(LocaleOverrideFileName(),
          "/opt/a/tavelmorin\t../x\n\xFF\xFE garbage\n\n\tDEU\n/opt/b/tavelmorin\tFRA\n");
    EXPECT_EQ(GetLocaleOverrideL(a), QString());
    EXPECT_EQ(GetLocaleOverrideL(b), QStringLiteral("FRA"));
    // A file too large to be one is ignored.
    Touch(LocaleOverrideFileName(), QByteArray(2 << 20, 'x'));
    EXPECT_EQ(GetLocaleOverrideL(b), QString());
}

TEST_F(LanguageTest, TheLanguageListOffersTheFilesFound) {
    const QString beside = Folder("bin"), data = Folder("share");
    Touch(beside + "/tavelmorin.DEU");
    Touch(data + "/tavelmorin.ENU");
    Touch(beside + "/tavelmorin.fra"); // lower case: not offered
    Touch(beside + "/tavelmorin.Esp");
    Touch(beside + "/tavelmorin.ITAL");
    Touch(beside + "/tavelmorin.X1Y"); // no language the program knows
    Touch(beside + "/other.SVE");
    QDir().mkpath(beside + "/tavelmorin.RUS"); // a folder
    const QStringList folders{beside, data};
    EXPECT_EQ(AvailableLanguageCodes(folders), (QStringList{QStringLiteral("DEU"), QStringLiteral("ENU"),
                                                            QStringLiteral("JPN"), QStringLiteral("X1Y")}));

    QString name;
    EXPECT_TRUE(LanguageFileExists(QStringLiteral(".ENU"), name, folders));
    EXPECT_EQ(name, data + "/tavelmorin.ENU");
    EXPECT_FALSE(LanguageFileExists(QStringLiteral(".FRA"), name, folders));
    EXPECT_EQ(name, beside + "/tavelmorin.FRA");

    const TLanguageMenu menu = BuildLanguageMenu(QStringLiteral("FRA"), AvailableLanguageCodes(folders));
    ASSERT_EQ(menu.Items.size(), 3);
    EXPECT_EQ(menu.Items[0], QStringLiteral("DEU: German (Germany)"));
    EXPECT_TRUE(menu.Items[1].startsWith(QStringLiteral("ENU: English")));
    EXPECT_EQ(menu.Items[2], QStringLiteral("JPN: Japanese (Japan)"));
    EXPECT_EQ(menu.Selected, 1); // no FRA file: English
    EXPECT_EQ(menu.Code, QStringLiteral("ENU"));

    struct TCase {
        const char* Override;
        QStringList Codes;
        int Selected;
        const char* Code;
    } cases[] = {
        {"JA", {"DEU", "ENU", "JPN"}, 2, "JPN"},
        {"DEU", {"DEU", "ENU", "JPN"}, 0, "DEU"},
        {"", {"DEU", "JPN"}, 1, "JPN"},
        {"FRA", {"JPN"}, 0, "JPN"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Override);
        const TLanguageMenu m = BuildLanguageMenu(QString::fromLatin1(c.Override), c.Codes);
        EXPECT_EQ(m.Selected, c.Selected);
        EXPECT_EQ(m.Code, QString::fromLatin1(c.Code));
    }
    EXPECT_EQ(LanguageCodeToStore(menu.Items[2]), QStringLiteral("JA"));
    EXPECT_EQ(LanguageCodeToStore(menu.Items[0]), QStringLiteral("DEU"));
    EXPECT_EQ(LanguageCodeToStore(QStringLiteral("DEU")), QString());
}

TEST_F(LanguageTest, MissingShippedFilesAreReportedOutsideJapan) {
    const QString beside = Folder("bin");
    const QStringList folders{beside};
    EXPECT_EQ(MissingLanguageFilesMessage(QStringLiteral("ja-JP"), folders), QString());
    const QString message = MissingLanguageFilesMessage(QStringLiteral("en-US"), folders);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Language file not found.\r\n")));
    EXPECT_TRUE(message.endsWith(beside + "/tavelmorin.ENU\r\n"));
    Touch(beside + "/tavelmorin.ENU");
    EXPECT_EQ(MissingLanguageFilesMessage(QStringLiteral("en-US"), folders), QString());
}

TEST_F(LanguageTest, EnglishTextsAfterARestartWithEnglishChosen) {
    const QString english = QStringLiteral(TAVELMORIN_BUILD_DIR "/tavelmorin.ENU");
    ASSERT_TRUE(QFile::exists(english));
    TEnvironment env;
    env.Set("LANG", "en_US.UTF-8");
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    test::TRecordingMessages messages;
    QStringList errors;
    auto collect = [&](const QString& text) { errors << text; };

    // First start in an English locale: the English file is chosen and loaded.
    EXPECT_EQ(InstallUserInterfaceLanguage(*QCoreApplication::instance(), false, collect,
                                           {QStringLiteral(TAVELMORIN_BUILD_DIR)}),
              QStringLiteral("ENU"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    {
        TSettingsIniFile ri;
        QMainWindow window;
        const TFixedPresence unattended(true);
        THelpCommands help(window, ri, unattended, messages);
        EXPECT_EQ(help.Menu()->title(), QStringLiteral("&Help"));
        EXPECT_EQ(help.HelpAbout->text(), QStringLiteral("&About"));
    }
    TearDown();

    // Japanese chosen in the options: the built-in texts from the next start on.
    SetLocaleOverrideL(LanguageCodeToStore(QStringLiteral("JPN: Japanese (Japan)")));
    EXPECT_EQ(InstallUserInterfaceLanguage(*QCoreApplication::instance(), false, collect,
                                           {QStringLiteral(TAVELMORIN_BUILD_DIR)}),
              QStringLiteral("JPN"));
    {
        TSettingsIniFile ri;
        QMainWindow window;
        const TFixedPresence unattended(true);
        THelpCommands help(window, ri, unattended, messages);
        EXPECT_EQ(help.Menu()->title(), QStringLiteral("ヘルプ(&H)"));
    }
    TearDown();

    // German chosen, no German file: English meanwhile, the choice stays.
    SetLocaleOverrideL(QStringLiteral("DEU"));
    EXPECT_EQ(InstallUserInterfaceLanguage(*QCoreApplication::instance(), false, collect,
                                           {QStringLiteral(TAVELMORIN_BUILD_DIR)}),
              QStringLiteral("ENU"));
    EXPECT_EQ(GetLocaleOverrideL(), QStringLiteral("DEU"));
    TearDown();

    // A file that is no translation file: reported, the built-in texts stay.
    const QString bin = Folder("bin");
    Touch(bin + "/tavelmorin.ENU", "this is not a translation file");
    SetLocaleOverrideL(QStringLiteral("ENU"));
    errors.clear();
    EXPECT_EQ(InstallUserInterfaceLanguage(*QCoreApplication::instance(), false, collect, {bin}),
              QStringLiteral("JPN"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(bin + "/tavelmorin.ENU"));
    // Unattended: nothing is shown.
    errors.clear();
    InstallUserInterfaceLanguage(*QCoreApplication::instance(), true, collect, {bin});
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace
} // namespace tvm
