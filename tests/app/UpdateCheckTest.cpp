/*
 * Tests the update check from reading the version file to the messages shown and the time stored,
 * and then the help menu that starts it. A recording host takes the place of message boxes and
 * browser, and the checker's replaceable functions supply the clock, the connection, the program's
 * version and the download. A test starts a check, lets the event loop run until Finished is
 * emitted, and then reads the host's log and the settings. One fixture puts the real download back
 * and runs it against local TLS servers. The last tests cover the online help, help inside dialogs
 * and the about box.
 */
#include "app/UpdateCheck.h"

#include "AppTestSupport.h"
#include "app/Version.h"
#include "app/widgets/HelpCommands.h"
#include "app/widgets/OptionForm.h"
#include "platform/HttpsDownload.h"
#include "platform/SettingsStore.h"
#include "platform/TlsTestServer.h"
#include "platform/widgets/DialogHelp.h"
#include "results/widgets/PrintSetUpForm.h"

#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <gtest/gtest.h>

namespace tvm {
namespace {

using namespace std::chrono_literals;

// Records what would be shown and opened, and answers the questions as told.
class TRecordingHelpHost : public IMessageService, public IBrowser {
public:
    // Each message becomes one entry of the form kind|caption|text. Any icon other than Warning is
    // logged as "info".
    void Tell(TMessageIcon icon, const QString& text, const QString& caption, int) override {
        Log << QString(icon == TMessageIcon::Warning ? "warn|" : "info|") + caption + "|" + text;
    }
    // The buttons tell the two questions apart: one that offers Retry reports a failed check, any
    // other is a yes or no question. Retries counts down with each failure, so 1 gives Retry and
    // then Cancel, which makes two entries, and 0 cancels at once. A check that keeps failing
    // therefore still ends.
    TMessageButton Ask(TMessageIcon, const QString& text, const QString& caption, unsigned buttons,
                       TMessageButton) override {
        if (buttons & mbRetry) {
            Log << "retry|" + caption + "|" + text;
            return Retries-- > 0 ? mbRetry : mbCancel;
        }
        Log << "ask|" + caption + "|" + text;
        return Yes ? mbYes : mbNo;
    }
    bool OpenUrl(const QUrl& url) override {
        Log << "open|" + url.toString();
        return true;
    }
    void BringToFront() override { Log << "front"; }

