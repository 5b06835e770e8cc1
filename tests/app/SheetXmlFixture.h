// A sheet book with a recording host for the sheet document tests.
#pragma once

#include "app/LegacyReader.h"
#include "app/SheetXml.h"
#include "app/StoredResults.h"
#include "sheets/SheetFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tvm::testing {

// Implements the project host with fields that tests set or read: calls that would change the
// program are stored, counted or ignored, and the version texts are fixed. The book is held by
// reference and must outlive the host.
class TXmlHost : public ILegacyProjectHost {
public:
    explicit TXmlHost(TSheetBook& book) : FBook(book) {}
    TSheetBook& Book() override { return FBook; }
    int PartsColorListType() const override { return ColorListType; }
    void SetPartsColorListType(int index) override { ColorListType = index; }
    void SetDescriptionTitle(int number, const std::string& title) override {
        // Numbers start at 1. The list grows to fit but does not shrink: title 3 on an empty list
        // gives three entries with the first two blank.
        Titles.resize(std::max<std::size_t>(Titles.size(), number));
        Titles[number - 1] = title;
    }
    int FigureSortOrderIndex(bool) const override { return 1; }
    void WriteOptionSettings() override {
        ++OptionWrites;
        // Runs after the count is raised, so a callback can look at the state in the middle of a
        // read.
        if (OnWriteOptionSettings) OnWriteOptionSettings();
    }
    void RefreshTabColors() override {}
    void SetBoardSizeSetFrameMode(PSheet s) override {
        const bool line = s->Options.LineMode;
        for (TBoardSizeSetModel* f : {&FBook.PartsBoardSizeSetFrame, &FBook.SourceBoardSizeSetFrame,
                                      &FBook.StockBoardSizeSetFrame, &FBook.UsedSourceBoardSizeSetFrame})
            f->SetDescriptionCount(s->DescriptionCount);
        // End processing counts for 1D sheets alone; a 2D sheet with the option set still gets
        // modeCheck or modeNoCheck, chosen by whether the rotate index is 2.
        const bool edge = line && s->Options.EdgeProcessing;
        FBook.PartsBoardSizeSetFrame.SetMode(line
                                                 ? (edge ? modeOneSidedProcessing : modeLine)
                                                 : (s->RotateRadioGroupIndex == 2 ? modeCheck : modeNoCheck));
        const TMode stock = line ? (edge ? modeOneSidedProcessingSource : modeLineSource) : modeSource;
        FBook.SourceBoardSizeSetFrame.SetMode(stock);
        FBook.StockBoardSizeSetFrame.SetMode(stock);
    }
    void ApplyResultFonts(TRectPacking&) override {}
    void ShowMessage(const std::string& text, TMessageIcon icon) override {
        Messages.push_back({text, icon});
    }
    std::string ExeFileVersionText() const override { return "1.00"; }
    std::string WindowsVersionText() const override { return ""; }
    TLayoutProgress& Progress() override { return Counts; }
    ILayoutProgressView& ProgressView() override { return View; }

    void SetPartsAlignment2DIndex(int index) override { Alignment2D = index; }
    void ApplyOptionDialog() override { ++OptionApplies; }
    void SetExecutionTime(std::uint32_t milliseconds) override { ExecutionTime = milliseconds; }
    void LoadPartsColorList(std::string_view file) override { ColorList = std::string(file); }
    void SetDefaultPartsColorList() override { ColorList = "default"; }
    void SetPartsStyle(PSheet) override { ++PartsStyles; }
    ISheetDocumentBlocks* DocumentBlocks() override { return Blocks; }

    // Null means that no one owns the settings blocks; a test that wants them sets this before
    // saving or reading.
    ISheetDocumentBlocks* Blocks = nullptr;
    int Alignment2D = -1;
    int OptionApplies = 0;
    std::uint32_t ExecutionTime = 0;
    std::string ColorList;
    int PartsStyles = 0;
    int ColorListType = 2;
    std::vector<std::string> Titles;
    int OptionWrites = 0;
    std::function<void()> OnWriteOptionSettings;
    std::vector<std::pair<std::string, TMessageIcon>> Messages;
    TLayoutProgress Counts;
    TNoLayoutProgressView View;

private:
    TSheetBook& FBook;
};

class SheetXmlTest : public SheetBookTest {
protected:
    SheetXmlTest() : Host(*Book) {}

    // A new sheet in its own tab, active, frames set for it.
    PSheet NewActiveSheet() {
        // SaveColNum comes last, so the sheet takes the column maps of frames already set to its
        // mode; tests lay out their rows by these maps.
        PSheet s = AddSheet();
        Book->ActiveSheet = s;
        Host.SetBoardSizeSetFrameMode(s);
        Book->SaveColNum(s);
        return s;
    }
    // Reads a document into a new sheet, the way the container does.
    PSheet Read(const std::string& doc) {
        PSheet s = NewActiveSheet();
        const int tab = static_cast<int>(Book->Tabs().size()) - 1;
        // The new tab has a blank caption during the load, so its own name cannot count as taken
        // when the document brings the same one.
        Book->SetTabCaption(tab, std::string());
        LoadFromXML(Host, std::string_view(doc), s);
        Book->SetTabCaption(tab, GetSheetName(s));
        return s;
    }
    // A PSheet taken before this call must not be used afterwards, so tests copy what they compare
    // later.
    void FreeAll() { Book->FreeAllSheets(); }

    TXmlHost Host;
};

} // namespace tvm::testing
