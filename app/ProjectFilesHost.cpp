#include "app/ProjectFilesHost.h"

#include "app/SheetXml.h"
#include "platform/AtomicFile.h"
#include "platform/SettingsStore.h"
#include "sheets/SheetBook.h"

namespace tvm {

TProjectFilesHost::TProjectFilesHost(TSheetBook& Book, TOptionsModel& Options, TSettingsIniFile& RI,
                                     std::unique_ptr<TProjectFilesWindow> Window, std::string ExeFileVersion,
                                     std::string WindowsVersion)
    : FBook(Book), FOptions(Options), FRI(RI),
      FWindow(Window ? std::move(Window) : std::make_unique<TProjectFilesWindow>()),
      FExeFileVersion(std::move(ExeFileVersion)), FWindowsVersion(std::move(WindowsVersion)) {}

void TProjectFilesHost::SetDescriptionTitle(int Number, const std::string& Title) {
    if (Number >= 1 && Number <= 3)
        FOptions.DescriptionTitleLabeledEdit[Number - 1] = QString::fromStdString(Title);
}

int TProjectFilesHost::FigureSortOrderIndex(bool LineMode) const {
    return LineMode ? FOptions.FigureSortOrder1DComboBox : FOptions.FigureSortOrder2DComboBox;
}

void TProjectFilesHost::WriteOptionSettings() {
    FOptions.WriteReg(FRI);
}

void TProjectFilesHost::RefreshTabColors() {
    FBook.TakeSheetColors();
    FWindow->RefreshTabColors();
}

void TProjectFilesHost::SetBoardSizeSetFrameMode(PSheet Sheet) {
    if (!Sheet) return;
    const bool line = Sheet->Options.LineMode;
    const bool edge = line && Sheet->Options.EdgeProcessing;
    TBoardSizeSetModel* frames[] = {&FBook.PartsBoardSizeSetFrame, &FBook.SourceBoardSizeSetFrame,
                                    &FBook.StockBoardSizeSetFrame, &FBook.UsedSourceBoardSizeSetFrame,
                                    &FBook.SpaceSetFrame,          &FBook.CanNotArrangementSetFrame};
    for (TBoardSizeSetModel* f : frames)
        f->SwapXYState = Sheet->Options.SwapXY;
    FBook.SpaceSetFrame.SetDescriptionCount(1);
    for (TBoardSizeSetModel* f :
         {&FBook.CanNotArrangementSetFrame, &FBook.PartsBoardSizeSetFrame, &FBook.SourceBoardSizeSetFrame,
          &FBook.StockBoardSizeSetFrame, &FBook.UsedSourceBoardSizeSetFrame})
        f->SetDescriptionCount(Sheet->DescriptionCount);
    if (line) {
        FBook.PartsBoardSizeSetFrame.SetMode(edge ? modeOneSidedProcessing : modeLine);
        FBook.SourceBoardSizeSetFrame.SetMode(edge ? modeOneSidedProcessingSource : modeLineSource);
        FBook.StockBoardSizeSetFrame.SetMode(edge ? modeOneSidedProcessingSource : modeLineSource);
        FBook.UsedSourceBoardSizeSetFrame.SetMode(edge ? modeUsedOneSidedProcessingSource
                                                       : modeUsedLineSource);
        FBook.SpaceSetFrame.SetMode(edge ? modeOneSidedProcessing : modeLine);
        FBook.CanNotArrangementSetFrame.SetMode(edge ? modeOneSidedProcessing : modeLine);
    } else {
        const int rotate = Sheet->RotateRadioGroupIndex;
        if (rotate == 0 || rotate == 1)
            FBook.PartsBoardSizeSetFrame.SetMode(modeNoCheck);
        else if (rotate == 2)
            FBook.PartsBoardSizeSetFrame.SetMode(modeCheck);
        FBook.SourceBoardSizeSetFrame.SetMode(modeSource);
        FBook.StockBoardSizeSetFrame.SetMode(modeSource);
        FBook.UsedSourceBoardSizeSetFrame.SetMode(modeUsedSource);
        FBook.SpaceSetFrame.SetMode(modeNoCheck);
        FBook.CanNotArrangementSetFrame.SetMode(FBook.PartsBoardSizeSetFrame.Mode());
    }
    // The switch between the two 1D results serves a 1D sheet that holds both.
    const bool both = line && Sheet->ProcessNumberPriorityRP && Sheet->RemnantsLengthPriorityRP;
    FBook.Results.SetPlacementPriority1DSwitch(Sheet->Options.PlacementPriority1D == lrRemnants, both, both);
}

void TProjectFilesHost::ApplyResultFonts(TRectPacking& Result) {
    FWindow->ApplyResultFonts(Result);
}

void TProjectFilesHost::ShowMessage(const std::string& Text, TMessageIcon Icon) {
    FWindow->ShowMessage(Text, Icon);
}

void TProjectFilesHost::ShowMessageWithDetails(const std::string& Text, const std::string& Details,
                                               TMessageIcon Icon) {
    FWindow->ShowMessageWithDetails(Text, Details, Icon);
}

ILayoutProgressView& TProjectFilesHost::ProgressView() {
    ILayoutProgressView* view = FWindow->ProgressView();
    return view ? *view : static_cast<ILayoutProgressView&>(FNoView);
}

void TProjectFilesHost::ApplyOptionDialog() {
    FWindow->ApplyOptionDialog();
}

void TProjectFilesHost::SetExecutionTime(std::uint32_t Milliseconds) {
    FWindow->SetExecutionTime(Milliseconds);
}

void TProjectFilesHost::LoadPartsColorList(std::string_view ColorListFile) {
    FWindow->LoadPartsColorList(ColorListFile);
}

void TProjectFilesHost::SetDefaultPartsColorList() {
    FWindow->SetDefaultPartsColorList();
}

void TProjectFilesHost::SetPartsStyle(PSheet Sheet) {
    FWindow->SetPartsStyle(Sheet);
}

bool ReadDocumentIntoBook(TProjectFilesHost& Host, const QString& Name, TDocumentKind Kind) {
    TSheetBook& book = Host.Book();
    TSheetBookContainerHost container(Host);
    bool opened = true;
    try {
        if (Kind == TDocumentKind::Project) {
            opened = LoadFromZipFile(container, FsPath(Name));
        } else {
            PSheet sheet = book.CreateSheet();
            book.ActiveSheet = sheet;
            book.AppendTab(TSheetTab{GetSheetName(sheet), sheet->Color, sheet});
            if (Kind == TDocumentKind::SheetDocument)
                LoadFromXML(Host, FsPath(Name), sheet);
            else
                LoadFromTvmp(Host, FsPath(Name), sheet);
            book.SetTabCaption(static_cast<int>(book.Tabs().size()) - 1, GetSheetName(sheet));
        }
    } catch (const ESheetDocumentError& e) {
        opened = false;
        book.FreeAllSheets();
        container.ReportOpenFailure(RecalculationNeededText() + "\r\n" + e.Text(), e.Details());
    } catch (const std::exception& e) {
        opened = false;
        book.FreeAllSheets();
        container.ReportOpenFailure(RecalculationNeededText() + "\r\n" + e.what());
    }
    if (book.Tabs().empty()) container.AppendDefaultSheet();
    container.RenumberTabIndexes();
    if (!opened) book.RectPackingFreeSub(book.ActiveSheet);
    return opened;
}

} // namespace tvm
