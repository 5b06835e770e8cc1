#include "platform/ProcessorLoad.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace tvm {

std::optional<TSystemTimes> ReadSystemTimes() {
    QFile file(QStringLiteral("/proc/stat"));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QList<QByteArray> f = file.readLine().simplified().split(' ');
    if (f.size() < 8 || f[0] != "cpu") return std::nullopt;
    std::int64_t v[7] = {};
    for (int i = 0; i < 7; ++i) {
        bool ok = false;
        v[i] = f[i + 1].toLongLong(&ok);
        if (!ok) return std::nullopt;
    }
    // user nice system idle iowait irq softirq
    TSystemTimes t;
    t.Idle = v[3] + v[4];
    t.Kernel = v[2] + v[5] + v[6] + t.Idle;
    t.User = v[0] + v[1];
    return t;
}

void TCPUUsageMonitor::Reset() {
    const std::optional<TSystemTimes> t = Read ? Read() : std::nullopt;
    if (t) {
        FPrevIdle = t->Idle;
        FPrevKernel = t->Kernel;
        FPrevUser = t->User;
    }
    FInitialized = true;
}

double TCPUUsageMonitor::GetUsageRate() {
    if (!FInitialized || !Read) return 0.0;
    const std::optional<TSystemTimes> t = Read();
    if (!t) return 0.0;
    const std::int64_t total = (t->Kernel - FPrevKernel) + (t->User - FPrevUser);
    const double rate =
        total > 0 ? 1.0 - static_cast<double>(t->Idle - FPrevIdle) / static_cast<double>(total) : 0.0;
    FPrevIdle = t->Idle;
    FPrevKernel = t->Kernel;
    FPrevUser = t->User;
    return rate;
}

} // namespace tvm
