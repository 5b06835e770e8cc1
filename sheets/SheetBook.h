// The sheets of a project as the main window holds them: the tabs with their sheet records,
// the six list frames that show the active sheet, the document's edited state, and the
// operations on sheets that need no widget.
#pragma once

#include "engine/NumberFormat.h"
#include "engine/Records.h"
#include "sheets/ListFrame.h"
#include "sheets/Sheet.h"
#include "sheets/ShellServices.h"

#include <QObject>
#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tvm {

class TSettingsIniFile;

// A setting of a sheet that cannot be solved with; carries the exit code of the setting.
class TSheetInputError : public std::runtime_error {
public:
    TSheetInputError(int code, const std::string& message) : std::runtime_error(message), Code(code) {}
    int Code;
};

struct TSheetTab {
    std::string Caption;
    TColor Color = 0;
    PSheet Sheet = nullptr;
};

// Tells its observers through CaptionChanged and TabsChanged; it tells no one while it is destroyed.
class TSheetBook : public QObject, public IListFrameHost {
    Q_OBJECT
public:
    TSheetBook(TSettingsIniFile& ri, IShellServices& shell, IResultServices& results);
    ~TSheetBook() override;
    TSheetBook(const TSheetBook&) = delete;
    TSheetBook& operator=(const TSheetBook&) = delete;

    // ---- State of the main window kept here ----
    TSettingsIniFile& RI;
    IShellServices& Shell;
    IResultServices& Results;
    TBoardSizeSetModel PartsBoardSizeSetFrame;
    TBoardSizeSetModel SourceBoardSizeSetFrame; // stock
    TBoardSizeSetModel StockBoardSizeSetFrame;  // stock used first
    TBoardSizeSetModel UsedSourceBoardSizeSetFrame;
    TBoardSizeSetModel SpaceSetFrame;
    TBoardSizeSetModel CanNotArrangementSetFrame;
    std::vector<std::string> SheetMemo;
    bool SheetMemoModified = false;
    PSheet ActiveSheet = nullptr;
    std::int32_t UniqueTabCaptionNumber = 1;
    std::string FileName;
    std::string Caption; // the window caption
    double TotalSumPartsQty = 0.0;
    std::atomic<std::size_t> UsedMemory{0};
    std::atomic<double> CPU_UsageRate{0.0};

    // ---- Sheet life cycle ----
    // A new record with the stored defaults; the caller owns it.
    PSheet CreateSheet();
    std::int32_t GetDefaultKerfSize(TLengthFormat format, int precision, std::string& s);
    std::int32_t GetDefaultTrim(TLengthFormat format, int precision, const std::string& positionStr,
                                bool lineMode, std::string& s);
    std::int32_t GetDefaultMaxCutLength(TLengthFormat format, int precision, std::string& s);
    // Frees the sheet's results, each once.
    void RectPackingFreeSub(PSheet sheet);
    void RectPackingFree();
    // Releases a record whose results were freed.
    void DisposeSheet(PSheet sheet);
    // The tab stays, without a record, until RemoveFreedTabs.
    void FreeSheet(int tabIndex);
    void FreeAllSheets();

    bool Edited() const { return FEdited; }

    // True also frees the active sheet's results.
    void SetEdited(bool value);
    void SetEditedNoRectPackingFree(bool inEdited);

    // ---- Tabs ----
    // Tabs change only through these, and each change emits TabsChanged (once
    // for all the changes made while a TTabsBatch is open), so that the tab
    // bar follows the book.
    const std::vector<TSheetTab>& Tabs() const { return FTabs; }
    void InsertTab(int index, TSheetTab tab); // index < 0 or past the end: at the end
    void AppendTab(TSheetTab tab) { InsertTab(-1, std::move(tab)); }
    void RemoveTab(int index);
    // Drops the tabs whose sheet record was freed.
    void RemoveFreedTabs();
    void MoveTab(int from, int to);
    void SetTabCaption(int index, std::string caption);
    void SetTabColor(int index, TColor color);
    // Gives every tab the colour of its sheet record.
    void TakeSheetColors();
    void ClearTabs();
    // Holds the notification of tab changes back until the outermost batch ends.
    class TTabsBatch {
    public:
        explicit TTabsBatch(TSheetBook& book);
        ~TTabsBatch();
        TTabsBatch(const TTabsBatch&) = delete;
        TTabsBatch& operator=(const TTabsBatch&) = delete;

