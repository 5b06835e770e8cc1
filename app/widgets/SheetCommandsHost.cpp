/*
 * Gives the sheet commands and the sheet settings dialog their access to the main window, by
 * forwarding their calls to the parts the window holds. Several of those parts are tested for null
 * first, and the call then does nothing. Sheets and projects are read and saved through the
 * project files host, whose absence is an exception here, and a read shows the progress panel for
 * as long as it lasts.
 */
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

// Turns a missing host into an exception, so that the load and save methods can work with a
// reference. The methods that merely refresh the view test the pointer themselves and skip the
// step.
TProjectFilesHost& Files(TMainForm& f) {
    TProjectFilesHost* host = f.ProjectFiles();
    if (host == nullptr) throw std::runtime_error("the project files are not ready");
    return *host;
}

} // namespace

void ShowRandomDataDialog(TMainForm& f, QPointer<TCreateRandomDataForm>& dialog) {
    if (f.SolveActive() || f.Sheets()->ActiveSheet == nullptr) return;
    // The QPointer becomes null by itself when the window, as the dialog's parent, deletes the
    // dialog, so a deleted dialog is made anew and not used.
    if (dialog == nullptr) {
        dialog = new TCreateRandomDataForm(*f.Sheets(), &f);
        dialog->SetMessages(&f.Messages());
        dialog->SetSaveQuestion(f.Documents());
    }
    // Prepare has the last word: the modal dialog opens only when it returns true.
    if (dialog->Prepare()) dialog->exec();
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
    // The three parts are tested one by one, so a missing one does not keep the others from
    // following the sheet.
    if (TProjectFilesHost* host = F.ProjectFiles()) host->SetBoardSizeSetFrameMode(sheet);
    if (F.ListPages()) F.ListPages()->LoadMemo();
    if (F.RunLifecycle()) F.RunLifecycle()->ZKPDone();
}

void TAppSheetCommandsHost::StoreSheetViews(PSheet sheet) {
    if (sheet && F.ResultPane().CandidateList()) F.ResultPane().CandidateList()->StoreView(*sheet);
}

void TAppSheetCommandsHost::RestoreSheetViews(PSheet sheet) {
    if (sheet && F.ResultPane().CandidateList()) F.ResultPane().CandidateList()->RestoreView(*sheet);
}

TSheetPropertyForm* TAppSheetCommandsHost::PropertyDialog() {
    // Asking makes the dialog if it does not exist yet. The result is null only while the window
    // has no dialog set.
    return F.Dialogs() ? &F.Dialogs()->SheetPropertyForm() : nullptr;
}

bool TAppSheetCommandsHost::RunSwitch() const {
    return F.FindCmdLineSwitchEx(SwitchRun);
}

void TAppSheetCommandsHost::OpenHelp(const std::string& page) {
    TDesktopBrowser browser(&F);
    const QString base = TInternetAddresses::Read(*F.RI()).OnlineHelp;
    // An empty base is passed on without the page, since base and page together would make an
    // address that is not empty but leads nowhere.
    OpenInternetAddress(F.Messages(), browser, base.isEmpty() ? base : base + QString::fromStdString(page),
                        NoHelpAddressText());
}

void TAppSheetCommandsHost::PrepareSheetDialog(TSheetPropertyForm& form) {
    form.SetDebugPageVisible(F.FindCmdLineSwitchEx(SwitchDebugMode));
    const TOptionsModel& o = F.Options();
    // Gives the memo's lines without surrounding blanks. SkipEmptyParts drops empty lines, but a
    // line of spaces becomes empty only by trimming, hence the removeAll at the end: "Oak\r\n
    // \r\n Pine" gives Oak and Pine.
    const auto lines = [](const QString& memo) {
        QStringList items =
            memo.split(QRegularExpression(QStringLiteral("\\r\\n|\\n|\\r")), Qt::SkipEmptyParts);
        for (QString& item : items)
            item = item.trimmed();
        items.removeAll(QString());
        return items;
    };
    form.SetNameCandidates(lines(o.MaterialMemo), lines(o.ThicknessMemo), o.DropDownListOnlyCheckBox);
    form.SetCannotConvertColor(ToQColor(o.CannotConvertNumberColorBox));
}

void TAppSheetCommandsHost::SaveSheetDocument(const QString& fileName, PSheet sheet) {
    // The sheet is passed by its tab index, so it must not be null.
    SaveToXML(Files(F), std::filesystem::path(fileName.toStdString()), sheet->TabIndex);
}

namespace {

// The open's progress panel for one read, ended however the read ends.
class TOpeningProgress {
public:
    explicit TOpeningProgress(TMainForm& form) : D(form.Documents()) {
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

std::string TAppSheetCommandsHost::LoadSheetDocument(const QString& fileName, PSheet sheet) {
    // The object needs a name: an unnamed temporary would end with its own statement and hide the
    // panel before the read begins.
    const TOpeningProgress progress(F);
    return LoadFromXML(Files(F), std::filesystem::path(fileName.toStdString()), sheet);
}

void TAppSheetCommandsHost::LoadProjectSheets(const QString& fileName) {
    const TOpeningProgress progress(F);
    TSheetBookContainerHost container(Files(F));
    LoadFromZipFile(container, std::filesystem::path(fileName.toStdString()));
}

void TAppSheetCommandsHost::ShowError(const std::string& text) {
    F.Messages().Error(QString::fromStdString(text));
}

void TAppSheetCommandsHost::ShowInformation(const std::string& caption, const std::string& text) {
    F.Messages().Information(QString::fromStdString(text), QString::fromStdString(caption));
}

bool TAppSheetCommandsHost::AskOkCancel(const std::string& text) {
    // An answer other than mbOK counts as a refusal.
    return F.Messages().Ask(TMessageIcon::Information, QString::fromStdString(text), QString(),
                            mbOK | mbCancel, mbOK) == mbOK;
}

bool TAppSheetCommandsHost::AskYesNo(const std::string& text) {
    return F.Messages().AskYesNo(QString::fromStdString(text), QString(), true, TMessageIcon::Information);
}

void TAppSheetCommandsHost::RepaintLayoutView(bool hide1DPane) {
    // False leaves the pane as it is; this method does not show it again.
    if (hide1DPane) {
        F.ResultPane().LineModeMemo()->hide();
    }
    F.ResultServices().RepaintLayoutView();
}

void TAppSheetCommandsHost::RefreshTabs() {
    if (F.SheetCommands()) F.SheetCommands()->SyncTabBar();
}

void TAppSheetCommandsHost::SetBoardSizeSetFrameMode(PSheet sheet) {
    if (TProjectFilesHost* host = F.ProjectFiles()) host->SetBoardSizeSetFrameMode(sheet);
}

void TAppSheetCommandsHost::ListExitCode(int code) {
    // Listed once, however often the name check refuses a name; the process exit code stays.
    const std::vector<int> codes = F.ExitCodeList().Codes();
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) F.ExitCodeList().Append(code);
}

} // namespace tvm
