#include "app/widgets/SheetCommandsHost.h"

#include "app/DocumentFiles.h"
#include "app/OptionsService.h"
#include "app/ProjectFiles.h"
#include "app/ProjectFilesHost.h"
#include "app/SheetXml.h"
#include "app/widgets/DocumentCommands.h"
#include "app/widgets/HelpCommands.h"
#include "app/widgets/ProgramWindows.h"
#include "app/widgets/TavelmorinMain.h"
#include "platform/CommandSwitches.h"
#include "platform/MessageService.h"
#include "platform/QtColor.h"
#include "results/widgets/CandidateListView.h"
#include "results/widgets/ResultPane.h"
#include "sheets/SheetBook.h"
#include "sheets/widgets/CreateRandomDataForm.h"
#include "sheets/widgets/ListPages.h"
#include "sheets/widgets/SheetPropertyForm.h"
#include "sheets/widgets/SheetTabBar.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSplitter>
#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace tvm {

namespace {

TProjectFilesHost& Files(TMainForm& F) {
    TProjectFilesHost* host = F.ProjectFiles();
    if (host == nullptr) throw std::runtime_error("the project files are not ready");
    return *host;
}

} // namespace

void ShowRandomDataDialog(TMainForm& F, QPointer<TCreateRandomDataForm>& Dialog) {
    if (F.SolveActive() || F.Sheets()->ActiveSheet == nullptr) return;
    if (Dialog == nullptr) {
        Dialog = new TCreateRandomDataForm(*F.Sheets(), &F);
        Dialog->SetMessages(&F.Messages());
        Dialog->SetSaveQuestion(F.Documents());
    }
    if (Dialog->Prepare()) Dialog->exec();
}

bool TAppSheetCommandsHost::RunActive() const {
    return F.SolveActive();
}

IMessageService& TAppSheetCommandsHost::Messages() {
    return F.Messages();
}

void TAppSheetCommandsHost::ShowActiveSheet() {
    PSheet sheet = F.Sheets()->ActiveSheet;
    if (sheet == nullptr) return;
    if (TProjectFilesHost* host = F.ProjectFiles()) host->SetBoardSizeSetFrameMode(sheet);
    if (F.ListPages()) F.ListPages()->LoadMemo();
    if (F.RunLifecycle()) F.RunLifecycle()->ZKPDone();
}

void TAppSheetCommandsHost::StoreSheetViews(PSheet Sheet) {
    if (Sheet && F.ResultPane().CandidateList()) F.ResultPane().CandidateList()->StoreView(*Sheet);
}

void TAppSheetCommandsHost::RestoreSheetViews(PSheet Sheet) {
    if (Sheet && F.ResultPane().CandidateList()) F.ResultPane().CandidateList()->RestoreView(*Sheet);
}

TSheetPropertyForm* TAppSheetCommandsHost::PropertyDialog() {
    return F.Dialogs() ? &F.Dialogs()->SheetPropertyForm() : nullptr;
}

bool TAppSheetCommandsHost::RunSwitch() const {
    return F.FindCmdLineSwitchEx(SwitchRun);
}

void TAppSheetCommandsHost::OpenHelp(const std::string& Page) {
    TDesktopBrowser browser(&F);
    const QString base = TInternetAddresses::Read(*F.RI()).OnlineHelp;
    OpenInternetAddress(F.Messages(), browser, base.isEmpty() ? base : base + QString::fromStdString(Page),
                        NoHelpAddressText());
}

void TAppSheetCommandsHost::PrepareSheetDialog(TSheetPropertyForm& Form) {
    Form.SetDebugPageVisible(F.FindCmdLineSwitchEx(SwitchDebugMode));
    const TOptionsModel& o = F.Options();
    const auto lines = [](const QString& memo) {
        QStringList items =
            memo.split(QRegularExpression(QStringLiteral("\\r\\n|\\n|\\r")), Qt::SkipEmptyParts);
        for (QString& item : items)
            item = item.trimmed();
        items.removeAll(QString());
        return items;
    };
    Form.SetNameCandidates(lines(o.MaterialMemo), lines(o.ThicknessMemo), o.DropDownListOnlyCheckBox);
    Form.SetCannotConvertColor(ToQColor(o.CannotConvertNumberColorBox));
}

void TAppSheetCommandsHost::SaveSheetDocument(const QString& FileName, PSheet Sheet) {
    SaveToXML(Files(F), std::filesystem::path(FileName.toStdString()), Sheet->TabIndex);
}

namespace {

// The open's progress panel for one read, ended however the read ends.
class TOpeningProgress {
public:
    explicit TOpeningProgress(TMainForm& Form) : D(Form.Documents()) {
        if (D) D->ShowProgress(QString::fromStdString(OpeningFileText()));
    }
    ~TOpeningProgress() {
        if (D) D->HideProgress();
    }
    TOpeningProgress(const TOpeningProgress&) = delete;
    TOpeningProgress& operator=(const TOpeningProgress&) = delete;

private:
    TDocumentCommands* D;
};

} // namespace

std::string TAppSheetCommandsHost::LoadSheetDocument(const QString& FileName, PSheet Sheet) {
    const TOpeningProgress progress(F);
    return LoadFromXML(Files(F), std::filesystem::path(FileName.toStdString()), Sheet);
}

void TAppSheetCommandsHost::LoadProjectSheets(const QString& FileName) {
    const TOpeningProgress progress(F);
    TSheetBookContainerHost container(Files(F));
    LoadFromZipFile(container, std::filesystem::path(FileName.toStdString()));
}

void TAppSheetCommandsHost::ShowError(const std::string& Text) {
    F.Messages().Error(QString::fromStdString(Text));
}

void TAppSheetCommandsHost::ShowInformation(const std::string& Caption, const std::string& Text) {
    F.Messages().Information(QString::fromStdString(Text), QString::fromStdString(Caption));
}

bool TAppSheetCommandsHost::AskOkCancel(const std::string& Text) {
    return F.Messages().Ask(TMessageIcon::Information, QString::fromStdString(Text), QString(),
                            mbOK | mbCancel, mbOK) == mbOK;
}

bool TAppSheetCommandsHost::AskYesNo(const std::string& Text) {
    return F.Messages().AskYesNo(QString::fromStdString(Text), QString(), true, TMessageIcon::Information);
}

void TAppSheetCommandsHost::RepaintLayoutView(bool Hide1DPane) {
    if (Hide1DPane) {
        F.ResultPane().LineModeMemo()->hide();
    }
    F.ResultServices().RepaintLayoutView();
}

void TAppSheetCommandsHost::RefreshTabs() {
    if (F.SheetCommands()) F.SheetCommands()->SyncTabBar();
}

void TAppSheetCommandsHost::SetBoardSizeSetFrameMode(PSheet Sheet) {
    if (TProjectFilesHost* host = F.ProjectFiles()) host->SetBoardSizeSetFrameMode(Sheet);
}

void TAppSheetCommandsHost::ListExitCode(int Code) {
    // Listed once, however often the name check refuses a name; the process exit code stays.
    const std::vector<int> codes = F.ExitCodeList().Codes();
    if (std::find(codes.begin(), codes.end(), Code) == codes.end()) F.ExitCodeList().Append(Code);
}

} // namespace tvm
