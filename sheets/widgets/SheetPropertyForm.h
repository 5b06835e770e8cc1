// The sheet settings dialog: a thin form over TSheetPropertyModel.
#pragma once

#include "sheets/SheetPropertyModel.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace tvm {

// A two-state switch that shows the caption of its state.
class TToggleSwitch;

class TSheetPropertyForm : public QDialog {
    Q_OBJECT
public:
    explicit TSheetPropertyForm(QWidget* parent = nullptr);
    ~TSheetPropertyForm() override;

    // The sheets the dialog edits and the window around it; until then the dialog shows nothing.
    void Bind(TSheetBook& book, ISheetPropertyHost& host);
    TSheetPropertyModel* Model() { return FModel.get(); }

    // The "Debug" page is shown only under the switch "DebugMode".
    void SetDebugPageVisible(bool visible);
    // Sheet-name candidates of the options dialog, and whether only they may be chosen.
    void SetNameCandidates(const QStringList& materials, const QStringList& thicknesses, bool listOnly);
    // The colour of a value that cannot be converted.
    void SetCannotConvertColor(const QColor& color);

    void PreSheetChange(const TSheet* sheet);
    void SetOptionsSheetToForm(const TSheet* sheet);
    void SheetChangeOK(PSheet sheet, int tabIndex);
    // Prepares the dialog for a new sheet: caption "シートの追加" and the kind, format and rotation enabled.
    void PrepareAddSheet(const TSheet* sheet);

    // The control values shown now (the form is read into the model first).
    const TSheetPropertyValues& Values();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildCommonPage(QWidget* page);
    void Build1DPage(QWidget* page);
    void Build2DPage(QWidget* page);
    void AttachApplyToAll(QWidget* control, const char* name, const QString& label);
    void ShowApplyMenu(QWidget* control, const QPoint& pos);
    // Model values into the controls and back.
    void ToControls();
    void FromControls();
    void UpdateControlStates();
    void UpdateColours();
    void UpdateHints();
    void HelpRequested();
    void OkClicked();

    std::unique_ptr<TSheetPropertyModel> FModel;
    ISheetPropertyHost* FHost = nullptr;
    bool FUpdating = false;
    QColor FCannotConvertColor = Qt::red;

    QTabWidget* PageControl = nullptr;
    QWidget* CommonPage = nullptr;
    QWidget* Page1D = nullptr;
    QWidget* Page2D = nullptr;
    QWidget* DebugPage = nullptr;
    // common page
    QButtonGroup* ProblemRadioGroup = nullptr;
    QGroupBox* ProblemGroupBox = nullptr;
    QComboBox* LengthFormatComboBox = nullptr;
    QComboBox* PrecisionComboBox = nullptr;
    QLineEdit* KerfSizeLabeledEdit = nullptr;
    QLabel* MaxLengthLabel = nullptr;
    QSpinBox* ConvergenceJudgmentTimeUpDown = nullptr;
    TToggleSwitch* ObjectiveToggleSwitch = nullptr;
    QCheckBox* SameSizePartsMergeCheckBox = nullptr;
    QSpinBox* SmallSourcePriorityPointUpDown = nullptr;
    QLabel* SmallSourcePriorityPointLabel = nullptr;
    QSpinBox* DescriptionCountUpDown = nullptr;
    QComboBox* MaterialComboBox = nullptr;
    QComboBox* ThicknessComboBox = nullptr;
    QCheckBox* SheetColorCheckBox = nullptr;
    QPushButton* SheetColorBox = nullptr;
    // 1D page
    QCheckBox* EdgeProcessingCheckBox = nullptr;
    QWidget* EndTypeGridPanel = nullptr;
    QLineEdit* ProcessedPartLengthEdit = nullptr;
    QLineEdit* LengthsChangeAfterProcessingEdit = nullptr;
    QLineEdit* ProcessingCostEdit = nullptr;
    QGroupBox* Trimming1DGroupBox = nullptr;
    QLineEdit* Trim1DLeftLabeledEdit = nullptr;
    QLineEdit* Trim1DRightLabeledEdit = nullptr;
    // 2D page
    QGroupBox* RotateGroupBox = nullptr;
    QButtonGroup* RotateRadioGroup = nullptr;
    QGroupBox* PlacementRemnantsGroupBox = nullptr;
    QButtonGroup* PlacementRemnants2DRadioGroup = nullptr;
    TToggleSwitch* SearchPrecision2DToggleSwitch = nullptr;
    QLineEdit* MaxCutLengthLabeledEdit = nullptr;
    QCheckBox* MultiCandiCheckBox = nullptr;
    QCheckBox* StradPointReducSearchCheckBox = nullptr;
    QSpinBox* PPYieldUpDown = nullptr;
    QGroupBox* Trimming2DGroupBox = nullptr;
    QLineEdit* Trim2DTopLabeledEdit = nullptr;
    QLineEdit* Trim2DLeftLabeledEdit = nullptr;
    QLineEdit* Trim2DBottomLabeledEdit = nullptr;
    QLineEdit* Trim2DRightLabeledEdit = nullptr;
};

} // namespace tvm
