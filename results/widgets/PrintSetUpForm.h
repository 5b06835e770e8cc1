#pragma once
// The page setup dialog. It edits a copy of the page setup and commits it on OK; Cancel, Esc
// and the close box leave the settings in force and the stored ones as they were.

#include "platform/widgets/DialogHelp.h"
#include "results/PrintJob.h"
#include "results/PrintSetUp.h"
#include "results/PrintSetUpModel.h"

#include <QDialog>
#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace tvm {

class TPrintSetUpForm : public QDialog, public IDialogHelp {
    Q_OBJECT
public:
    // Over a page setup of its own.
    TPrintSetUpForm(QWidget* parent, IPrintSetUpHost& host);
    // The first form without a host reads nothing until it gets one.
    explicit TPrintSetUpForm(QWidget* parent);
    // Over the program's page setup, which already holds its host and settings.
    TPrintSetUpForm(QWidget* parent, TPrintSetUp& setUp);

    QAbstractButton* DialogHelpButton() const override;

    void SetHost(IPrintSetUpHost& host);

    // The page setup in force, which the composition, the preview and the sheet documents read.
    TPrintSetUp& SetUp() { return FSetUp; }
    const TPrintSetUpModel& Settings() const { return FSetUp.Settings(); }
    TPrintSetUpModel& Settings() { return FSetUp.Settings(); }

    // Reads the settings in force anew (at creation with services and at every show).
    void ReadSettings();
    // The stored printer, at the end of the program (not under "Print").
    void StorePrinter() { FSetUp.StorePrinter(); }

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
    QPlainTextEdit* HintMemo = nullptr;            // the macros the header and footer take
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
    void SetBusy(bool busy);
    // Esc and the close box end as Cancel does.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Build();
    void BuildControls();
    void EnablePrinterControls(bool installed);
    void ShowModel();    // FEdit into the controls
    void TakeControls(); // the controls into FEdit
    void ShowLengths();
    void ShowColumnOrder();
    void FillSheetList();
    std::optional<TPrintMarginLimits> PrinterLimits(bool askForPrinter);

    std::unique_ptr<TPrintSetUp> FOwnSetUp;
    TPrintSetUp& FSetUp;
    TPrintSetUpModel FEdit;
    bool FBusy = false;
    int FShownUnit = 0;
};

} // namespace tvm
