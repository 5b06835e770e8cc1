#pragma once
// The update check: the newest version from the maker's version file,
// compared with the program's own, on request and by interval; and the
// addresses the help commands open.

#include "platform/MessageService.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <future>
#include <string>

class QTimer;

namespace tvm {

class TSettingsIniFile;

// A version number as the program and the version file write it: digits with
// at most one '.' as decimal separator ("2.16", ".3"). 0 for any other text
// (signs, exponents, blanks inside, "inf").
double ReadVersionNumber(const QString& text);

// The newest version in a version file's bytes: the first line, decoded by
// its byte-order mark (else UTF-8 when valid, else CP932) and trimmed of
// blanks and control characters. 0 when unreadable.
double ParseServerVersion(const std::string& bytes);

// Two versions are the same when they differ by at most 0.0001.
bool SameVersion(double a, double b);

// The program's own version number (0 when its version text is no number).
double ProgramVersionNumber();

// Whether the automatic check is due: interval is the options' choice (0 a
// day, 1 a week, 2 a month of 30.4375 days, 3 three months, 4 six months,
// 5 a year of 365.25 days, anything else never); distanceMs the distance
// between now and the last successful check, either way round.
bool VersionCheckDue(int interval, qint64 distanceMs);

// The addresses of the update check and the help, kept in the settings
// (section "Internet"); there are no built-in ones.
struct TInternetAddresses {
    QString VersionFile; // "VersionFileAddress"
    QString WebSite;     // "WebSiteAddress"
    QString OnlineHelp;  // "OnlineHelpAddress"
    QString SupportMail; // "SupportMailAddress": shown, never opened
    static TInternetAddresses Read(const TSettingsIniFile& ri);
};
inline constexpr const char* InternetSection = "Internet";

// Whether an address may be opened or fetched: an https: address with a host.
bool IsOpenableAddress(const QString& address);
// What the user is told when the maker's web site or the help address is not set.
QString NoSiteAddressText();
QString NoHelpAddressText();

// The browser and the main window, as the update check and the help commands
// reach them.
class IBrowser {
public:
    virtual ~IBrowser() = default;
    // False when no program could be started to open it.
    virtual bool OpenUrl(const QUrl& url) = 0;
    virtual void BringToFront() = 0;
};

// Opens address in the browser when it is openable; an empty address is
// refused with missingText, one of another scheme with a warning that names
// it, and the user is told, with the address, when no browser opens it.
// Returns whether it was opened.
bool OpenInternetAddress(IMessageService& messages, IBrowser& browser, const QString& address,
                         const QString& missingText);

// One check at a time. The download runs on a thread of its own while the
// event loop goes on; it is given up on after 2500 ms.
class TVersionCheck : public QObject {
    Q_OBJECT
public:
    TVersionCheck(TSettingsIniFile& ri, IMessageService& messages, IBrowser& browser,
                  QObject* parent = nullptr);
    ~TVersionCheck() override;

    // The pieces a test replaces.
    std::function<double()> OwnVersion = &ProgramVersionNumber;
    std::function<bool()> Connected;
    std::function<std::shared_future<std::string>(const std::string& url)> Download;
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
    int TimeOutMs = 2500;

    // CheckLatestVersion: asked when the user asked from the menu. Ignored
    // while a check runs.
    void CheckLatestVersion(bool asked);
    // The automatic check on activation of the main window: runs
    // CheckLatestVersion(false) when the interval has passed, at most once a
    // session, also when that check fails.
    void AutomaticCheck();
    bool Running() const { return FRunning; }
    bool AutomaticCheckDone() const { return FAutomaticDone; }

signals:
    // A check has ended (after its messages).
    void Finished(double serverVersion);

private:
    void Poll();
    void Finish(double server);

    TSettingsIniFile& FRI;
    IMessageService& FMessages;
    IBrowser& FBrowser;
    QTimer* FPoll;
    std::shared_future<std::string> FTask;
    qint64 FDeadline = 0;
    double FOwn = 0;
    bool FAsked = false;
    bool FRunning = false;
    bool FAutomaticDone = false;
};

} // namespace tvm