    // Messages, questions, opened addresses and window raising share one list, so a comparison
    // with it also checks their order.
    QStringList Log;
    bool Yes = false;
    int Retries = 0;
};

// The value is set before the future is handed out, so whoever waits on it gets the bytes at once.
// The shared state outlives the local promise.
std::shared_future<std::string> Ready(const std::string& bytes) {
    std::promise<std::string> p;
    p.set_value(bytes);
    return p.get_future().share();
}

TEST(VersionNumberTest, TheFirstLineOfTheVersionFile) {
    // A result of 0 means that no version could be read. Signs, exponents, commas and a second
    // point are refused even where a general number parser would accept them or stop halfway. The
    // UTF-16 case needs its length of 10 because it contains zero bytes, and its literal is split
    // so that "\0" does not join with the digit after it. The byte order mark is kept apart from
    // "2.16" for the same reason.
    struct TCase {
        std::string Bytes;
        double Version;
    } cases[] = {
        {"2.16\r\n3.00\r\n", 2.16},
        {"  2.16\t\r\n", 2.16},
        {"\xEF\xBB\xBF"
         "2.16\n",
         2.16},
        {std::string("\xFF\xFE"
                     "2\0.\0"
                     "1\0"
                     "6\0",
                     10),
         2.16},
        {".3", 0.3},
        {"2.", 2.0},
        {"", 0},
        {"\r\n2.16", 0}, // a blank first line
        {"version 2.16", 0},
        {"9e99", 0},
        {"1e3", 0},
        {"-2.16", 0},
        {"+2.16", 0},
        {"2,16", 0},
        {"2.1.6", 0},
        {"inf", 0},
        {"nan", 0},
        {"0x10", 0},
        {std::string(40, '9'), 0},
        {"\xFF\xFF\xFF", 0},
        {std::string("\x00\x01\x02", 3), 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Bytes);
        EXPECT_DOUBLE_EQ(ParseServerVersion(c.Bytes), c.Version);
    }
    // Versions 0.0001 apart count as the same, 0.0002 apart as different.
    EXPECT_TRUE(SameVersion(2.16, 2.1601));
    EXPECT_FALSE(SameVersion(2.16, 2.1602));
    EXPECT_DOUBLE_EQ(ProgramVersionNumber(),
                     ReadVersionNumber(GetVersionInfo(QStringLiteral("ProductVersion"))));
    // An own version of 0 would stop every check before its download, so the built program must
    // carry a readable one.
    EXPECT_GT(ProgramVersionNumber(), 0);
}

TEST(VersionCheckIntervalTest, EachChoiceWaitsItsTime) {
    // Milliseconds in a day, 24 * 60 * 60 * 1000. Each choice is tried just below its limit and on
    // it: 1, 7, 31, 92, 183 and 366 days for 0 to 5. The values 6 and -1 are not due even after
    // 10000 days.
    constexpr qint64 day = 86'400'000;
    struct TCase {
        int Interval;
        qint64 Distance;
        bool Due;
    } cases[] = {
        {0, day - 1, false},     {0, day, true},       {0, -day, true}, // the clock was set back
        {1, 7 * day - 1, false}, {1, 7 * day, true},   {2, 30 * day, false},    {2, 31 * day, true},
        {3, 91 * day, false},    {3, 92 * day, true},  {4, 182 * day, false},   {4, 183 * day, true},
        {5, 365 * day, false},   {5, 366 * day, true}, {6, 10000 * day, false}, {-1, 10000 * day, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Interval << " " << c.Distance);
        EXPECT_EQ(VersionCheckDue(c.Interval, c.Distance), c.Due);
    }
}

TEST(InternetAddressTest, OnlyHttpsAddressesAreOpened) {
    // One object serves as message service and browser, so refusals and opened addresses end up in
    // the same log.
    TRecordingHelpHost host;
    EXPECT_FALSE(OpenInternetAddress(host, host, QString(), QStringLiteral("none set")));
    EXPECT_FALSE(OpenInternetAddress(host, host, QStringLiteral("http://example.com/help"),
                                     QStringLiteral("none set")));
    EXPECT_FALSE(
        OpenInternetAddress(host, host, QStringLiteral("file:///etc/passwd"), QStringLiteral("none set")));
    EXPECT_FALSE(
        OpenInternetAddress(host, host, QStringLiteral("javascript:alert(1)"), QStringLiteral("none set")));
    // The scheme is right but there is no host, so this is refused as well.
    EXPECT_FALSE(OpenInternetAddress(host, host, QStringLiteral("https://"), QStringLiteral("none set")));
    EXPECT_TRUE(OpenInternetAddress(host, host, QStringLiteral("https://example.com/online-help/"),
                                    QStringLiteral("x")));
    // Six calls leave six entries, one each. The empty address only gives the caller's own text as
    // information, while the four unsuitable ones give warnings.
    ASSERT_EQ(host.Log.size(), 6);
    EXPECT_TRUE(host.Log[0].startsWith(QStringLiteral("info|")) &&
                host.Log[0].endsWith(QStringLiteral("none set")));
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(host.Log[i].startsWith(QStringLiteral("warn|"))) << host.Log[i].toStdString();
    // The warning ends with the refused address, so the user can see what was set.
    EXPECT_TRUE(host.Log[2].endsWith(QStringLiteral("file:///etc/passwd")));
    EXPECT_EQ(host.Log[5], QStringLiteral("open|https://example.com/online-help/"));
}

// Fixture for a checker whose surroundings are all replaced. The program's version is 2.15, the
// connection is up, the clock stands still and the download returns Answer. Check is declared
// after the settings and the host it works with, so it is destroyed before them.
class VersionCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::TestApplication();
        RI = std::make_unique<TSettingsIniFile>();
        RI->WriteString(QStringLiteral("Internet"), QStringLiteral("VersionFileAddress"),
                        QStringLiteral("https://files.example/CurrentVersion.txt"));
        RI->WriteString(QStringLiteral("Internet"), QStringLiteral("WebSiteAddress"),
                        QStringLiteral("https://www.example/"));
        Check = std::make_unique<TVersionCheck>(*RI, Host, Host);
        Check->OwnVersion = [] { return 2.15; };
        Check->Connected = [] { return true; };
        Check->Now = [this] { return Now; };
        // Answer is read when the download starts, not when the stub is installed, so a test can
        // change it between runs. Urls shows whether anything was fetched, and from where.
        Check->Download = [this](const std::string& url) {
            Urls << QString::fromStdString(url);
            return Ready(Answer);
        };
    }
    // Runs one check to its end.
    void Run(bool asked) {
        // The spy must exist before the check starts. wait() only notices a signal that arrives
        // while it waits; the second condition accepts one that came earlier.
        QSignalSpy done(Check.get(), &TVersionCheck::Finished);
        Check->CheckLatestVersion(asked);
        ASSERT_TRUE(done.wait(30000) || !done.isEmpty());
        ASSERT_FALSE(Check->Running());
    }
    // Gives an invalid date when no time is stored, which is how the tests recognise that a failed
    // check left nothing behind.
    QDateTime LastCheck() const {
        return RI->ReadDateTime(QString(), QStringLiteral("VersionCheckDateTime"), QDateTime());
    }

