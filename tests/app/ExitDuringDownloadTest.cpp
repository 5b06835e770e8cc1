#include "LoopbackSocket.h"
#include "QtTestSupport.h"
#include "RecordingMessages.h"
#include "app/UpdateCheck.h"
#include "app/widgets/HelpCommands.h"
#include "app/widgets/TavelmorinMain.h"
#include "platform/HttpsDownload.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tvm {
namespace {

// Takes connections on 127.0.0.1 and never says a word, so a client waits on it for as long as its
// limits let it.
class TSilentServer {
public:
    TSilentServer() {
        FSocket = test::ListenOnLoopback(FPort);
        if (FSocket < 0) return;
        FThread = std::thread([this] {
            while (!FStop) {
                pollfd pfd{FSocket, POLLIN, 0};
                if (::poll(&pfd, 1, 50) <= 0) continue;
                const int client = ::accept(FSocket, nullptr, nullptr);
                if (client < 0) continue;
                std::lock_guard<std::mutex> lock(FMutex);
                FClients.push_back(client);
            }
        });
    }
    ~TSilentServer() {
        FStop = true;
        if (FThread.joinable()) FThread.join();
        for (int c : FClients)
            ::close(c);
        if (FSocket >= 0) ::close(FSocket);
    }
    TSilentServer(const TSilentServer&) = delete;
    TSilentServer& operator=(const TSilentServer&) = delete;

    QString Url() const { return QStringLiteral("https://127.0.0.1:%1/CurrentVersion.txt").arg(FPort); }
    int Connections() {
        std::lock_guard<std::mutex> lock(FMutex);
        return static_cast<int>(FClients.size());
    }
    // Whether every client has closed its end: all it sent is read and the next read finds the end.
    bool AllClientsHungUp() {
        std::lock_guard<std::mutex> lock(FMutex);
        for (int c : FClients) {
            char buf[4096];
            ssize_t n;
            while ((n = ::recv(c, buf, sizeof buf, MSG_DONTWAIT)) > 0) {
            }
            if (n != 0) return false;
        }
        return !FClients.empty();
    }

private:
    int FSocket = -1;
    int FPort = 0;
    std::thread FThread;
    std::atomic<bool> FStop{false};
    std::mutex FMutex;
    std::vector<int> FClients;
};

// The program's end comes while the update check still waits for the server: the window's end
// stops the transfer and waits for its thread, so nothing of it runs on into the teardown of the
// libraries that follows.
TEST(ExitDuringDownloadTest, TheWindowsEndStopsAVersionCheckInFlight) {
    test::TestApplication();
    test::TFreshConfig config;
    TSilentServer server;
    ASSERT_FALSE(server.Url().endsWith(QStringLiteral(":0/CurrentVersion.txt")));
    test::TRecordingMessages messages;
    auto form = std::make_unique<TMainForm>(QStringList{QStringLiteral("tavelmorin")}, nullptr, &messages);
    form->RI()->WriteString(QString::fromLatin1(InternetSection), QStringLiteral("VersionFileAddress"),
                            server.Url());
    auto* help = form->findChild<THelpCommands*>(QStringLiteral("HelpCommands"));
    ASSERT_NE(help, nullptr);
    TVersionCheck& check = help->VersionCheck();
    // This machine may have no network interface besides the loopback.
    check.Connected = [] { return true; };
    // Limits far beyond the test's own, so only a stop ends the transfer.
    check.Download = [](const std::string& url) {
        TDownloadSettings s;
        s.ConnectTimeoutMs = 600000;
        s.TransferLimitMs = 600000;
        s.UseSystemProxy = false;
        return StartDownload(url, s);
    };
    check.TimeOutMs = 600000;
    help->HelpVersionCheckAction->trigger();
    QElapsedTimer clock;
    clock.start();
    while (server.Connections() == 0 && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(server.Connections(), 1) << "the check never reached the server";
    ASSERT_TRUE(check.Running());
    EXPECT_FALSE(server.AllClientsHungUp());

    form.reset();
    EXPECT_TRUE(server.AllClientsHungUp()) << "the transfer outlived the window";
    EXPECT_TRUE(messages.Records.empty()) << "a stopped check tells nobody";
}

} // namespace
} // namespace tvm
