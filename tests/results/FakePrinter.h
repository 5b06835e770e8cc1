#pragma once
// A printer object for tests: chosen printers, device values per paper size and answers,
// and a record of what a job sent.

#include "platform/Printer.h"

#include <QImage>
#include <QPainter>
#include <memory>

namespace tvm::test {

class TFakePrinter final : public IPrinter {
public:
    QStringList Names = {QStringLiteral("Office"), QStringLiteral("PDF")};
    int Index = 1;
    bool RefuseSelection = false;
    bool OrientationSettable = true;
    bool CopiesSettable = true;
    bool DeviceAnswers = true;
    bool FailBegin = false, FailNewPage = false, FailEnd = false;
    TPrinterOrientation Turn = TPrinterOrientation::poPortrait;
    int CopyCount = 1;
    int Paper = 9;
    QString PortName;
    // 254 dpi (a pixel is 0.1 mm), 4.2 mm unprintable on every side.
    int Dpi = 254;
    int EdgePx = 42;

    // The job: pages begun, jobs ended and aborted.
    int Begun = 0, Pages = 0, Ended = 0, Aborted = 0;

    QStringList Printers() const override { return Names; }
    int PrinterIndex() const override { return Index; }
    bool SetPrinterIndex(int i) override {
        if (RefuseSelection || i < -1 || i >= Names.size()) return false;
        Index = i < 0 ? 0 : i;
        return true;
    }
    std::optional<TPrinterDeviceData> DeviceData() const override {
        if (!DeviceAnswers) return TPrinterDeviceData{};
        const QSizeF mm = QPageSize(*PaperSizeOfNumber(Paper)).size(QPageSize::Millimeter);
        TPrinterDeviceData d;
        d.LogPixelsX = d.LogPixelsY = Dpi;
        const bool landscape = Turn == TPrinterOrientation::poLandscape;
        d.PhysicalWidth = qRound((landscape ? mm.height() : mm.width()) * Dpi / 25.4);
        d.PhysicalHeight = qRound((landscape ? mm.width() : mm.height()) * Dpi / 25.4);
        d.PhysicalOffsetX = d.PhysicalOffsetY = EdgePx;
        d.HorzRes = d.PhysicalWidth - 2 * EdgePx;
        d.VertRes = d.PhysicalHeight - 2 * EdgePx;
        return d;
    }
    TPrinterOrientation Orientation() const override { return Turn; }
    bool CanSetOrientation() const override { return OrientationSettable; }
    bool SetOrientation(TPrinterOrientation o) override {
        if (!OrientationSettable) return false;
        Turn = o;
        return true;
    }
    int Copies() const override { return CopyCount; }
    bool CanSetCopies() const override { return CopiesSettable; }
    bool SetCopies(int c) override {
        if (!CopiesSettable || c < 1 || c > kMaxCopies) return false;
        CopyCount = c;
        return true;
    }
    int PaperSize() const override { return Paper; }
    bool SetPaperSize(int n) override {
        if (!PaperSizeOfNumber(n)) return false;
        Paper = n;
        return true;
    }
    QString Port() const override { return PortName; }
    void SetPort(const QString& f) override { PortName = f; }
    bool BeginDoc(const QString&) override {
        if (FailBegin || FPainter) return false;
        ++Begun;
        Pages = 1;
        FImage = QImage(64, 64, QImage::Format_RGB32);
        FPainter = std::make_unique<QPainter>(&FImage);
        return true;
    }
    bool Printing() const override { return FPainter != nullptr; }
    QPainter* Canvas() override { return FPainter.get(); }
    bool NewPage() override {
        if (!FPainter || FailNewPage) return false;
        ++Pages;
        return true;
    }
    bool EndDoc() override {
        if (!FPainter) return false;
        FPainter.reset();
        ++Ended;
        return !FailEnd;
    }
    void Abort() override {
        if (!FPainter) return;
        FPainter.reset();
        ++Aborted;
    }

private:
    QImage FImage;
    std::unique_ptr<QPainter> FPainter;
};

} // namespace tvm::test