    test::TFreshConfig Config;
    std::unique_ptr<TSettingsIniFile> RI;
    TRecordingHelpHost Host;
    std::unique_ptr<TVersionCheck> Check;
    std::string Answer;
    QStringList Urls;
    // A fixed time lets the stored value be compared exactly.
    QDateTime Now = QDateTime(QDate(2026, 3, 1), QTime(12, 0));
};

TEST_F(VersionCheckTest, TheComparisonAndItsMessages) {
    const QString caption = QStringLiteral("バージョンチェック");
    const QString own = QStringLiteral("現在のバージョン:2.15");
    // Asked tells a check the user started from an automatic one, Yes is the answer to the
    // question about the web site, and Stored tells whether the time of the check is kept. For
    // 2.15009 the difference is 0.00009, so it counts as the same version and is shown as 2.15. An
    // older server version is never offered. A newer one raises the question even in an automatic
    // check, and No brings the window to the front. A failure is shown only when asked and stores
    // no time in either case.
    struct TCase {
        const char* Answer;
        bool Asked;
        bool Yes;
        QStringList Log;
        bool Stored;
    } cases[] = {
        // The same version within 0.0001.
        {"2.15009", true, false, {"info|" + caption + "|" + own + "\r\nサーバーのバージョン:2.15"}, true},
        {"2.15009", false, false, {}, true},
        {"2.10", true, false, {"info|" + caption + "|" + own + "\r\nサーバーのバージョン:2.10"}, true},
        {"2.10", false, false, {}, true},
        {"2.16",
         false,
         true,
         {"ask|" + caption + "|新バージョンがあります. サイトを開きますか？\r\n" + own +
              "\r\nサーバーのバージョン:2.16",
          "open|https://www.example/"},
         true},
        {"2.16",
         true,
         false,
         {"ask|" + caption + "|新バージョンがあります. サイトを開きますか？\r\n" + own +
              "\r\nサーバーのバージョン:2.16",
          "front"},
         true},
        {"garbage",
         true,
         false,
         {"retry|" + caption + "|最新バージョンの確認はできませんでした.\r\n" + own},
         false},
        {"9e99", false, false, {}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Answer) + (c.Asked ? " asked" : " automatic"));
        // Without this the failing cases at the end would find the time stored by the case before
        // them.
        RI->DeleteKey(QString(), QStringLiteral("VersionCheckDateTime"));
        Host.Log.clear();
        Host.Yes = c.Yes;
        Answer = c.Answer;
        Run(c.Asked);
        EXPECT_EQ(Host.Log, c.Log);
        EXPECT_EQ(LastCheck(), c.Stored ? Now : QDateTime());
    }
    // One download for each of the eight cases: the failed one is answered with Cancel and not
    // fetched again.
    EXPECT_EQ(Urls.size(), 8);
    EXPECT_EQ(Urls.first(), QStringLiteral("https://files.example/CurrentVersion.txt"));
}

