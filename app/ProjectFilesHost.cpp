/*
 * Connects the reading and writing of documents to the sheet book, the options and the main
 * window. Requests that concern the screen are passed on to the window object, while those about
 * sheets and settings are carried out here. ReadDocumentIntoBook is the entry point for opening:
 * it picks the reader for the kind of document, and afterwards makes sure that the book has a tab
 * and that the tab indexes are right, whether the reading succeeded or not.
 */
#include "app/ProjectFilesHost.h"

#include "app/SheetXml.h"
#include "platform/AtomicFile.h"
#include "platform/SettingsStore.h"
#include "sheets/SheetBook.h"

namespace tvm {

// A null window is replaced by a plain IProjectFilesWindow, so the methods below can use FWindow
// without a check, also when the program runs without windows.
TProjectFilesHost::TProjectFilesHost(TSheetBook& book, TOptionsModel& options, TSettingsIniFile& ri,
                                     std::unique_ptr<IProjectFilesWindow> window, std::string exeFileVersion,
                                     std::string windowsVersion)
    : FBook(book), FOptions(options), FRI(ri),
      FWindow(window ? std::move(window) : std::make_unique<IProjectFilesWindow>()),
      FExeFileVersion(std::move(exeFileVersion)), FWindowsVersion(std::move(windowsVersion)) {}

void TProjectFilesHost::SetDescriptionTitle(int number, const std::string& title) {
    // Numbers count from 1, the array from 0; a number outside 1 to 3 is ignored.
    if (number >= 1 && number <= 3)
        FOptions.DescriptionTitleLabeledEdit[number - 1] = QString::fromStdString(title);
}

int TProjectFilesHost::FigureSortOrderIndex(bool lineMode) const {
    return lineMode ? FOptions.FigureSortOrder1DComboBox : FOptions.FigureSortOrder2DComboBox;
}

void TProjectFilesHost::WriteOptionSettings() {
    FOptions.WriteReg(FRI);
}

// The book takes over the sheets' colours first, because the window is refreshed afterwards and
// should show the new ones.
void TProjectFilesHost::RefreshTabColors() {
    FBook.TakeSheetColors();
    FWindow->RefreshTabColors();
}

void TProjectFilesHost::SetBoardSizeSetFrameMode(PSheet sheet) {
    // Without a sheet the frames keep the state of the previous one.
    if (!sheet) return;
    const bool line = sheet->Options.LineMode;
    // Edge processing counts only on a 1D sheet; the option may be set on a 2D sheet without
    // effect here.
    const bool edge = line && sheet->Options.EdgeProcessing;
    TBoardSizeSetModel* frames[] = {&FBook.PartsBoardSizeSetFrame, &FBook.SourceBoardSizeSetFrame,
                                    &FBook.StockBoardSizeSetFrame, &FBook.UsedSourceBoardSizeSetFrame,
                                    &FBook.SpaceSetFrame,          &FBook.CanNotArrangementSetFrame};
    for (TBoardSizeSetModel* f : frames)
        f->SwapXYState = sheet->Options.SwapXY;
    // The space frame has a single description whatever the sheet's own count is, so it is left
    // out of the loop below.
    FBook.SpaceSetFrame.SetDescriptionCount(1);
    for (TBoardSizeSetModel* f :
         {&FBook.CanNotArrangementSetFrame, &FBook.PartsBoardSizeSetFrame, &FBook.SourceBoardSizeSetFrame,
          &FBook.StockBoardSizeSetFrame, &FBook.UsedSourceBoardSizeSetFrame})
        f->SetDescriptionCount(sheet->DescriptionCount);
    if (line) {
        FBook.PartsBoardSizeSetFrame.SetMode(edge ? modeOneSidedProcessing : modeLine);
        // Source and stock frames share the same modes; the frame for used source boards has modes
        // of its own.
        FBook.SourceBoardSizeSetFrame.SetMode(edge ? modeOneSidedProcessingSource : modeLineSource);
        FBook.StockBoardSizeSetFrame.SetMode(edge ? modeOneSidedProcessingSource : modeLineSource);
        FBook.UsedSourceBoardSizeSetFrame.SetMode(edge ? modeUsedOneSidedProcessingSource
                                                       : modeUsedLineSource);
        FBook.SpaceSetFrame.SetMode(edge ? modeOneSidedProcessing : modeLine);
        FBook.CanNotArrangementSetFrame.SetMode(edge ? modeOneSidedProcessing : modeLine);
    } else {
        const int rotate = sheet->RotateRadioGroupIndex;
        // Choices 0 and 1 share a mode and 2 selects the other. Any other index leaves the parts
        // frame in the mode it had.
        if (rotate == 0 || rotate == 1)
            FBook.PartsBoardSizeSetFrame.SetMode(modeNoCheck);
        else if (rotate == 2)
            FBook.PartsBoardSizeSetFrame.SetMode(modeCheck);
        FBook.SourceBoardSizeSetFrame.SetMode(modeSource);
        FBook.StockBoardSizeSetFrame.SetMode(modeSource);
        FBook.UsedSourceBoardSizeSetFrame.SetMode(modeUsedSource);
        FBook.SpaceSetFrame.SetMode(modeNoCheck);
        // Copied from the parts frame, so this has to come after its mode is set above.
        FBook.CanNotArrangementSetFrame.SetMode(FBook.PartsBoardSizeSetFrame.Mode());
    }
    // The switch between the two 1D results serves a 1D sheet that holds both.
    const bool both = line && sheet->ProcessNumberPriorityRP && sheet->RemnantsLengthPriorityRP;
    FBook.Results.SetPlacementPriority1DSwitch(sheet->Options.PlacementPriority1D == lrRemnants, both, both);
}

void TProjectFilesHost::ApplyResultFonts(TRectPacking& result) {
    FWindow->ApplyResultFonts(result);
}

void TProjectFilesHost::ShowMessage(const std::string& text, TMessageIcon icon) {
    FWindow->ShowMessage(text, icon);
}

void TProjectFilesHost::ShowMessageWithDetails(const std::string& text, const std::string& details,
                                               TMessageIcon icon) {
    FWindow->ShowMessageWithDetails(text, details, icon);
}

// A window without a progress view gets the host's own FNoView, so callers can use the reference
// without a check.
ILayoutProgressView& TProjectFilesHost::ProgressView() {
    ILayoutProgressView* view = FWindow->ProgressView();
    return view ? *view : static_cast<ILayoutProgressView&>(FNoView);
}

void TProjectFilesHost::ApplyOptionDialog() {
    FWindow->ApplyOptionDialog();
}

void TProjectFilesHost::SetExecutionTime(std::uint32_t milliseconds) {
    FWindow->SetExecutionTime(milliseconds);
}

void TProjectFilesHost::LoadPartsColorList(std::string_view colorListFile) {
    FWindow->LoadPartsColorList(colorListFile);
}

void TProjectFilesHost::SetDefaultPartsColorList() {
    FWindow->SetDefaultPartsColorList();
}

void TProjectFilesHost::SetPartsStyle(PSheet sheet) {
    FWindow->SetPartsStyle(sheet);
}

bool ReadDocumentIntoBook(TProjectFilesHost& host, const QString& name, TDocumentKind kind) {
    TSheetBook& book = host.Book();
    TSheetBookContainerHost container(host);
    bool opened = true;
    try {
        if (kind == TDocumentKind::Project) {
            // LoadFromZipFile reports its failures itself and returns false, keeping the sheets it
            // could read. The catch blocks below serve the two single-sheet readers and whatever
            // still escapes from the container.
            opened = LoadFromZipFile(container, FsPath(name));
        } else {
            // The sheet is active and has its tab before the document is read. Its caption is
            // provisional and is set again after the read, which can change the sheet's name.
            PSheet sheet = book.CreateSheet();
            book.ActiveSheet = sheet;
            book.AppendTab(TSheetTab{GetSheetName(sheet), sheet->Color, sheet});
            if (kind == TDocumentKind::SheetDocument)
                LoadFromXML(host, FsPath(name), sheet);
            else
                LoadFromTvmp(host, FsPath(name), sheet);
            // The tab was appended last, so its index is the tab count minus one.
            book.SetTabCaption(static_cast<int>(book.Tabs().size()) - 1, GetSheetName(sheet));
        }
    } catch (const ESheetDocumentError& e) {
        opened = false;
        // This empties the entire book, including sheets that were open before the call.
        book.FreeAllSheets();
        container.ReportOpenFailure(RecalculationNeededText() + "\r\n" + e.Text(), e.Details());
    } catch (const std::exception& e) {
        opened = false;
        book.FreeAllSheets();
        container.ReportOpenFailure(RecalculationNeededText() + "\r\n" + e.what());
    }
    // After a failure above the book is empty, so a default sheet is added before the active sheet
    // is used below.
    if (book.Tabs().empty()) container.AppendDefaultSheet();
    container.RenumberTabIndexes();
    // Comes after the default sheet is in place, so that ActiveSheet is a sheet of the current
    // book and not one that was just freed.
    if (!opened) book.RectPackingFreeSub(book.ActiveSheet);
    return opened;
}

} // namespace tvm
