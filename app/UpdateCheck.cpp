#include "app/UpdateCheck.h"

#include "app/Version.h"
#include "platform/HttpsDownload.h"
#include "platform/SettingsStore.h"
#include "platform/TextEncoding.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QTimer>
#include <cmath>

namespace tvm {
namespace {

const QString VersionCheckDateTimeName = QStringLiteral("VersionCheckDateTime");

// The earliest date-time, which an absent last check reads as.
QDateTime EarliestDateTime() {
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QString VersionText(double version) {
    return QLocale().toString(version, 'f', 2);
}

} // namespace

double ReadVersionNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (text.size() > 32 || !number.match(text).hasMatch()) return 0;
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    return ok && std::isfinite(v) ? v : 0;
}

double ParseServerVersion(const std::string& bytes) {
    QString text;
    try {
        text = QString::fromStdString(DecodeToUtf8(bytes, TTextEncoding::Ansi));
    } catch (const std::exception&) {
        return 0;
    }
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    QString line = end < 0 ? text : text.left(end);
    // Blanks and control characters at both ends.
    qsizetype from = 0, to = line.size();
    while (from < to && line.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && line.at(to - 1).unicode() <= 0x20)
        --to;
    return ReadVersionNumber(line.mid(from, to - from));
}

bool SameVersion(double a, double b) {
    return std::fabs(a - b) <= 0.0001;
}

double ProgramVersionNumber() {
    return ReadVersionNumber(GetVersionInfo(QStringLiteral("ProductVersion")));
}

bool VersionCheckDue(int interval, qint64 distanceMs) {
    constexpr double day = 86'400'000.0;
    constexpr double month = 30.4375 * day;
    double limit = 0;
    switch (interval) {
    case 0:
        limit = day;
        break;
    case 1:
        limit = 7 * day;
        break;
    case 2:
        limit = month;
        break;
    case 3:
        limit = 3 * month;
        break;
    case 4:
        limit = 6 * month;
        break;
    case 5:
        limit = 365.25 * day;
        break;
    default:
        return false;
    }
    return static_cast<double>(distanceMs < 0 ? -distanceMs : distanceMs) >= limit;
}

TInternetAddresses TInternetAddresses::Read(const TSettingsIniFile& ri) {
    const QString s = QString::fromLatin1(InternetSection);
    auto read = [&](const char* name) {
        return ri.ReadString(s, QString::fromLatin1(name), QString()).trimmed();
    };
    return {read("VersionFileAddress"), read("WebSiteAddress"), read("OnlineHelpAddress"),
            read("SupportMailAddress")};
}

QString NoSiteAddressText() {
    return QCoreApplication::translate("TVersionCheck", "サイトのアドレスが設定されていません.");
}

QString NoHelpAddressText() {
    return QCoreApplication::translate("THelpCommands", "ヘルプのアドレスが設定されていません.");
}

bool IsOpenableAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

bool OpenInternetAddress(IMessageService& messages, IBrowser& browser, const QString& address,
                         const QString& missingText) {
    if (address.isEmpty()) {
        messages.Information(missingText);
        return false;
    }
    if (!IsOpenableAddress(address)) {
        messages.Warning(QCoreApplication::translate("TVersionCheck", "https: 以外のアドレスは開きません.") +
                         QStringLiteral("\r\n") + address);
        return false;
    }
    if (!browser.OpenUrl(QUrl(address, QUrl::StrictMode))) {
        messages.Error(
            QCoreApplication::translate("TVersionCheck", "ブラウザーでアドレスを開けませんでした.") +
            QStringLiteral("\r\n") + address);
        return false;
    }
    return true;
}

TVersionCheck::TVersionCheck(TSettingsIniFile& ri, IMessageService& messages, IBrowser& browser,
                             QObject* parent)
    : QObject(parent), FRI(ri), FMessages(messages), FBrowser(browser), FPoll(new QTimer(this)) {
    Connected = &IsInternetConnected;
    Download = [](const std::string& url) { return StartDownload(url); };
    FPoll->setInterval(20);
    connect(FPoll, &QTimer::timeout, this, &TVersionCheck::Poll);
}

// A transfer still running ends with the check that started it: none outlives the window into the
// teardown of the TLS library at the program's end.
TVersionCheck::~TVersionCheck() {
    CancelDownloads();
}

void TVersionCheck::CheckLatestVersion(bool asked) {
    if (FRunning) return;
    FRunning = true;
    FAsked = asked;
    FOwn = OwnVersion();
    const QString address = TInternetAddresses::Read(FRI).VersionFile;
    if (FOwn <= 0 || !IsOpenableAddress(address) || !Connected()) {
        // Nothing to ask the server; told from the event loop like an answer.
        QTimer::singleShot(0, this, [this] { Finish(0); });
        return;
    }
    FTask = Download(address.toStdString());
    FDeadline = QDateTime::currentMSecsSinceEpoch() + TimeOutMs;
    FPoll->start();
}

void TVersionCheck::Poll() {
    if (FTask.valid() && FTask.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        FPoll->stop();
        const std::string bytes = FTask.get();
        FTask = {};
        Finish(ParseServerVersion(bytes));
    } else if (QDateTime::currentMSecsSinceEpoch() >= FDeadline) {
        // The transfer runs on by itself; its answer is dropped.
        FPoll->stop();
        FTask = {};
        Finish(0);
    }
}

void TVersionCheck::Finish(double server) {
    FRunning = false;
    const QString own = QCoreApplication::translate("TVersionCheck", "現在のバージョン:") + VersionText(FOwn);
    const QString crlf = QStringLiteral("\r\n");
    const QString caption = QCoreApplication::translate("TVersionCheck", "バージョンチェック");
    if (std::fabs(server) > 1e-12) {
        const QString serverText =
            QCoreApplication::translate("TVersionCheck", "サーバーのバージョン:") + VersionText(server);
        if (server > FOwn && !SameVersion(server, FOwn)) {
            const QString text =
                QCoreApplication::translate("TVersionCheck", "新バージョンがあります. サイトを開きますか？") +
                crlf + own + crlf + serverText;
            if (FMessages.Ask(TMessageIcon::Information, text, caption, mbYes | mbNo, mbNo) == mbYes)
                OpenInternetAddress(FMessages, FBrowser, TInternetAddresses::Read(FRI).WebSite,
                                    NoSiteAddressText());
            else
                FBrowser.BringToFront();
        } else if (FAsked) {
            FMessages.Information(own + crlf + serverText, caption);
        }
        FRI.WriteDateTime(QString(), VersionCheckDateTimeName, Now());
    } else if (FAsked) {
        const QString text =
            QCoreApplication::translate("TVersionCheck", "最新バージョンの確認はできませんでした.") + crlf +
            own;
        if (FMessages.Ask(TMessageIcon::Error, text, caption, mbRetry | mbCancel, mbCancel) == mbRetry) {
            CheckLatestVersion(FAsked);
            return;
        }
    }
    emit Finished(server);
}

void TVersionCheck::AutomaticCheck() {
    if (FAutomaticDone || FRunning) return;
    const QDateTime last = FRI.ReadDateTime(QString(), VersionCheckDateTimeName, EarliestDateTime());
    const int interval = FRI.ReadInteger(QStringLiteral("Option"), QStringLiteral("VersionCheckInterval"), 0);
    const qint64 distance = last.isValid() ? last.msecsTo(Now()) : EarliestDateTime().msecsTo(Now());
    if (!VersionCheckDue(interval, distance)) return;
    FAutomaticDone = true;
    CheckLatestVersion(false);
}

} // namespace tvm
