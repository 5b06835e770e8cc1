#pragma once
// A private CUPS scheduler for the tests that print through a real queue: its
// own config folder and port, one queue whose jobs land as files in a folder
// of the test. CUPS_SERVER points at it while it runs, so it must start
// before anything in the process has asked CUPS for its printers.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tvm::test {

class TCupsServer {
public:
    static constexpr const char* kQueue = "TvmQueue";

    // Starts the scheduler and adds the queue; Error() says why it did not.
    TCupsServer() {
        const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/sbin"});
        const QString lpadmin =
            QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {"/usr/sbin", "/sbin"});
        if (cupsd.isEmpty() || lpadmin.isEmpty()) {
            FError = QStringLiteral("cupsd or lpadmin not installed");
            return;
        }
        if (!FRoot.isValid()) {
            FError = QStringLiteral("no temporary folder");
            return;
        }
        const QString root = FRoot.path();
        // Jobs run as the scheduler's user "lp" when it runs as root.
        ::chmod(QFile::encodeName(root).constData(), 0755);
        for (const char* sub : {"spool", "cache", "state", "tmp", "log", "out", "bin/backend"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        for (const char* open : {"tmp", "out"})
            ::chmod(QFile::encodeName(root + "/" + open).constData(), 01777);
        for (const char* sub : {"filter", "daemon", "cgi-bin", "notifier", "monitor", "driver"})
            QFile::link(QStringLiteral("/usr/lib/cups/") + sub, root + "/bin/" + sub);
        Write(root + "/bin/backend/tvmfile",
              "#!/bin/sh\n"
              "# tvmfile:/path: writes the job to that file, complete or not at all.\n"
              "if [ $# -eq 0 ]; then echo 'file tvmfile \"Unknown\" \"Job to file\"'; exit 0; fi\n"
              "umask 022\n"
              "out=\"${DEVICE_URI#tvmfile:}\"\n"
              "if [ $# -ge 6 ]; then cat \"$6\" >\"$out.part\"; else cat >\"$out.part\"; fi && mv "
              "\"$out.part\" "
              "\"$out\"\n");
        ::chmod(QFile::encodeName(root + "/bin/backend/tvmfile").constData(), 0755);

        FPort = FreePort();
        if (FPort == 0) {
            FError = QStringLiteral("no free port");
            return;
        }
        Write(root + "/cupsd.conf",
              QStringLiteral("Listen 127.0.0.1:%1\n"
                             "LogLevel warn\nWebInterface No\nBrowsing No\n"
                             "DefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                             "  </Limit>\n</Policy>\n")
                  .arg(FPort)
                  .toUtf8());
        Write(root + "/cups-files.conf",
              QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                             "StateDir %1/state\nTempDir %1/tmp\nServerBin %1/bin\n"
                             "DataDir /usr/share/cups\nAccessLog %1/log/access_log\n"
                             "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\n")
                  .arg(root)
                  .toUtf8());

        FServer.setProgram(cupsd);
        FServer.setArguments({"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
        FServer.setProcessChannelMode(QProcess::MergedChannels);
        FServer.start();
        if (!FServer.waitForStarted(5000)) {
            FError = QStringLiteral("cupsd did not start");
            return;
        }
        FStarted = true;
        qputenv("CUPS_SERVER", QStringLiteral("127.0.0.1:%1").arg(FPort).toUtf8());
        // The scheduler answers once the queue can be added.
        for (int i = 0; i < 100; ++i) {
            if (FServer.state() != QProcess::Running) break;
            if (Run(lpadmin, {"-p", kQueue, "-E", "-v", "tvmfile:" + OutputFile(), "-m", "raw"})) return;
            QThread::msleep(100);
        }
        if (FServer.state() != QProcess::Running) FStarted = false; // it refused to run as this user
        FError = QStringLiteral("cupsd did not take the queue: ") +
                 QString::fromLocal8Bit(FServer.readAll()) + ReadLog();
        Stop();
    }

    ~TCupsServer() { Stop(); }
    TCupsServer(const TCupsServer&) = delete;
    TCupsServer& operator=(const TCupsServer&) = delete;

    bool Running() const { return FError.isEmpty(); }
    // False when cupsd is missing or would not run as the current user.
    bool Started() const { return FStarted; }
    const QString& Error() const { return FError; }
    // Where the queue's next job lands.
    QString OutputFile() const { return FRoot.path() + QStringLiteral("/out/job.pdf"); }

    // Waits until the queue has written a job; false after the time limit.
    bool WaitForOutput(int milliseconds) const {
        for (int waited = 0; waited < milliseconds; waited += 100) {
            if (QFile::exists(OutputFile())) return true;
            QThread::msleep(100);
        }
        return false;
    }

    QString ReadLog() const {
        QFile log(FRoot.path() + QStringLiteral("/log/error_log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
    }

private:
    static void Write(const QString& name, const QByteArray& bytes) {
        QFile f(name);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    }

    static quint16 FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return 0;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        quint16 port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        ::close(fd);
        return port;
    }

    static bool Run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    void Stop() {
        if (FServer.state() != QProcess::NotRunning) {
            FServer.terminate();
            if (!FServer.waitForFinished(5000)) {
                FServer.kill();
                FServer.waitForFinished(2000);
            }
        }
        qunsetenv("CUPS_SERVER");
    }

    QTemporaryDir FRoot;
    QProcess FServer;
    quint16 FPort = 0;
    QString FError;
    bool FStarted = false;
};

} // namespace tvm::test
