#pragma once
// The main window as the sheet commands and the sheet settings dialog see it.

#include "sheets/SheetPropertyModel.h"
#include "sheets/widgets/SheetCommands.h"

#include <QPointer>

namespace tvm {

class TMainForm;
class TCreateRandomDataForm;

// The random parts data dialog, made into dialog on first use and kept there.
void ShowRandomDataDialog(TMainForm& form, QPointer<TCreateRandomDataForm>& dialog);

class TAppSheetCommandsHost : public ISheetCommandsHost, public ISheetPropertyHost {
public:
    explicit TAppSheetCommandsHost(TMainForm& form) : F(form) {}

    // Sheet commands
    bool RunActive() const override;
    IMessageService& Messages() override;
    // The candidate list's origin and height (the layout view keeps its own scroll positions).
    void StoreSheetViews(PSheet sheet) override;
    void ShowActiveSheet() override;
    void RestoreSheetViews(PSheet sheet) override;
    void SaveSheetDocument(const QString& fileName, PSheet sheet) override;
    std::string LoadSheetDocument(const QString& fileName, PSheet sheet) override;
    void LoadProjectSheets(const QString& fileName) override;
    ISheetPropertyHost& PropertyHost() override { return *this; }
    TSheetPropertyForm* PropertyDialog() override;
    void PrepareSheetDialog(TSheetPropertyForm& form) override;

    // Sheet settings dialog
    void ShowError(const std::string& text) override;
    void ShowInformation(const std::string& caption, const std::string& text) override;
    bool AskOkCancel(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    void RepaintLayoutView(bool hide1DPane) override;
    void RefreshTabs() override;
    bool RunSwitch() const override;
    void OpenHelp(const std::string& page) override;
    void SetBoardSizeSetFrameMode(PSheet sheet) override;
    void ListExitCode(int code) override;

private:
    TMainForm& F;
};

} // namespace tvm
