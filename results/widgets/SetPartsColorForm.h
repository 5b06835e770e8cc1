#pragma once
// The part colour list dialog. It edits a copy of the program's colour list and commits it on
// OK; Cancel leaves the list as it was.

#include "results/PartsColorList.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace tvm {

class TSettingsIniFile;

// What the dialog needs of the program.
class ISetPartsColorHost {
public:
    virtual ~ISetPartsColorHost() = default;
    // Where the default-list file and the folders are stored; null: nowhere.
    virtual TSettingsIniFile* Store() = 0;
    // Colours every sheet's result from the list and repaints the layouts (after OK).
    virtual void ColourSheets() = 0;
    // Tells the user why a file was not taken.
    virtual void Report(const QString& text) = 0;
};

// The label a colour list item is drawn with: the fixed looks by their role, a part colour (row 3
// on) as a sample; the preview shows the part colour's label.
QString PartsColorItemLabel(int row);

// A colour button: shows its colour and picks another one.
class TColorButton;
class TBrushPreview;

class TSetPartsColorForm : public QDialog {
    Q_OBJECT
public:
    // Over a list of its own, started from the stored default-list file (without a host, the
    // built-in list).
    explicit TSetPartsColorForm(QWidget* parent, ISetPartsColorHost* host = nullptr);
    // Over the program's list as it stands.
    TSetPartsColorForm(QWidget* parent, ISetPartsColorHost& host, TPartsColorListModel& list);
    ~TSetPartsColorForm() override;

    void SetHost(ISetPartsColorHost& host);

    // Test hook: answers the file dialogs with a file (empty: cancelled), given the title, the
    // folder and whether the file is saved.
    std::function<QString(const QString& title, const QString& folder, bool save)> ChooseFile;

    // The program's colour list, which the colouring and the sheet documents read.
    TPartsColorListModel& List() { return FList; }
    const TPartsColorListModel& List() const { return FList; }
    // The list being edited while the dialog is shown.
    const TPartsColorListModel& Edited() const { return FEdit; }

    // The default list of the stored default-list file (at creation and on "初期値へ").
    void SetDefaultColor();

    // The look the editors show.
    TPartsBrushStyle EditorStyle() const;
    void SetEditorStyle(const TPartsBrushStyle& style);

    QListWidget* ColorListBox = nullptr;
    TColorButton* BackColorColorBox = nullptr;
    QComboBox* BrushStyleComboBox = nullptr;
    TColorButton* BrushStyleColorColorBox = nullptr;
    TColorButton* FontColorColorBox = nullptr;
    TColorButton* PenColorBox = nullptr;
    TBrushPreview* BrushStyleSumplePaintBox = nullptr;
    QPushButton* AddSpeedButton = nullptr;
    QPushButton* ModifySpeedButton = nullptr;
    QPushButton* DeleteSpeedButton = nullptr;
    QPushButton* MoveUpSpeedButton = nullptr;
    QPushButton* MoveDownSpeedButton = nullptr;
    QPushButton* OpenSpeedButton = nullptr;
    QPushButton* SaveSpeedButton = nullptr;
    QPushButton* LoadDefaultSpeedButton = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QLineEdit* ButtonedEdit = nullptr;
    QToolButton* BrowseButton = nullptr;

    // The buttons' actions.
    void AddSpeedButtonClick();
    void ModifySpeedButtonClick();
    void DeleteSpeedButtonClick();
    void MoveUpSpeedButtonClick();
    void MoveDownSpeedButtonClick();
    void OpenSpeedButtonClick();
    void SaveSpeedButtonClick();
    void LoadDefaultSpeedButtonClick();
    void BrowseButtonClick();
    void OKButtonClick();
    void CancelButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls();
    void Build();
    void ShowList(int current = -1);
    void ItemClicked(int row);
    QString Folder() const;
    void SetFolder(const QString& file);
    QString Choose(const QString& title, bool save);
    void Report(const QString& text) const;
    TSettingsIniFile* Store() const { return FHost ? FHost->Store() : nullptr; }

    ISetPartsColorHost* FHost = nullptr;
    std::unique_ptr<TPartsColorListModel> FOwnList;
    TPartsColorListModel& FList;
    TPartsColorListModel FEdit;
};

// A list colour as the screen shows it (system colours by the style).
QColor ListColor(TColor color);

} // namespace tvm