    private:
        TSheetBook& FBook;
    };

    bool ExistTabCaption(const std::string& s) const;
    std::string GetUniqueTabCaption(const std::string& s);

    // ---- Grids and record ----
    void SaveColNum(PSheet sheet);
    void LoadColNum(PSheet sheet);
    // Every frame forgets its column set, so that the next column set is laid out from the stored
    // order for the comment count then in force (a sheet change; nothing is derived or stored).
    void ReleaseFrameModes();
    void SaveGridData(PSheet sheet);
    void LoadGridData(PSheet sheet);
    static void GetGridIndexList(std::vector<std::int32_t>& list, const TGridModel& grid);

    // ---- Length texts in a sheet's format and precision ----
    std::string ValueToStr(const TRectPackingOptions& sheetOptions, std::int64_t value,
                           const std::string& format) const;
    double ValueToDouble(const TRectPackingOptions& sheetOptions, std::int64_t value) const;
    bool TryStrToValue(const TRectPackingOptions& sheetOptions, const std::string& str,
                       std::int32_t& value) const;
    std::int32_t StrToValueDef(const TRectPackingOptions& sheetOptions, const std::string& s,
                               std::int32_t def, const TFormatSettings& formatSettings,
                               bool negativeOK) const;
    std::int32_t StrToValueDef(const TRectPackingOptions& sheetOptions, const std::string& s,
                               std::int32_t def) const;

    // ---- Conversion into solver input ----
    // Converts the sheet, or with nil every sheet of the tabs without a result. Rows out of
    // range are left out and recorded as exit codes 112, 122, 132. A kerf, trim or longest-cut
    // text that is set but unusable throws TSheetInputError (its code is recorded under "Run").
    void GetSheetData(PSheet aSheet);
    // The precision that the sheet's length texts need.
    std::int32_t GetRequiredPrecision(const TSheet* sheet) const;

    // ---- Grid rows and the shown result ----
    TBoard GetPartsRowBoard(int aRow) const;
    TBoard GetStockRowBoard(int aRow, const TBoardSizeSetModel& frame) const;
    std::int32_t FindPartsIndex(const TBoard& board) const;
    std::int32_t FindStockIndex(const TBoard& board, const TBoardSizeSetModel& frame) const;
    std::int32_t GetPartsIndexOfRow(int aRow) const;
    std::int32_t GetStockIndexOfRow(int aRow, const TBoardSizeSetModel& frame) const;
    // A comment cell was changed: carries it into the shown result, or discards the result when
    // the row cannot be matched.
    void DescriptionChange(int aCol, int aRow, TBoardSizeSetModel* frame,
                           const std::string& previousValue) override;

    // ---- IListFrameHost ----
    const TRectPackingOptions* ActiveSheetOptions() const override;
    TSettingsIniFile* ColumnOrderStore() override { return &RI; }
    const TSheet* ActiveSheetRecord() const override { return ActiveSheet; }
    void ListEdited(bool discardResults) override;
    void ListColumnMoved(TBoardSizeSetModel& frame, int fromCol, int toCol) override;

signals:
    // After every change of the edited state, with Caption up to date.
    void CaptionChanged();
    // After a change of the tabs (see InsertTab ...).
    void TabsChanged();

private:
    std::vector<TSheetTab> FTabs;
    void TabsChange();
    int FTabsBatches = 0;
    bool FTabsPending = false;
    void GetSheetDataSub(PSheet sheet);
    TPartsAlignment GetPartsAlignment(bool lineMode) const;
    void CheckSettingTexts(const TSheet& sheet);
    TBoardDynArray ReadGridBoards(const TSheet& sheet, const std::vector<std::string>& lines,
                                  const TDataItemColNum& map, bool isParts, bool firstUsage,
                                  std::uint32_t defaultCount, int exitCode, TPartsAlignment alignment);
    void SetGridRowIndices(const TBoardDynArray& boards, bool stocks);

    bool FEdited = false;
};

} // namespace tvm
