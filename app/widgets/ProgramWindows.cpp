/*
 * Makes the main window's dialogs on demand and ties their lifetimes to the window. An accessor
 * builds its dialog at the first call and returns the same object afterwards; those that need the
 * print objects return null until the window has them. TProgramWindows joins the two sides: the
 * window learns of its dialogs before its print services are created, and teardown runs the other
 * way round.
 */
#include "app/widgets/ProgramWindows.h"

#include "app/widgets/OptionForm.h"
#include "app/widgets/PrintCommands.h"
#include "app/widgets/PrintServices.h"
#include "app/widgets/TavelmorinMain.h"
#include "results/widgets/PrintPreViewForm.h"
#include "results/widgets/PrintSetUpForm.h"
#include "results/widgets/SetPartsColorForm.h"
#include "sheets/widgets/SheetPropertyForm.h"

namespace tvm {

TMainDialogs::TMainDialogs(TMainForm& owner) : FOwner(owner) {}

// Defined here, where the dialog types are complete: the unique_ptr members could not delete the
// types that are only forward declared in the header.
TMainDialogs::~TMainDialogs() = default;

TOptionForm& TMainDialogs::OptionForm() {
    if (!FOptionForm) FOptionForm = std::make_unique<TOptionForm>(&FOwner);
    return *FOptionForm;
}

TSheetPropertyForm& TMainDialogs::SheetPropertyForm() {
    if (!FSheetPropertyForm) {
        FSheetPropertyForm = std::make_unique<TSheetPropertyForm>(&FOwner);
        GiveNameCandidates();
    }
    return *FSheetPropertyForm;
}

TPrintSetUpForm* TMainDialogs::PrintSetUpForm() {
    if (!FPrintSetUpForm && FOwner.PrintCommands())
        FPrintSetUpForm = std::make_unique<TPrintSetUpForm>(&FOwner, FOwner.PrintCommands()->PageSetUp());
    return FPrintSetUpForm.get();
}

TPrintPreViewForm* TMainDialogs::PrintPreViewForm() {
    if (!FPrintPreViewForm && FOwner.PrintCommands())
        FPrintPreViewForm =
            std::make_unique<TPrintPreViewForm>(&FOwner, &FOwner.PrintCommands()->PreViewHost());
    return FPrintPreViewForm.get();
}

TSetPartsColorForm* TMainDialogs::PartsColorForm() {
    if (!FPartsColorForm && FOwner.PrintServices())
        FPartsColorForm = std::make_unique<TSetPartsColorForm>(&FOwner, FOwner.PrintServices()->ColourHost(),
                                                               FOwner.PrintServices()->Colours());
    return FPartsColorForm.get();
}

void TMainDialogs::SetNameCandidates(const QStringList& materials, const QStringList& thicknesses,
                                     bool listOnly) {
    FNames = TNameCandidates{materials, thicknesses, listOnly};
    GiveNameCandidates();
}

void TMainDialogs::GiveNameCandidates() {
    // Does nothing until both the names and the dialog exist, so either may come first.
    if (FNames && FSheetPropertyForm)
        FSheetPropertyForm->SetNameCandidates(FNames->Materials, FNames->Thicknesses, FNames->ListOnly);
}

TProgramWindows::TProgramWindows(const QStringList& processArgs, IMessageService* messages)
    : FMain(std::make_unique<TMainForm>(processArgs, nullptr, messages)),
      FDialogs(std::make_unique<TMainDialogs>(*FMain)) {
    FMain->SetDialogs(FDialogs.get());
    FMain->CreatePrintServices();
}

TProgramWindows::~TProgramWindows() {
    FMain->FreePrintServices();
    // The window's destructor runs after the dialogs are gone, so it must not keep a pointer to
    // them.
    FMain->SetDialogs(nullptr);
    FDialogs.reset();
    FMain.reset();
}

} // namespace tvm