// Each case removes one condition for a check and expects the download function not to be called
// at all.
TEST_F(VersionCheckTest, NothingIsFetchedWithoutAConnectionAnAddressOrAnOwnVersion) {
    struct TCase {
        const char* Name;
        std::function<void()> Set;
    } cases[] = {
        {"offline", [this] { Check->Connected = [] { return false; }; }},
        {"no own version", [this] { Check->OwnVersion = [] { return 0.0; }; }},
        {"no address",
         [this] {
             RI->WriteString(QStringLiteral("Internet"), QStringLiteral("VersionFileAddress"), QString());
         }},
        {"plain http",
         [this] {
             RI->WriteString(QStringLiteral("Internet"), QStringLiteral("VersionFileAddress"),
                             QStringLiteral("http://files.example/CurrentVersion.txt"));
         }},
    };
    // Newer than 2.15, so a download that did take place would show up as a question about the web
    // site.
    Answer = "9.99";
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Undoes the previous case by making new settings and a new checker with all stubs in
        // place. The host stays the same, which is why its log is cleared before the automatic run
        // below.
        SetUp();
        Urls.clear();
        c.Set();
        Host.Retries = 1; // Retry once, then Cancel
        Run(true);
        EXPECT_TRUE(Urls.isEmpty());
        // The first question is answered with Retry, the check fails again in the same way, and
        // the second is answered with Cancel. Urls stays empty through both attempts.
        ASSERT_EQ(Host.Log.size(), 2);
        EXPECT_TRUE(Host.Log[0].startsWith(QStringLiteral("retry|")));
        EXPECT_EQ(Host.Log[1], Host.Log[0]);
        EXPECT_FALSE(LastCheck().isValid());
        // Automatic: nothing at all.
        Host.Log.clear();
        Run(false);
        EXPECT_TRUE(Host.Log.isEmpty());
    }
}

