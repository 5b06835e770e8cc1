// The sheet settings dialog without its widgets: the values of its controls, the transfers
// between a sheet and those values, the rules between the controls, the check on OK, the
// stored defaults and the command that applies one setting to every sheet.
#pragma once

#include "engine/NumberFormat.h"
#include "engine/Records.h"
#include "sheets/Sheet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tvm {

class TSheetBook;

// What the dialog needs of the window around it.
class ISheetPropertyHost {
public:
    virtual ~ISheetPropertyHost() = default;
    virtual void ShowError(const std::string& text) = 0;
    virtual void ShowInformation(const std::string& caption, const std::string& text) = 0;
    // OK/Cancel question; true for OK.
    virtual bool AskOkCancel(const std::string& text) = 0;
    // Yes/No question; true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    // The layout view is repainted; hide1DPane also hides the 1D result text and its splitter.
    virtual void RepaintLayoutView(bool hide1DPane) = 0;
    // The tab bar shows the sheets' colours and captions anew.
    virtual void RefreshTabs() = 0;
    // The grid frames take the sheet's kind, rotation, end processing and comment count.
    virtual void SetBoardSizeSetFrameMode(PSheet sheet) = 0;
    // The exit-code list gets the code without changing the process exit code.
    virtual void ListExitCode(int code) = 0;
    // The switch "Run" is in force: bad names are replaced instead of refused.
    virtual bool RunSwitch() const { return false; }
    // Opens a help page (a path below the help base address).
    virtual void OpenHelp(const std::string& page) { (void)page; }
};

// The controls of the dialog. Lengths are texts as typed.
struct TSheetPropertyValues {
    // Page for both kinds of job
    int ProblemIndex = 1; // 0 = 1D, 1 = 2D
    bool ProblemEnabled = true;
    int LengthFormatIndex = 0;
    bool LengthFormatEnabled = true;
    std::vector<std::string> PrecisionItems;
    int PrecisionIndex = -1;
    std::string KerfSize;
    int ConvergenceJudgmentTime = 5; // 0..99999
    bool MinimizeCost = false;       // the objective switch: on = cost
    bool SameSizePartsMerge = true;
    int SmallSourcePriorityPoint = 0; // 0..99
    int DescriptionCount = 1;         // 1..3
    std::string Material;
    std::string Thickness;
    bool SheetColorChecked = false;
    TColor SheetColor = 0;
    // 1D page
    bool EdgeProcessing = false;
    std::string ProcessedPartLength;
    std::string LengthsChangeAfterProcessing;
    std::string ProcessingCost;
    std::string Trim1DLeft;
    std::string Trim1DRight;
    // 2D page
    int RotateIndex = 2; // 0 all may rotate, 1 none, 2 per part
    int PlacementRemnantsIndex = 0;
    bool SearchPrecision2D = true; // on = 30000 tries
    std::string MaxCutLength;
    bool MultiCandi = false;
    bool StradPointReducSearch = false;
    int PPYield = 0; // 0..99
    std::string Trim2DTop;
    std::string Trim2DLeft;
    std::string Trim2DBottom;
    std::string Trim2DRight;
};

// Enabled states that follow from the values.
struct TSheetPropertyStates {
    bool Page2D = true; // rotation, remnants, longest cut, search mode, 2D trims
    bool Trims1D = false;
    bool MultiCandi = true;
    bool PPYield = false; // the edit, its up-down and the straddle search follow it
    bool EdgeProcessing = false;
    bool EndProcessingRows = false;
    bool SmallSourcePriority = true;
    bool SheetColorBox = false;
};

// The controls to which the apply-to-all popup is attached.
enum class TSheetSetting {
    ConvergenceJudgment,
    KerfSize,
    Objective,
    SameSizePartsMerge,
    SmallSourcePriority,
    Trims1D,
    Trims2D,
    EdgeProcessing,
    ProcessedPartLength,
    LengthsChangeAfterProcessing,
    ProcessingCost,
    MaxCutLength,
    PlacementRemnants,
    MultiCandi,
    PPYield,
    StradPointReducSearch,
    SearchPrecision2D,
};

