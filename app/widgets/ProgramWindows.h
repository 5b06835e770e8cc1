#pragma once
// The program's windows: the main window and its dialogs, owned by the composition root.

#include <QStringList>
#include <memory>
#include <optional>

namespace tvm {

class IMessageService;
class TMainForm;
class TOptionForm;
class TPrintPreViewForm;
class TPrintSetUpForm;
class TSetPartsColorForm;
class TSheetPropertyForm;

// The options, sheet, page setup, print preview and part colour dialogs of one main window, their
// parent. Each is made when first asked for, so a run that shows no window makes none, and goes
// with this object, which goes before the window. The print dialogs need the window's print
// services: without them none is made.
class TMainDialogs {
public:
    explicit TMainDialogs(TMainForm& owner);
    // The part colour, print preview, page setup, options and sheet dialogs, in that order.
    ~TMainDialogs();
    TMainDialogs(const TMainDialogs&) = delete;
    TMainDialogs& operator=(const TMainDialogs&) = delete;

    TMainForm& Owner() const { return FOwner; }

    // Made on first use.
    TOptionForm& OptionForm();
    TSheetPropertyForm& SheetPropertyForm();
    TPrintSetUpForm* PrintSetUpForm();
    TPrintPreViewForm* PrintPreViewForm();
    TSetPartsColorForm* PartsColorForm();

    // The dialogs made so far; none is made by asking.
    TOptionForm* MadeOptionForm() const { return FOptionForm.get(); }
    TSheetPropertyForm* MadeSheetPropertyForm() const { return FSheetPropertyForm.get(); }
    TPrintSetUpForm* MadePrintSetUpForm() const { return FPrintSetUpForm.get(); }
    TPrintPreViewForm* MadePrintPreViewForm() const { return FPrintPreViewForm.get(); }
    TSetPartsColorForm* MadePartsColorForm() const { return FPartsColorForm.get(); }

    // The material and thickness names the sheet dialog offers, as the options last gave them: to
    // the dialog now, or when it is made.
    void SetNameCandidates(const QStringList& materials, const QStringList& thicknesses, bool listOnly);

private:
    struct TNameCandidates {
        QStringList Materials;
        QStringList Thicknesses;
        bool ListOnly = false;
    };
    void GiveNameCandidates();

    TMainForm& FOwner;
    std::optional<TNameCandidates> FNames;
    // Members go in the reverse order: the colour dialog first, the sheet dialog last.
    std::unique_ptr<TSheetPropertyForm> FSheetPropertyForm;
    std::unique_ptr<TOptionForm> FOptionForm;
    std::unique_ptr<TPrintSetUpForm> FPrintSetUpForm;
    std::unique_ptr<TPrintPreViewForm> FPrintPreViewForm;
    std::unique_ptr<TSetPartsColorForm> FPartsColorForm;
};

// The windows as the main block makes them: the main window, its dialogs made on first use and
// the print services between them. Tests build the window through it as the program does.
class TProgramWindows {
public:
    // messages: the main window's message service in place of message boxes (tests give their
    // recording one).
    explicit TProgramWindows(const QStringList& processArgs, IMessageService* messages = nullptr);
    // The print services, the dialogs, the main window: in that order.
    ~TProgramWindows();
    TProgramWindows(const TProgramWindows&) = delete;
    TProgramWindows& operator=(const TProgramWindows&) = delete;

    TMainForm& Main() const { return *FMain; }
    TMainDialogs& Dialogs() const { return *FDialogs; }

private:
    std::unique_ptr<TMainForm> FMain;
    std::unique_ptr<TMainDialogs> FDialogs;
};

} // namespace tvm
