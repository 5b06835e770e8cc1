// A sheet book over a fresh settings folder with a fake shell, for the sheet tests.
#pragma once

#include "platform/SettingsStore.h"
#include "sheets/SheetBook.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tvm::testing {

class TFakeShell : public IShellServices {
public:
    void AddExitCode(int code) override {
        // Only positive codes are kept, each once and in the order of first arrival. LastCode
        // takes every value, zero and negative ones too.
        if (code > 0 && std::find(Codes.begin(), Codes.end(), code) == Codes.end()) Codes.push_back(code);
        LastCode = code;
    }
    bool RunSwitch() const override { return Run; }
    double ProgramVersion() const override { return 1.0; }
    // Hands out a copy of the current values, so a test's change to Options is seen only by calls
    // made after it.
    TSheetOptionValues OptionValues() const override { return Options; }
    std::string ApplicationTitle() const override { return "Tavelmorin"; }
    TColor ButtonFaceColor() const override { return 0xF0F0F0; }

    std::vector<int> Codes;
    int LastCode = 0;
    bool Run = false;
    TSheetOptionValues Options;
};

// Result views that count what the sheets ask of them; no run is active.
class TCountingResults : public IResultServices {
public:
    bool RunActive() const override { return false; }
    void ZKPDone() override {}
    void UpdatePrintActions() override {}
    void SetPlacementPriority1DSwitch(bool, bool, bool) override {}
    std::size_t GetProcessMemory() override { return 0; }
    TPoint CandidateListOrigin() const override { return {}; }
    // The one method here that passes on to real code, so exports get a true encoding for the
    // index.
    TTextEncoding GetExportEncoding(int index) const override { return ExportEncodingFromIndex(index); }
    void ResetResultViews() override { ++Resets; }
    void FillUsedSourceGrid() override { ++UsedSourceFills; }
    void RepaintLayoutView() override { ++Repaints; }
    int Resets = 0;
    int UsedSourceFills = 0;
    int Repaints = 0;
};

class SheetBookTest : public ::testing::Test {
protected:
    SheetBookTest()
        : Ini(std::make_unique<TSettingsIniFile>(Dir.path())),
          Book(std::make_unique<TSheetBook>(*Ini, Shell, Results)) {}

    // A new sheet in a new tab, made active, its frames set to its column sets.
    PSheet AddSheet() {
        // The sheet goes into the last tab, and TabIndex is set after the append, when the size
        // counts it: the first sheet gets 1 - 1 = 0. A test that needs the frames to match the
        // sheet calls Activate afterwards.
        PSheet s = Book->CreateSheet();
        Book->AppendTab({GetSheetName(s), s->Color, s});
        s->TabIndex = static_cast<int>(Book->Tabs().size()) - 1;
        return s;
    }

    // Column counts and modes are given to the frames first and SaveColNum is called last, so that
    // the columns it works from are the final ones. A test that changes LineMode, EdgeProcessing
    // or the rotation choice later has to call this again.
    void Activate(PSheet s) {
        Book->ActiveSheet = s;
        const bool line = s->Options.LineMode;
        for (TBoardSizeSetModel* f : {&Book->PartsBoardSizeSetFrame, &Book->SourceBoardSizeSetFrame,
                                      &Book->StockBoardSizeSetFrame, &Book->UsedSourceBoardSizeSetFrame})
            f->SetDescriptionCount(s->DescriptionCount);
        // Edge processing counts only for 1D sheets; on a 2D sheet the flag is ignored and the
        // stock mode stays modeSource.
        const bool edge = line && s->Options.EdgeProcessing;
        // On a 2D sheet only rotation choice 2, which decides per part, selects modeCheck; any
        // other choice gives modeNoCheck.
        Book->PartsBoardSizeSetFrame.SetMode(line
                                                 ? (edge ? modeOneSidedProcessing : modeLine)
                                                 : (s->RotateRadioGroupIndex == 2 ? modeCheck : modeNoCheck));
        const TMode stock = line ? (edge ? modeOneSidedProcessingSource : modeLineSource) : modeSource;
        Book->SourceBoardSizeSetFrame.SetMode(stock);
        Book->StockBoardSizeSetFrame.SetMode(stock);
        Book->SaveColNum(s);
    }

    // The book is already built when a test can call this, so the value reaches only what is read
    // from the settings later.
    void SetIni(const char* section, const char* ident, const QString& value) {
        Ini->WriteString(QString::fromUtf8(section), QString::fromUtf8(ident), value);
    }
    void SetIniInt(const char* section, const char* ident, int value) {
        Ini->WriteInteger(QString::fromUtf8(section), QString::fromUtf8(ident), value);
    }

    // The order of these members matters. The settings file needs the folder's path, and the book
    // is given the settings, the shell and the results, so all of them must exist before it.
    // Destruction runs backwards: the book goes first and the temporary folder is removed last.
    QTemporaryDir Dir;
    std::unique_ptr<TSettingsIniFile> Ini;
    TFakeShell Shell;
    TCountingResults Results;
    std::unique_ptr<TSheetBook> Book;
};

} // namespace tvm::testing