TEST_F(VersionCheckTest, TheAutomaticCheckRunsByIntervalAndOncePerSession) {
    // Never checked: due.
    Answer = "garbage";
    QSignalSpy done(Check.get(), &TVersionCheck::Finished);
    Check->AutomaticCheck();
    ASSERT_TRUE(done.wait(30000));
    EXPECT_EQ(Urls.size(), 1);
    EXPECT_TRUE(Host.Log.isEmpty());
    // The failed check is not tried again at the next activation.
    Check->AutomaticCheck();
    // Gives a check started by mistake the chance to run before the count is read. The failed
    // check stored no time, so only the checker's memory of this session holds the second call
    // back.
    QCoreApplication::processEvents();
    EXPECT_EQ(Urls.size(), 1);
    EXPECT_FALSE(Check->Running());

    // A new session: three months chosen; 91 days ago is too early, 92 days due.
    RI->WriteInteger(QStringLiteral("Option"), QStringLiteral("VersionCheckInterval"), 3);
    // Choice 3 becomes due at 92 days, so these two values lie on either side of the limit.
    for (int days : {91, 92}) {
        SCOPED_TRACE(days);
        // The memory of an automatic check lives in the checker object, so a new object stands for
        // a new session. It starts without the fixture's stubs, and they have to be set again.
        Check = std::make_unique<TVersionCheck>(*RI, Host, Host);
        Check->Connected = [] { return true; };
        Check->OwnVersion = [] { return 2.15; };
        Check->Now = [this] { return Now; };
        Check->Download = [this](const std::string& url) {
            Urls << QString::fromStdString(url);
            return Ready("2.15");
        };
        RI->WriteDateTime(QString(), QStringLiteral("VersionCheckDateTime"), Now.addDays(-days));
        Urls.clear();
        Check->AutomaticCheck();
        // The spy is made after the call, so this relies on Finished being emitted from the event
        // loop and not from within AutomaticCheck().
        QSignalSpy finished(Check.get(), &TVersionCheck::Finished);
        if (days == 92) {
            ASSERT_TRUE(finished.wait(30000));
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(Urls.size(), days == 92 ? 1 : 0);
        // A check that was not due must leave the old time alone; otherwise the interval would
        // start anew each time the program is used.
        EXPECT_EQ(LastCheck(), days == 92 ? Now : Now.addDays(-days));
    }
    // A last check in the future counts by its distance.
    Check = std::make_unique<TVersionCheck>(*RI, Host, Host);
    // The stored time is one hour ahead and choice 0 needs a whole day, so 3,600,000 ms is too
    // short and nothing starts. A call that was not due does not use up the session's automatic
    // check either.
    Check->Now = [this] { return Now; };
    RI->WriteInteger(QStringLiteral("Option"), QStringLiteral("VersionCheckInterval"), 0);
    RI->WriteDateTime(QString(), QStringLiteral("VersionCheckDateTime"), Now.addSecs(3600));
    Check->AutomaticCheck();
    EXPECT_FALSE(Check->Running());
    EXPECT_FALSE(Check->AutomaticCheckDone());
}

// Against real servers on this machine.
class VersionCheckServerTest : public VersionCheckTest {
protected:
    // The certificates are made once and shared by the tests of this suite. Their folder has to
    // exist first and is removed last.
    static void SetUpTestSuite() {
        Folder = std::make_unique<QTemporaryDir>();
        Certs = std::make_unique<test::TTestCertificates>(Folder->path().toStdString());
    }
    static void TearDownTestSuite() {
        Certs.reset();
        Folder.reset();
    }
    void SetUp() override {
        // A fatal failure here keeps the test body from running without certificates.
        ASSERT_TRUE(Certs->Made);
        VersionCheckTest::SetUp();
        // Replaces the stub by the real download. The test authority is passed as the CA file so
        // that the server certificate can be verified, and the system proxy is bypassed because
        // the server runs on this machine. Urls is not filled in these tests.
        Check->Download = [](const std::string& url) {
            TDownloadSettings s;
            s.CaFile = Certs->CaCert.string();
            s.UseSystemProxy = false;
            return StartDownload(url, s);
        };
    }
    // Points the version file address at the given server, which must stay alive until the check
    // has finished.
    void Serve(test::TTlsTestServer& server) {
        RI->WriteString(QStringLiteral("Internet"), QStringLiteral("VersionFileAddress"),
                        QString::fromStdString(server.Url()));
    }
    static inline std::unique_ptr<QTemporaryDir> Folder;
    static inline std::unique_ptr<test::TTestCertificates> Certs;
};

TEST_F(VersionCheckServerTest, ATrustedServerIsReadAndASelfSignedOneIsNot) {
    // The answer starts with a byte order mark and equals the program's 2.15, so the result is
    // plain information and not a question.
    test::TTlsTestServer trusted(Certs->ServerCert, Certs->ServerKey,
                                 {"\xEF\xBB\xBF"
                                  "2.15\r\n"});
    Serve(trusted);
    Run(true);
    ASSERT_EQ(Host.Log.size(), 1);
    EXPECT_TRUE(Host.Log[0].startsWith(QStringLiteral("info|"))) << Host.Log[0].toStdString();
    EXPECT_EQ(LastCheck(), Now);

    // Removes the time stored by the first half, so that the last check below proves the second
    // one stored nothing.
    RI->DeleteKey(QString(), QStringLiteral("VersionCheckDateTime"));
    Host.Log.clear();
    // Sends the same version as before, so only the certificate can make the difference.
    test::TTlsTestServer selfSigned(Certs->SelfSignedCert, Certs->SelfSignedKey, {"2.15\r\n"});
    Serve(selfSigned);
    Run(true);
    ASSERT_EQ(Host.Log.size(), 1);
    EXPECT_TRUE(Host.Log[0].startsWith(QStringLiteral("retry|")));
    EXPECT_FALSE(LastCheck().isValid());
}

TEST_F(VersionCheckServerTest, ASlowServerIsCutAtTheLimitWhileTheProgramGoesOn) {
    // The answer comes only after a minute: a check that ends without it gave up.
    test::TTlsTestServer slow(Certs->ServerCert, Certs->ServerKey, {"2.99", 60s});
    Serve(slow);
    QElapsedTimer clock;
    // Ticks of the event loop while the check waits for its answer, a second in and later.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // The first second is left out, so a counted tick shows that the loop was still being
        // served well into the wait and not just at its start.
        if (Check->Running() && clock.elapsed() >= 1000) ++ticks;
    });
    ticker.start(50);
    clock.start();
    Run(true);
    const qint64 waited = clock.elapsed();
    // The server holds its answer for 60 s. An end between 2.4 s and 30 s can therefore only come
    // from the download's own time limit.
    EXPECT_GE(waited, 2400) << "not before the limit";
    EXPECT_LT(waited, 30000) << "long before the answer";
    EXPECT_GE(ticks, 1) << "the event loop ran while the check waited";
    ASSERT_EQ(Host.Log.size(), 1);
    EXPECT_TRUE(Host.Log[0].startsWith(QStringLiteral("retry|")));
    // The question was answered with Cancel, and the check does not connect again by itself.
    EXPECT_EQ(slow.Requests(), 1);
}

