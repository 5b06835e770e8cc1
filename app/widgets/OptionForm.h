#pragma once
// The options dialog over the program's options (TOptionsService). Shown, its
// controls edit a copy of the settings; OK takes the controls into the
// settings, stores them and applies them to the main window and every sheet.

#include "app/OptionsApply.h"
#include "app/OptionsModel.h"
#include "platform/widgets/DialogHelp.h"

#include <QDialog>
#include <QPushButton>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace tvm {

class TMainForm;
class TOptionsService;
class TSettingsIniFile;

// The visual styles the program offers, "Windows" (the platform's own) among them.
QStringList AvailableStyleNames();

// A button showing a colour; a click chooses another.
class TColorBox : public QPushButton {
    Q_OBJECT
public:
    explicit TColorBox(QWidget* parent);
    TColor Value() const { return FValue; }
    void SetValue(TColor value);
signals:
    void Changed();

private:
    TColor FValue = 0;
};

class TOptionForm : public QDialog, public IDialogHelp {
    Q_OBJECT
    // The options when no main window holds them; declared first, since
    // Options may refer to them.
    std::unique_ptr<TOptionsModel> FOwnOptions;

public:
    // Edits the options of its main window (the parent); without one, options
    // of its own.
    explicit TOptionForm(QWidget* parent);

    QAbstractButton* DialogHelpButton() const override;

    // The program's options, as the program's options service holds them.
    TOptionsModel& Options;

    // The settings store to read and write (the main window's unless set).
    TSettingsIniFile* Store() const;
    void SetStore(TSettingsIniFile* ri) { FRI = ri; }

    void ReadReg();
    void WriteReg();
    // Applies Options to the main window and every sheet; from the dialog
    // after the controls were taken, and without it after the command line
    // or a legacy project set them.
    void OKButtonClick();
    // Switches the visual style to the chosen one now.
    void ApplyButtonClick();
    // Shows the 1D text panel exactly when the active sheet's shown result is
    // a 1D result; the text-report export follows it.
    void ProblemRadioGroupClick();

    // The controls: model into them, and back.
    void ShowModel(const TOptionsModel& model);
    void TakeModel(TOptionsModel& model) const;

    // The language list as last filled, and the code it selected then.
    QString LanguageChoice() const;
    // The size order switch's caption, in the shown size captions.
    void UpdateSwapXYCaption();

    TReCalcOptions ReCalcOptions;

    // ---- Controls ----
    QTabWidget* PageControl;
    QWidget* ViewTabSeet;
    QWidget* LayoutPicturesTabSheet;
    QWidget* TabNameCandidateListTabSheet;
    QWidget* GeneralTabSheet;
    QWidget* DebugTabSheet;
    QWidget* Debug2TabSheet;

    QCheckBox* ViewMemoCheckBox;
    QCheckBox* ViewSPListCheckBox;
    QLineEdit* DecimalsMinSpWidthEdit;
    QLineEdit* DecimalsMinSpAreaEdit;
    QLineEdit* DecimalInchesMinSpWidthEdit;
    QLineEdit* DecimalInchesMinSpAreaEdit;
    QLineEdit* FactionalInchesMinSpWidthEdit;
    QLineEdit* FactionalInchesMinSpAreaEdit;
    QCheckBox* YieldPerStocksCheckBox;
    TColorBox* DuplicateSizeColorBox;
    TColorBox* CannotConvertNumberColorBox;
    QLineEdit* HorizontalLabeledEdit;
    QLineEdit* VerticalLabeledEdit;
    QLineEdit* Classifier1DLabeledEdit;
    QLineEdit* Classifier2DLabeledEdit;
    QLineEdit* DescriptionTitleLabeledEdit[3];

    QCheckBox* ShowPanelNumberCheckBox;
    QCheckBox* AdditionalLineCheckBox;
    QComboBox* AdditionalLineComboBox;
    TColorBox* AdditionalLineColorBox;
    QSpinBox* AdditionalLineUpDown;
    QComboBox* SetPartsColorComboBox;
    QCheckBox* CirculationColorCheckBox;
    QPushButton* SetPartsColorBitBtn;
    QRadioButton* QuantityIndicationRadio[3];
    QComboBox* FigureSortOrder1DComboBox;
    QComboBox* FigureSortOrder2DComboBox;
    QComboBox* PartsAlignment1DComboBox;
    QComboBox* PartsAlignment2DComboBox;
    QCheckBox* ShowTrimmingCheckBox;
    QComboBox* FrameLineComboBox;
    QSpinBox* FrameLineUpDown;
    TColorBox* FlameLineColorBox;

    QPlainTextEdit* MaterialMemo;
    QPlainTextEdit* ThicknessMemo;
    QToolButton* MaterialAscendingOrderSpeedButton;
    QToolButton* ThicknessAscendingOrderSpeedButton;
    QCheckBox* DropDownListOnlyCheckBox;

    QComboBox* StyleComboBox;
    QPushButton* ApplyButton;
    QComboBox* LanguagesComboBox;
    QComboBox* VersionCeckIntervalComboBox;
    QSpinBox* FileHistoryUpDown;
    QCheckBox* ShowFullPathFileHistoryCheckBox;
    QPushButton* FontButton;
    QPushButton* SwapXYToggleSwitch;
    QCheckBox* ColumOrderCheckBox;
    QPushButton* ResetColumOrderSpeedButton;
    QPushButton* ExportRegButton;
    QPushButton* ImportRegSpeedButton;
    QDoubleSpinBox* DXF_TextHeightNumberBox;
    QCheckBox* DXF_SpaceDrawCheckBox;
    QComboBox* DXF_EncodingComboBox;

    QSpinBox* RotationsNumberUpDown;
    QCheckBox* SplitDrawingCheckBox;
    QCheckBox* TestAlgorithmCheckBox;
    QCheckBox* NoReCalcCheckBox;
    QCheckBox* YieldIncSawTrimmingCheckBox;

    QPushButton* HelpButton;
    QPushButton* SheetPropertyButton;
    QPushButton* CancelButton;
    QPushButton* OKButton;

    // The help page of the visible page, below the online help address.
    QString HelpPagePath() const;

public slots:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildViewPage();
    void BuildLayoutPage();
    void BuildNamesPage();
    void BuildGeneralPage();
    void BuildDebugPages();
    void UpdateLineStyleItems();
    void UpdateEnabling();
    void LanguageChanged();
    void FormShow();
    bool DebugMode() const;
    // The main window: the owner, if it is one.
    TMainForm* Main() const;
    bool SwitchGiven(const QString& aSwitch) const;

    TSettingsIniFile* FRI = nullptr;
    QString FFontName;
    std::int32_t FFontSize = 10;
    std::int32_t FFontCharset = 1;
    std::uint32_t FFontStyle = 0;
    QString FImportFileName;
    bool FFilling = false;
    bool FStoredSwapXY = false;
    int FShownLanguage = -1;
};

// The options in force applied to the main window and every sheet, as after OK: by the options
// dialog once made; without it, where the window makes its dialogs on first use.
void ApplyOptionsAsAfterOK(TMainForm& main);

} // namespace tvm
