#pragma once
// The printer object over QPrinter and the system's printer list.

#include "platform/Printer.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>

class QPainter;
class QPrinter;

namespace tvm {

class TQtPrinter final : public IPrinter {
public:
    TQtPrinter();
    ~TQtPrinter() override;

    QStringList Printers() const override;
    int PrinterIndex() const override;
    bool SetPrinterIndex(int index) override;
    std::optional<TPrinterDeviceData> DeviceData() const override;
    TPrinterOrientation Orientation() const override;
    bool CanSetOrientation() const override;
    bool SetOrientation(TPrinterOrientation orientation) override;
    int Copies() const override;
    bool CanSetCopies() const override;
    bool SetCopies(int copies) override;
    int PaperSize() const override;
    bool SetPaperSize(int number) override;
    QString Port() const override;
    void SetPort(const QString& fileName) override;
    bool BeginDoc(const QString& title) override;
    bool Printing() const override;
    QPainter* Canvas() override;
    bool NewPage() override;
    bool EndDoc() override;
    void Abort() override;

    // The selected printer itself, for the platform's print dialogs.
    QPrinter& QtPrinter() {
        FUntouched = false;
        return *FPrinter;
    }

private:
    // The system's printers as last asked: each asking is a round trip to the print service, which the
    // start of a run would otherwise make a dozen times; a list older than the lifetime is asked again.
    struct TSystemPrinters {
        QStringList Names;
        QString Default;
        std::chrono::steady_clock::time_point Asked;
    };
    static constexpr std::chrono::milliseconds kSystemPrintersLifetime{2000};
    const TSystemPrinters& SystemPrinters() const;

    bool Select(const QString& name);
    bool IsPdf() const;
    void DropTemporaryFile();
    // The PDF file's text layer reads back as drawn (PdfTextLayer.h); false when it cannot be written.
    static bool MendTextLayer(const QString& fileName);

    std::unique_ptr<QPrinter> FPrinter;
    std::unique_ptr<QPainter> FPainter;
    QString FName;
    QString FPort;
    QString FTemporaryFile; // the job's file until it is complete
    mutable std::optional<TSystemPrinters> FSystem;
    bool FUntouched = false; // the printer as Select made it
};

// Makes the printer object of Printer() the one over QPrinter.
void UseQtPrinter();

} // namespace tvm