// Fixture for the help commands on a bare main window. Download and connection are replaced, while
// clock and program version stay real, so the tests here do not depend on exact version numbers.
class HelpCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::TestApplication();
        RI = std::make_unique<TSettingsIniFile>();
        Main = std::make_unique<QMainWindow>();
        Help = new THelpCommands(*Main, *RI, Presence, Host, &Host);
        Help->VersionCheck().Download = [this](const std::string& url) {
            Urls << QString::fromStdString(url);
            return Ready("1.00");
        };
        Help->VersionCheck().Connected = [] { return true; };
    }

    test::TFreshConfig Config;
    std::unique_ptr<TSettingsIniFile> RI;
    std::unique_ptr<QMainWindow> Main;
    TRecordingHelpHost Host;
    THelpCommands* Help = nullptr;
    QStringList Urls;
    bool Unattended = false;
    // Holds a reference to the flag and not its value, so a test can switch between attended and
    // unattended after the commands have been made. The flag must be declared before it.
    struct TPresence : IUserPresence {
        const bool& Flag;
        explicit TPresence(const bool& f) : Flag(f) {}
        bool Unattended() const override { return Flag; }
    } Presence{Unattended};
};

TEST_F(HelpCommandsTest, TheHelpMenuOpensTheOnlineHelpOrSaysThatNoneIsSet) {
    ASSERT_NE(Help->Menu(), nullptr);
    EXPECT_EQ(Help->Menu()->title(), QStringLiteral("ヘルプ(&H)"));
    QStringList items;
    // Separators have no text of interest; the order of the remaining entries is part of the
    // check.
    for (QAction* a : Help->Menu()->actions())
        if (!a->isSeparator()) items << a->text();
    EXPECT_EQ(items,
              (QStringList{QStringLiteral("ヘルプ(&H)..."), QStringLiteral("最新バージョンをチェック(&V)"),
                           QStringLiteral("バージョン情報(&A)")}));
    EXPECT_EQ(Help->HelpOn->shortcut(), QKeySequence(QKeySequence::HelpContents));

    Help->HelpOn->trigger();
    ASSERT_EQ(Host.Log.size(), 1);
    EXPECT_TRUE(Host.Log[0].startsWith(QStringLiteral("info|")));
    EXPECT_TRUE(Host.Log[0].endsWith(QStringLiteral("ヘルプのアドレスが設定されていません.")));
    // The address is written after the menu was built, and the next trigger already uses it: the
    // setting is read at each use.
    RI->WriteString(QStringLiteral("Internet"), QStringLiteral("OnlineHelpAddress"),
                    QStringLiteral("https://www.example/online-help/"));
    Help->HelpOn->trigger();
    ASSERT_EQ(Host.Log.size(), 2);
    EXPECT_EQ(Host.Log[1], QStringLiteral("open|https://www.example/online-help/"));
}

