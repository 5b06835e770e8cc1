#pragma once
// The main window as the sheet commands and the sheet settings dialog see it.

#include "sheets/SheetPropertyModel.h"
#include "sheets/widgets/SheetCommands.h"

#include <QPointer>

namespace tvm {

class TMainForm;
class TCreateRandomDataForm;

// The random parts data dialog, made into Dialog on first use and kept there.
void ShowRandomDataDialog(TMainForm& Form, QPointer<TCreateRandomDataForm>& Dialog);

class TAppSheetCommandsHost : public TSheetCommandsHost, public TSheetPropertyHost {
public:
    explicit TAppSheetCommandsHost(TMainForm& Form) : F(Form) {}

    // Sheet commands
    bool RunActive() const override;
    IMessageService& Messages() override;
    // The candidate list's origin and height (the layout view keeps its own scroll positions).
    void StoreSheetViews(PSheet Sheet) override;
    void ShowActiveSheet() override;
    void RestoreSheetViews(PSheet Sheet) override;
    void SaveSheetDocument(const QString& FileName, PSheet Sheet) override;
    std::string LoadSheetDocument(const QString& FileName, PSheet Sheet) override;
    void LoadProjectSheets(const QString& FileName) override;
    TSheetPropertyHost& PropertyHost() override { return *this; }
    TSheetPropertyForm* PropertyDialog() override;
    void PrepareSheetDialog(TSheetPropertyForm& Form) override;

    // Sheet settings dialog
    void ShowError(const std::string& Text) override;
    void ShowInformation(const std::string& Caption, const std::string& Text) override;
    bool AskOkCancel(const std::string& Text) override;
    bool AskYesNo(const std::string& Text) override;
    void RepaintLayoutView(bool Hide1DPane) override;
    void RefreshTabs() override;
    bool RunSwitch() const override;
    void OpenHelp(const std::string& Page) override;
    void SetBoardSizeSetFrameMode(PSheet Sheet) override;
    void ListExitCode(int Code) override;

private:
    TMainForm& F;
};

} // namespace tvm