// The setting of a control name ("KerfSizeLabeledEdit" ...); false for other names.
bool SheetSettingOfControl(const std::string& controlName, TSheetSetting& setting);

inline constexpr int kMaxSheetNameLength = 256;
inline constexpr int kMaxCutLengthLimit = 65000;
inline constexpr int kMaxLineLength = 130000;

// A character that a sheet name may not hold (those a file name may not hold).
bool IsForbiddenSheetNameChar(char32_t c);
// True when the UTF-8 text holds such a character.
bool HasForbiddenSheetNameChar(const std::string& s);
// Material + "_" + Thickness, or the one that is not empty.
std::string JoinSheetName(const std::string& material, const std::string& thickness);
// A list text counts as blank when every character is a comma, TAB, space or U+3000.
bool IsBlankListText(const std::vector<std::string>& lines);
// The precision of a precision-list index in a format.
std::int32_t IndexToPrecision(int index, TLengthFormat format);
// The precision-list items of a format with the given decimal separator.
std::vector<std::string> PrecisionItems(TLengthFormat format, const TFormatSettings& settings);
// The accelerator marks and a trailing colon removed from a control label.
std::string CleanControlLabel(const std::string& label);
// The dialog's captions: the sheet's own ("%s のプロパティ"), a new sheet's, and the plain title.
std::string SheetPropertyCaption(const std::string& sheetName);
std::string AddSheetCaption();
std::string SheetPropertyTitle();
// Captions of the dialog that the printed pages repeat.
std::string LengthFormatLabel();
std::string PrecisionLabel();
std::string ProcessingCostLabel();
std::vector<std::string> LengthFormatItems();

class TSheetPropertyModel {
public:
    TSheetPropertyModel(TSheetBook& book, ISheetPropertyHost& host);

    TSheetPropertyValues V;
    // The dialog's caption: "%s のプロパティ" or "シートの追加".
    std::string Caption;

    std::int32_t Precision() const { return FPrecision; }
    TLengthFormat LengthFormat() const { return FLengthFormat; }

    void PreSheetChange(const TSheet* sheet);
    void SetOptionsSheetToForm(const TSheet* sheet);
    // Controls to sheet; true when anything the solver reads changed.
    bool SetOptionsFromToSheet(PSheet sheet);
    // Applies the confirmed dialog to the sheet and its tab (the sheet must be the active one).
    void SheetChangeOK(PSheet sheet, int tabIndex);
    void DescriptionCountChange(PSheet sheet);
    // bySender: the user chose the format (the length texts take the stored defaults).
    void LengthFormatChange(bool bySender);
    void PrecisionChange();
    TSheetPropertyStates States() const;

    // Whether a typed text is usable (its edit is shown in the normal colour).
    bool KerfUsable() const;
    bool LengthUsable(const std::string& text) const;
    bool CostUsable() const;
    // "Max: " hints and the maximum-length label.
    std::string KerfHint() const;
    std::string MaxCutLengthHint() const;
    std::string MaxLengthLabel() const;

    // The check on OK: true when the dialog closes with OK (the defaults are then written).
    bool OKButtonClick(bool runSwitch);
    void WriteReg();
    // Copies one setting into every sheet; label is the control's caption for the message.
    void ApplyToAllSheets(TSheetSetting setting, const std::string& label);

    // Rotation and end-processing changes of the active sheet; the lists follow the new columns.
    bool ApplyRotateSetting(PSheet sheet);
    // Switching end processing off asks first unless the caller asked already.
    bool ApplyEdgeProcessingChange(PSheet sheet, bool asked = false);

private:
    bool UpdateTrims(PSheet sheet);
    std::int32_t ParseLength(const std::string& text, std::int32_t def, bool negativeOK) const;
    std::string FormatLength(std::int64_t value, const char* pattern) const;
    bool SheetIsActive() const;
    static std::string EdgeProcessingOffQuestion();

    TSheetBook& Book;
    ISheetPropertyHost& Host;
    std::int32_t FPrecision = 1;
    TLengthFormat FLengthFormat = ftDecimals;
};

} // namespace tvm