// A dialog with help of its own; its button has no particular name.
class THelpedDialog : public QDialog, public IDialogHelp {
public:
    explicit THelpedDialog(QWidget* parent)
        : QDialog(parent), Button(new QPushButton(QStringLiteral("Help"), this)) {}
    // This interface, and not the button's text or object name, is what marks a dialog as having
    // help of its own.
    QAbstractButton* DialogHelpButton() const override { return Button; }
    QPushButton* Button;
};

TEST_F(HelpCommandsTest, HelpInADialogWithAHelpButtonIsThatDialogs) {
    THelpedDialog dialog(Main.get());
    QPushButton* button = dialog.Button;
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    // exec() does not return until the dialog closes, so the steps are queued beforehand and run
    // inside its event loop. accept() then ends it.
    QTimer::singleShot(0, [&] {
        Help->HelpOn->trigger();
        QTest::keyClick(button, Qt::Key_F1); // F1 anywhere in the dialog
        dialog.accept();
    });
    dialog.exec();
    // One click from the triggered command and one from F1; both were passed on to the dialog's
    // button.
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(Host.Log.isEmpty()); // the online help was not asked for

    // A dialog without help of its own: the program's help, whatever its buttons are called.
    QDialog plain(Main.get());
    auto* named = new QPushButton(QStringLiteral("Help"), &plain);
    // Text and name both suggest a help button, but the dialog does not implement IDialogHelp. The
    // count therefore stays at 2 and the program's own help answers.
    named->setObjectName(QStringLiteral("HelpButton"));
    QObject::connect(named, &QPushButton::clicked, [&] { ++clicks; });
    QTimer::singleShot(0, [&] {
        Help->HelpOn->trigger();
        plain.accept();
    });
    plain.exec();
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(Host.Log.size(), 1);
    EXPECT_TRUE(Host.Log[0].endsWith(QStringLiteral("ヘルプのアドレスが設定されていません.")));
}

TEST_F(HelpCommandsTest, TheProgramsDialogsWithAHelpButtonAnswerForThemselves) {
    TOptionForm options(Main.get());
    TPrintSetUpForm pageSetUp(Main.get());
    const std::pair<QDialog*, QPushButton*> dialogs[] = {{&options, options.HelpButton},
                                                         {&pageSetUp, pageSetUp.HelpButton}};
    for (const auto& [dialog, button] : dialogs) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        // A cast across from QDialog to the interface, decided at run time; it gives null for a
        // dialog that does not implement it.
        auto* help = dynamic_cast<IDialogHelp*>(dialog);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->DialogHelpButton(), button);
    }
}

