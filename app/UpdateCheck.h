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
double ReadVersionNumber(const QString& Text);

// The newest version in a version file's bytes: the first line, decoded by
// its byte-order mark (else UTF-8 when valid, else CP932) and trimmed of
// blanks and control characters. 0 when unreadable.
double ParseServerVersion(const std::string& Bytes);

// Two versions are the same when they differ by at most 0.0001.
bool SameVersion(double A, double B);

// The program's own version number (0 when its version text is no number).
double ProgramVersionNumber();

// Whether the automatic check is due: Interval is the options' choice (0 a
// day, 1 a week, 2 a month of 30.4375 days, 3 three months, 4 six months,
// 5 a year of 365.25 days, anything else never); DistanceMs the distance
// between now and the last successful check, either way round.
bool VersionCheckDue(int Interval, qint64 DistanceMs);

// The addresses of the update check and the help, kept in the settings
// (section "Internet"); there are no built-in ones.
struct TInternetAddresses {
    QString VersionFile; // "VersionFileAddress"
    QString WebSite;     // "WebSiteAddress"
    QString OnlineHelp;  // "OnlineHelpAddress"
    QString SupportMail; // "SupportMailAddress": shown, never opened
    static TInternetAddresses Read(const TSettingsIniFile& RI);
};
inline constexpr const char* InternetSection = "Internet";

// Whether an address may be opened or fetched: an https: address with a host.
bool IsOpenableAddress(const QString& Address);
// What the user is told when the maker's web site or the help address is not set.
QString NoSiteAddressText();
QString NoHelpAddressText();

// The browser and the main window, as the update check and the help commands
// reach them.
class IBrowser {
public:
    virtual ~IBrowser() = default;
    // False when no program could be started to open it.
    virtual bool OpenUrl(const QUrl& Url) = 0;
    virtual void BringToFront() = 0;
};

// Opens Address in the browser when it is openable; an empty address is
// refused with MissingText, one of another scheme with a warning that names
// it, and the user is told, with the address, when no browser opens it.
// Returns whether it was opened.
bool OpenInternetAddress(IMessageService& Messages, IBrowser& Browser, const QString& Address,
                         const QString& MissingText);

// One check at a time. The download runs on a thread of its own while the
// event loop goes on; it is given up on after 2500 ms.
class TVersionCheck : public QObject {
    Q_OBJECT
public:
    TVersionCheck(TSettingsIniFile& RI, IMessageService& Messages, IBrowser& Browser,
                  QObject* Parent = nullptr);
    ~TVersionCheck() override;

    // The pieces a test replaces.
    std::function<double()> OwnVersion = &ProgramVersionNumber;
    std::function<bool()> Connected;
    std::function<std::shared_future<std::string>(const std::string& Url)> Download;
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
    int TimeOutMs = 2500;

    // CheckLatestVersion: Asked when the user asked from the menu. Ignored
    // while a check runs.
    void CheckLatestVersion(bool Asked);
    // The automatic check on activation of the main window: runs
    // CheckLatestVersion(false) when the interval has passed, at most once a
    // session, also when that check fails.
    void AutomaticCheck();
    bool Running() const { return FRunning; }
    bool AutomaticCheckDone() const { return FAutomaticDone; }

signals:
    // A check has ended (after its messages).
    void Finished(double ServerVersion);

private:
    void Poll();
    void Finish(double Server);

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
