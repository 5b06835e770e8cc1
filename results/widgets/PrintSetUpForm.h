#pragma once
// The page setup dialog. It edits a copy of the page setup and commits it on OK; Cancel, Esc
// and the close box leave the settings in force and the stored ones as they were.

#include "results/PrintJob.h"
#include "results/PrintSetUpModel.h"

#include <QDialog>
#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace tvm {

class IMessageService;
class TSettingsIniFile;
struct TSheet;

// One sheet of the list "印刷対象シート".
struct TPrintSheetChoice {
    QString Caption;
    TSheet* Sheet = nullptr;
    bool HasResult = false;
};

// What the dialog needs of the program.
struct TPrintSetUpServices {
    std::function<TSettingsIniFile*()> Store;
    std::function<IPrinter&()> ThePrinter = []() -> IPrinter& { return Printer(); };
    std::function<std::vector<TPrintSheetChoice>()> Sheets;
    TPrintOptionHost Options;         // the command line's page setup options
    std::function<bool()> Unattended; // "Run" or "Print": no message, no dialog
    // "Print": the page setup options wait for the printer options, which the print applies first.
    std::function<bool()> PrintSwitch;
    std::function<bool()> DebugMode;
    std::function<void()> Recompose; // the preview's pages anew, after OK
    std::function<void(const QString&)> Help;
    IMessageService* Messages = nullptr;
    QString MainFontName;
};

class TPrintSetUpForm : public QDialog {
    Q_OBJECT
public:
    TPrintSetUpForm(QWidget* Parent, TPrintSetUpServices Services);
    // The first form without services reads nothing until it gets them.
    explicit TPrintSetUpForm(QWidget* Parent) : TPrintSetUpForm(Parent, {}) {}

    void SetServices(TPrintSetUpServices Services);

    // The page setup in force, which the composition, the preview and the sheet documents read.
    const TPrintSetUpModel& Settings() const { return FSettings; }
    TPrintSetUpModel& Settings() { return FSettings; }

    // Reads the stored settings, the stored printer and its limits, and the command-line options
    // into the settings in force (at creation and at every show).
    void ReadSettings();
    // The stored printer, at the end of the program (not under "Print").
    void StorePrinter();

    // The edited copy while the dialog is shown.
    const TPrintSetUpModel& Edited() const { return FEdit; }

    // The progress panel shown while pages are composed or printed.
    QFrame* ProgressBarPanel = nullptr;
    QLabel* ProgressBarLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;

    QTabWidget* PageControl = nullptr;
    QComboBox* UnitComboBox = nullptr;
    std::array<QDoubleSpinBox*, kPrintLengthCount> LengthBoxes{};
    QSpinBox* ColumnNumberRzSpinEdit = nullptr;
    std::array<QLineEdit*, 6> HeaderFooterEdits{}; // HL, HC, HR, FL, FC, FR
    QPushButton* PrintFontButton = nullptr;
    QPushButton* PrinterSetupButton = nullptr;
    QComboBox* UnitCostFormatComboBox = nullptr;
    QComboBox* DiagonalDimensionFormatComboBox = nullptr;
    QSpinBox* FigureSpacingUpDown = nullptr;
    QCheckBox* FixedRatioCheckBox = nullptr;
    QCheckBox* SourceListPrintCheckBox = nullptr;
    QCheckBox* PartsListPrintCheckBox = nullptr;
    QCheckBox* MemoPrintCheckBox = nullptr;
    QCheckBox* UnitDivYieldCheckBox = nullptr;
    QCheckBox* BoardListSortCheckBox = nullptr;
    QCheckBox* WordwrapDescriptionCheckBox = nullptr;
    QCheckBox* PrintSizeRemnantesCheckBox = nullptr;
    QCheckBox* InsertAColumnBreakInThePartsListCheckBox = nullptr;
    QComboBox* ListPartsInFigure1DComboBox = nullptr;
    QComboBox* ListPartsInFigure2DComboBox = nullptr;
    QCheckBox* InsQtyFigureInPartsListCheckBox = nullptr;
    QListWidget* ColumnOrderCheckListBox = nullptr;
    QListWidget* PrintSheetCheckListBox = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QGroupBox* MarginGroup = nullptr;
    QGroupBox* ColumnGroup = nullptr;

    // The buttons' actions.
    void OKButtonClick();
    void CancelButtonClick();
    void PrinterSetupButtonClick();
    void SelectAllButtonClick();
    void SwitchingSelectionButtonClick();
    void UnitComboBoxChange();

    // Disables the buttons and pages while pages are composed or printed.
    void SetBusy(bool Busy);
    // Esc and the close box end as Cancel does.
    void done(int Result) override;

protected:
    void showEvent(QShowEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void BuildControls();
    void ShowModel();    // FEdit into the controls
    void TakeControls(); // the controls into FEdit
    void ShowLengths();
    void ShowColumnOrder();
    void FillSheetList();
    std::optional<TPrintMarginLimits> PrinterLimits(bool AskForPrinter);

    TPrintSetUpServices S;
    TPrintSetUpModel FSettings;
    TPrintSetUpModel FEdit;
    bool FBusy = false;
    int FShownUnit = 0;
};

// The one instance, made at start-up and kept until the program ends.
extern TPrintSetUpForm* PrintSetUpForm;

} // namespace tvm