TEST_F(HelpCommandsTest, ActivationChecksOnlyInteractively) {
    RI->WriteString(QStringLiteral("Internet"), QStringLiteral("VersionFileAddress"),
                    QStringLiteral("https://files.example/CurrentVersion.txt"));
    // Set before show(), so that an activation by the desktop itself cannot start the check early.
    Unattended = true;
    Main->show();
    // Sent directly to the window, so the test does not depend on the desktop really activating
    // it.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(Main.get(), &activate);
    EXPECT_FALSE(Help->VersionCheck().AutomaticCheckDone());
    Unattended = false;
    QSignalSpy done(&Help->VersionCheck(), &TVersionCheck::Finished);
    QCoreApplication::sendEvent(Main.get(), &activate);
    // The mark is set as soon as the check starts, not when it ends, so further activations
    // meanwhile start no second one.
    EXPECT_TRUE(Help->VersionCheck().AutomaticCheckDone());
    ASSERT_TRUE(done.wait(30000));
    EXPECT_EQ(Urls.size(), 1);
    EXPECT_TRUE(Host.Log.isEmpty()); // the same version, not asked
    // Asked from the menu: the versions are shown.
    Help->HelpVersionCheckAction->trigger();
    // The command is disabled while its check runs and comes back once it has finished.
    EXPECT_FALSE(Help->HelpVersionCheckAction->isEnabled());
    // The same spy is used again; wait() returns only for a new signal, not for the one already
    // recorded.
    ASSERT_TRUE(done.wait(30000));
    EXPECT_TRUE(Help->HelpVersionCheckAction->isEnabled());
    ASSERT_EQ(Host.Log.size(), 1);
    EXPECT_TRUE(Host.Log[0].startsWith(QStringLiteral("info|バージョンチェック|現在のバージョン:")));
}

TEST_F(HelpCommandsTest, TheAboutBoxShowsTitleVersionAndTheSetAddresses) {
    // Only the first two words are compared, because the rest depends on the build. The text "abc"
    // shows that the version is passed through and not read as a number.
    EXPECT_EQ(AboutVersionText(QStringLiteral("2.15")).section(u' ', 0, 1), QStringLiteral("Version 2.15"));
    EXPECT_EQ(AboutVersionText(QStringLiteral("abc")).section(u' ', 0, 1), QStringLiteral("Version abc"));
    // An x86_64 build is shown as x64, any other by the name Qt gives it.
    EXPECT_TRUE(AboutVersionText(QStringLiteral("2.15"))
                    .endsWith(QSysInfo::buildCpuArchitecture() == "x86_64"
                                  ? QStringLiteral(" x64")
                                  : QSysInfo::buildCpuArchitecture()));

    RI->WriteString(QStringLiteral("Internet"), QStringLiteral("WebSiteAddress"),
                    QStringLiteral("https://www.example/"));
    RI->WriteString(QStringLiteral("Internet"), QStringLiteral("SupportMailAddress"),
                    QStringLiteral("support@example.com"));
    TAboutBox* shown = nullptr;
    // The about box is modal and the trigger below returns only after it closes, so the checks are
    // queued to run while it is open.
    QTimer::singleShot(0, [&] {
        shown = qobject_cast<TAboutBox*>(QApplication::activeModalWidget());
        if (!shown) return;
        EXPECT_EQ(shown->windowTitle(), QStringLiteral("バージョン情報"));
        EXPECT_EQ(shown->ProductName->text(), QStringLiteral("Lumen Tascade"));
        EXPECT_EQ(shown->VersionNumLabel->text(),
                  AboutVersionText(GetVersionInfo(QStringLiteral("ProductVersion"))));
        EXPECT_FALSE(shown->Copyright->text().isEmpty());
        EXPECT_TRUE(shown->WebSiteLabel->isVisible());
        EXPECT_EQ(shown->SupportMailLabel->text(), QStringLiteral("support@example.com"));
        // Emits the label's signal in place of a click on the link; the address must reach the
        // browser and leave the only entry in the log.
        emit shown->WebSiteLabel->linkActivated(QStringLiteral("https://www.example/"));
        shown->accept();
    });
    Help->HelpAbout->trigger();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Help->AboutBox(), shown);
    EXPECT_EQ(Host.Log, QStringList{QStringLiteral("open|https://www.example/")});
    // Kept for the next time.
    QTimer::singleShot(0, [] {
        // Closes the box the second time. Closing does not delete it, so the same object is found
        // again afterwards.
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    Help->HelpAbout->trigger();
    EXPECT_EQ(Help->AboutBox(), shown);
}

} // namespace
} // namespace tvm
