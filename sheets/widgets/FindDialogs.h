// The modeless find dialog (comment, size, part number) and replace dialog over the list pages.
#pragma once

#include <QDialog>

class QAction;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace tvm {

class IMessageService;
class TBoardSizeSetFrame;
class TListPages;
class TSettingsIniFile;
class TSheetBook;
struct TSearchHit;

// What the part number search needs of the layout view.
class IPartSearch {
public:
    virtual ~IPartSearch() = default;
    // The part the layouts show selected, -1 for none.
    virtual int SelectedPart() const = 0;
    // Shows the next layout (down) or the previous one with the selected part.
    virtual void SearchNextFigure(bool down) = 0;
};

// Selects the hit in the frame and brings its row into view; beeps at the end of the list.
void ShowSearchHit(TBoardSizeSetFrame& frame, const TSearchHit& hit);

class TFindDigForm : public QDialog {
    Q_OBJECT
public:
    TFindDigForm(TSheetBook& book, TListPages& pages, TSettingsIniFile& ri, IMessageService& messages,
                 QWidget* parent);

    QTabWidget* PageControl = nullptr;
    QWidget* CommentTabSheet = nullptr;
    QWidget* SizeTabSeet = nullptr;
    QWidget* NumberTabSeet = nullptr;
    QLineEdit* CommentSearchLabeledEdit = nullptr;
    QCheckBox* CaseSensitiveCheckBox = nullptr;
    QCheckBox* RegularExpressionCheckBox = nullptr;
    QLineEdit* WSizeLabeledEdit = nullptr;
    QLineEdit* HSizeLabeledEdit = nullptr;
    QLineEdit* AccuracyLabeledEdit = nullptr;
    QSpinBox* PartsNumberEditUpDown = nullptr;
    QButtonGroup* DirectionRadioGroup = nullptr;

    bool Down() const;
    // Finds the next match by the shown page's settings, shown or not.
    void FindNextButtonClick();
    // The layout view's part search; none: a part number is found in the parts list only.
    IPartSearch* PartSearch = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void PageControlChange();
    void ColourSizeEdit(QLineEdit* edit);

    TSheetBook& Book;
    TListPages& Pages;
    TSettingsIniFile& RI;
    IMessageService& Messages;
    QLabel* WSizeLabel = nullptr;
    QLabel* HSizeLabel = nullptr;
};

class TReplaceForm : public QDialog {
    Q_OBJECT
public:
    TReplaceForm(TSheetBook& book, TListPages& pages, TSettingsIniFile& ri, IMessageService& messages,
                 QWidget* parent);

    QLineEdit* SearchStringLabeledEdit = nullptr;
    QLineEdit* ReplacementStringLabeledEdit = nullptr;
    QCheckBox* CaseSensitiveCheckBox = nullptr;
    QCheckBox* RegularExpressionCheckBox = nullptr;
    QButtonGroup* DirectionRadioGroup = nullptr;

    void FindNextButtonClick();
    void ReplaceAndThenButtonClick();
    void ReplaceAllButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Replace(bool all);

    TSheetBook& Book;
    TListPages& Pages;
    TSettingsIniFile& RI;
    IMessageService& Messages;
};

// The search commands of the main window: Ctrl+F, F3, Ctrl+R; the dialogs are made on first use.
class TFindCommands : public QObject {
    Q_OBJECT
public:
    TFindCommands(TSheetBook& book, TListPages& pages, TSettingsIniFile& ri, IMessageService& messages,
                  QWidget* window);
    QAction* EditSearchFind = nullptr;
    QAction* EditSearchFindNext = nullptr;
    QAction* EditSearchReplace = nullptr;
    TFindDigForm* FindDialog();
    TReplaceForm* ReplaceDialog();
    // The find dialog's direction: down unless "up" is chosen there (or was, when it was last closed).
    bool SearchDown() const;
    // Closes the open dialogs, which store their settings (before the window goes).
    void CloseDialogs();
    // The layout view's part search for the find dialog; it outlives the commands.
    void SetPartSearch(IPartSearch* search);

private:
    TSheetBook& Book;
    TListPages& Pages;
    TSettingsIniFile& RI;
    IMessageService& Messages;
    QWidget* Window;
    TFindDigForm* FFind = nullptr;
    TReplaceForm* FReplace = nullptr;
    IPartSearch* FPartSearch = nullptr;
};

} // namespace tvm
