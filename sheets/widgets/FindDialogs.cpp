/*
 * Runs the modeless find and replace dialogs of the lists and the window actions that open them.
 * TFindCommands creates each dialog on first use and keeps it, so F3 can search without the find
 * dialog being visible. A search starts from the top row of the active frame's selection, and
 * ShowSearchHit turns the hit into a new selection, which is where the next search starts. Options
 * live in the controls while a dialog exists and go to the settings store when it hides.
 */
#include "sheets/widgets/FindDialogs.h"

#include "engine/LengthValue.h"
#include "engine/RectPacking.h"
#include "platform/MessageService.h"
#include "platform/Regex.h"
#include "platform/SettingsStore.h"
#include "platform/widgets/DialogButtons.h"
#include "platform/widgets/WindowPosition.h"
#include "sheets/FindReplace.h"
#include "sheets/SheetBook.h"
#include "sheets/widgets/BoardSizeSetFrame.h"
#include "sheets/widgets/GridDelegate.h"
#include "sheets/widgets/ListPages.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tvm {

namespace {

// The button ids are what the settings store and the searches read: 0 is up, 1 is down. The group
// is handed back through the reference and owned by the parent, and Down is checked at first, so
// checkedId has a valid answer from the start.
QGroupBox* DirectionBox(QWidget* parent, QButtonGroup*& group) {
    auto* box = new QGroupBox(QCoreApplication::translate("TFindDigForm", "検索する方向"), parent);
    auto* layout = new QHBoxLayout(box);
    group = new QButtonGroup(parent);
    auto* up = new QRadioButton(QCoreApplication::translate("TFindDigForm", "上へ(&U)"), box);
    auto* down = new QRadioButton(QCoreApplication::translate("TFindDigForm", "下へ(&D)"), box);
    group->addButton(up, 0);
    group->addButton(down, 1);
    down->setChecked(true);
    layout->addWidget(up);
    layout->addWidget(down);
    return box;
}

// A stored value other than 0 selects Down, so a damaged setting such as 7 still leaves one button
// checked.
void SetDirection(QButtonGroup* group, int id) {
    if (QAbstractButton* b = group->button(id == 0 ? 0 : 1)) b->setChecked(true);
}

// A stored position applies; without one the dialog opens centred on the main window.
void RestorePosition(TSettingsIniFile& ri, QWidget* form, const QString& ident) {
    // The Left value alone decides whether a position was stored.
    if (ri.ValueExists(QStringLiteral("Position"), ident + QStringLiteral("Left")))
        ReadWindowPosition(ri, form, ident, true);
}

// The row a search starts from. The frame's Selection falls back to the current cell, so 0 is used
// just when that is empty too.
int TopRow(TBoardSizeSetFrame& frame) {
    const TGridRect sel = frame.Selection();
    return sel.IsEmpty() ? 0 : sel.Top;
}

} // namespace

// Selects a hit and scrolls to it. On a miss the selection stays as it was, so repeating the
// search starts from the same row; the beep sounds only if the search reports reaching the end.
void ShowSearchHit(TBoardSizeSetFrame& frame, const TSearchHit& hit) {
    if (!hit.Found()) {
        if (hit.ReachedEnd) QApplication::beep();
        return;
    }
    // Kept at 0 or more so that a grid without columns still gives a valid block.
    const int lastCol = std::max(frame.Model().Grid.ColCount() - 1, 0);
    // A negative Col means the whole row is the hit. With 6 columns and a hit in row 4 the block
    // runs from column 0 to 5 in row 4, with column 0 as the current cell; a hit with Col 2
    // selects that one cell.
    if (hit.Col >= 0)
        frame.SelectBlock({hit.Col, hit.Row, hit.Col, hit.Row}, hit.Col, hit.Row);
    else
        frame.SelectBlock({0, hit.Row, lastCol, hit.Row}, 0, hit.Row);
    QTableView* grid = frame.StringGrid();
    // A row hit has no column, so column 0 stands in for the model index, which would be invalid
    // with -1.
    grid->scrollTo(grid->model()->index(hit.Row, std::max(hit.Col, 0)), QAbstractItemView::PositionAtCenter);
}

// ---- Find ----

TFindDigForm::TFindDigForm(TSheetBook& book, TListPages& pages, TSettingsIniFile& ri,
                           IMessageService& messages, QWidget* parent)
    : QDialog(parent), Book(book), Pages(pages), RI(ri), Messages(messages) {
    setObjectName(QStringLiteral("FindDigForm"));
    setWindowTitle(tr("検索"));
    // Modeless, so the lists can be used while the dialog is open. The active sheet may therefore
    // change under it, which is why the handlers fetch the sheet and frame anew.
    setModal(false);
    auto* root = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    CommentTabSheet = new QWidget;
    SizeTabSeet = new QWidget;
    NumberTabSeet = new QWidget;
    // The order of the tabs is stored as the TargetPage number: 0 comment, 1 size, 2 part number.
    // Reordering them would change the meaning of saved settings.
    PageControl->addTab(CommentTabSheet, tr("コメント(&D)"));
    PageControl->addTab(SizeTabSeet, tr("サイズ(&S)"));
    PageControl->addTab(NumberTabSeet, tr("部材番号(&N)"));
    // Every page's tab stays in sight.
    PageControl->tabBar()->setUsesScrollButtons(false);

    auto* comment = new QVBoxLayout(CommentTabSheet);
    CommentSearchLabeledEdit = new QLineEdit(CommentTabSheet);
    CaseSensitiveCheckBox = new QCheckBox(tr("大文字と小文字を区別する(&C)"), CommentTabSheet);
    RegularExpressionCheckBox = new QCheckBox(tr("正規表現(&E)"), CommentTabSheet);
    comment->addWidget(CommentSearchLabeledEdit);
    comment->addWidget(CaseSensitiveCheckBox);
    comment->addWidget(RegularExpressionCheckBox);
    comment->addStretch();

    auto* size = new QFormLayout(SizeTabSeet);
    WSizeLabeledEdit = new QLineEdit(SizeTabSeet);
    HSizeLabeledEdit = new QLineEdit(SizeTabSeet);
    AccuracyLabeledEdit = new QLineEdit(SizeTabSeet);
    WSizeLabel = new QLabel(tr("横"), SizeTabSeet);
    HSizeLabel = new QLabel(tr("縦"), SizeTabSeet);
    size->addRow(WSizeLabel, WSizeLabeledEdit);
    size->addRow(HSizeLabel, HSizeLabeledEdit);
    size->addRow(new QLabel(tr("±:"), SizeTabSeet), AccuracyLabeledEdit);
    // The edit is captured by value because the loop variable is gone by the time the signal
    // fires.
    for (QLineEdit* e : {WSizeLabeledEdit, HSizeLabeledEdit, AccuracyLabeledEdit})
        connect(e, &QLineEdit::textChanged, this, [this, e] { ColourSizeEdit(e); });

    auto* number = new QVBoxLayout(NumberTabSeet);
    PartsNumberEditUpDown = new QSpinBox(NumberTabSeet);
    // A wide range for the time before the first showing; showEvent narrows it to the parts of the
    // current result.
    PartsNumberEditUpDown->setRange(0, 32767);
    number->addWidget(PartsNumberEditUpDown);
    number->addStretch();

    root->addWidget(PageControl);
    root->addWidget(DirectionBox(this, DirectionRadioGroup));
    auto* buttons = new QHBoxLayout;
    auto* next = new QPushButton(tr("次を検索(&F)"), this);
    next->setDefault(true);
    auto* cancel = new QPushButton(CancelButtonText(), this);
    buttons->addStretch();
    buttons->addWidget(next);
    buttons->addWidget(cancel);
    root->addLayout(buttons);
    root->setSizeConstraint(QLayout::SetFixedSize);
    connect(next, &QPushButton::clicked, this, &TFindDigForm::FindNextButtonClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    // Connected before the stored page is restored below, so that a change of page already sets
    // the comment options' enabled state.
    connect(PageControl, &QTabWidget::currentChanged, this, &TFindDigForm::PageControlChange);

    SetFormFont(this);
    RestorePosition(RI, this, QStringLiteral("FindDigForm"));
    // The stored page is clamped to the three tabs: 7 would open the last one, -1 the first.
    PageControl->setCurrentIndex(std::clamp(RI.ReadInteger("FindDig", "TargetPage", 0), 0, 2));
    SetDirection(DirectionRadioGroup, RI.ReadInteger("FindDig", "Direction", 1));
    CaseSensitiveCheckBox->setChecked(RI.ReadBool("FindDig", "CaseSensitive", false));
    RegularExpressionCheckBox->setChecked(RI.ReadBool("FindDig", "RegularExpression", false));
}

bool TFindDigForm::Down() const {
    return DirectionRadioGroup->checkedId() == 1;
}

// Fits the dialog to the sheet that is active at this showing: the second size is off in line
// mode, the number page needs a packing result, and the size labels take the parts list's own
// captions.
void TFindDigForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const TSheet* sheet = Book.ActiveSheet;
    HSizeLabeledEdit->setEnabled(sheet != nullptr && !sheet->Options.LineMode);
    const bool result = sheet != nullptr && sheet->RectPacking != nullptr;
    PageControl->setTabEnabled(PageControl->indexOf(NumberTabSeet), result);
    // An empty parts list still gives the range 1 to 1. Narrowing the range also pulls the current
    // value inside it, so 40 becomes 12 when the result has 12 parts.
    if (result)
        PartsNumberEditUpDown->setRange(1, std::max<int>(1, sheet->RectPacking->Options.Parts.size()));
    WSizeLabel->setText(QString::fromStdString(Book.PartsBoardSizeSetFrame.HorizontalSize) +
                        QStringLiteral(":"));
    HSizeLabel->setText(QString::fromStdString(Book.PartsBoardSizeSetFrame.VerticalSize) +
                        QStringLiteral(":"));
    // Without a result the dialog opens on the comment page, whichever page was restored.
    if (!result) PageControl->setCurrentWidget(CommentTabSheet);
    // Called directly because currentChanged is not emitted when the page stays the same.
    PageControlChange();
}

// Closing the dialog also hides it, so this is the one place where its position and options are
// saved. The typed search texts are not stored.
void TFindDigForm::hideEvent(QHideEvent* event) {
    WriteWindowPosition(RI, this, QStringLiteral("FindDigForm"));
    RI.WriteInteger("FindDig", "TargetPage", PageControl->currentIndex());
    RI.WriteInteger("FindDig", "Direction", DirectionRadioGroup->checkedId());
    RI.WriteBool("FindDig", "CaseSensitive", CaseSensitiveCheckBox->isChecked());
    RI.WriteBool("FindDig", "RegularExpression", RegularExpressionCheckBox->isChecked());
    QDialog::hideEvent(event);
}

// The case and pattern options apply to comments, so they are greyed out on the other two pages.
void TFindDigForm::PageControlChange() {
    const bool comment = PageControl->currentWidget() == CommentTabSheet;
    CaseSensitiveCheckBox->setEnabled(comment);
    RegularExpressionCheckBox->setEnabled(comment);
}

// Runs on each text change and shows by colour whether the text converts to a length in the
// sheet's format and precision. Without an active sheet the text counts as not convertible. It
// gives feedback only: the search does its own conversion.
void TFindDigForm::ColourSizeEdit(QLineEdit* edit) {
    const TSheet* sheet = Book.ActiveSheet;
    std::int32_t v = 0;
    const bool ok =
        sheet != nullptr && TryStrToLengthValue(edit->text().toStdString(), sheet->Options.LengthFormat,
                                                sheet->Options.Precision, v, false);
    // The lists' cannot-convert colour, which the options set.
    QColor bad(Qt::red);
    // The delegate's colour is read each time, so a changed option shows at the next keystroke;
    // red is the fallback when there is no parts frame or delegate.
    if (Pages.PartsBoardSizeSetFrame != nullptr && Pages.PartsBoardSizeSetFrame->Delegate() != nullptr)
        bad = Pages.PartsBoardSizeSetFrame->Delegate()->CannotConvertNumberColor;
    QPalette p = edit->palette();
    // The normal colour comes from the dialog's palette, since the edit's own may still hold the
    // bad colour from the previous text.
    p.setColor(QPalette::Text, ok ? palette().color(QPalette::Text) : bad);
    edit->setPalette(p);
}

// Searches by the visible page's rule. It is also called by the F3 action, possibly before the
// dialog was ever shown, so it checks frame, sheet and result itself instead of relying on
// showEvent.
void TFindDigForm::FindNextButtonClick() {
    QWidget* page = PageControl->currentWidget();
    TBoardSizeSetFrame* frame = Pages.ActiveFrame();
    const TSheet* sheet = Book.ActiveSheet;
    // A malformed pattern surfaces as ERegexError from the search and is reported to the user;
    // without the catch it would leave a Qt slot.
    try {
        if (page == CommentTabSheet) {
            if (frame == nullptr) return;
            ShowSearchHit(*frame, CommentSearch(frame->Model(), TopRow(*frame),
                                                CommentSearchLabeledEdit->text().toStdString(), Down(),
                                                CaseSensitiveCheckBox->isChecked(),
                                                RegularExpressionCheckBox->isChecked()));
        } else if (page == SizeTabSeet) {
            if (frame == nullptr || sheet == nullptr) return;
            // Text that does not convert is searched as 0, so an empty tolerance asks for an exact
            // size.
            const auto value = [&](QLineEdit* e) {
                return Book.StrToValueDef(sheet->Options, e->text().toStdString(), 0);
            };
            ShowSearchHit(*frame, SizeSearch(frame->Model(), sheet->Options, TopRow(*frame),
                                             {value(WSizeLabeledEdit), value(HSizeLabeledEdit)},
                                             value(AccuracyLabeledEdit), Down()));
        } else if (page == NumberTabSeet) {
            if (sheet == nullptr || sheet->RectPacking == nullptr) return;
            // The parts list is brought up first, because the hit is selected there whichever list
            // was active before.
            Pages.ShowFrame(Pages.PartsBoardSizeSetFrame);
            const int n = PartsNumberEditUpDown->value();
            const auto& parts = sheet->RectPacking->Options.Parts;
            // The number in the box counts from 1, SelectedPart from 0: with part index 2
            // selected, entering 3 steps on to the next figure of that same part. Another number
            // takes the second branch, where 3 reads parts[2] and looks up its size in the list.
            // The bounds check there covers a result that changed since the range was set.
            if (PartSearch != nullptr && n == PartSearch->SelectedPart() + 1) {
                PartSearch->SearchNextFigure(Down());
            } else if (n >= 1 && static_cast<std::size_t>(n) <= parts.size()) {
                // The part's size from the first row down.
                ShowSearchHit(*Pages.PartsBoardSizeSetFrame,
                              SizeSearch(Book.PartsBoardSizeSetFrame, sheet->Options, -1,
                                         parts[static_cast<std::size_t>(n - 1)].Size, 0, true));
            }
            // Sent after both branches, even if the list selection did not move, and carries the
            // top selected row of the parts list.
            emit Pages.PartsRowDoubleClicked(TopRow(*Pages.PartsBoardSizeSetFrame));
        }
    } catch (const ERegexError& e) {
        Messages.Error(QString::fromUtf8(e.what()));
    }
}

// ---- Replace ----

TReplaceForm::TReplaceForm(TSheetBook& book, TListPages& pages, TSettingsIniFile& ri,
                           IMessageService& messages, QWidget* parent)
    : QDialog(parent), Book(book), Pages(pages), RI(ri), Messages(messages) {
    setObjectName(QStringLiteral("ReplaceForm"));
    setWindowTitle(tr("コメントの置換"));
    setModal(false);
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    SearchStringLabeledEdit = new QLineEdit(this);
    ReplacementStringLabeledEdit = new QLineEdit(this);
    auto* searchLabel = new QLabel(tr("検索する文字列(&N): "), this);
    // The buddy makes the label's Alt key reach the edit; addRow does not set one when it is given
    // a ready-made label widget.
    searchLabel->setBuddy(SearchStringLabeledEdit);
    auto* replaceLabel = new QLabel(tr("置換後の文字列(&P): "), this);
    replaceLabel->setBuddy(ReplacementStringLabeledEdit);
    // Group references in a pattern's replacement.
    ReplacementStringLabeledEdit->setToolTip(tr("正規表現ではグループを $1、$2 ... で参照します"));
    form->addRow(searchLabel, SearchStringLabeledEdit);
    form->addRow(replaceLabel, ReplacementStringLabeledEdit);
    root->addLayout(form);
    CaseSensitiveCheckBox = new QCheckBox(tr("大文字と小文字を区別する(&C)"), this);
    RegularExpressionCheckBox = new QCheckBox(tr("正規表現(&E)"), this);
    root->addWidget(CaseSensitiveCheckBox);
    root->addWidget(RegularExpressionCheckBox);
    root->addWidget(DirectionBox(this, DirectionRadioGroup));
    auto* buttons = new QHBoxLayout;
    auto* next = new QPushButton(tr("次を検索(&F)"), this);
    next->setDefault(true);
    auto* replace = new QPushButton(tr("置換して次に(&R)"), this);
    auto* all = new QPushButton(tr("すべて置換(&A)"), this);
    all->setToolTip(tr("複数セルを選択している場合は選択しているコメント部分のみが置換対象となります."));
    auto* cancel = new QPushButton(CancelButtonText(), this);
    for (QPushButton* b : {next, replace, all, cancel})
        buttons->addWidget(b);
    root->addLayout(buttons);
    root->setSizeConstraint(QLayout::SetFixedSize);
    connect(next, &QPushButton::clicked, this, &TReplaceForm::FindNextButtonClick);
    connect(replace, &QPushButton::clicked, this, &TReplaceForm::ReplaceAndThenButtonClick);
    connect(all, &QPushButton::clicked, this, &TReplaceForm::ReplaceAllButtonClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    SetFormFont(this);
    // Only the position is restored here; the options are read in showEvent.
    RestorePosition(RI, this, QStringLiteral("ReplaceForm"));
}

// The options are read again at each showing, unlike the find dialog's, which are read once in its
// constructor. Both dialogs keep their options under separate settings sections.
void TReplaceForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    SetDirection(DirectionRadioGroup, RI.ReadInteger("ReplaceForm", "Direction", 1));
    CaseSensitiveCheckBox->setChecked(RI.ReadBool("ReplaceForm", "CaseSensitive", false));
    RegularExpressionCheckBox->setChecked(RI.ReadBool("ReplaceForm", "RegularExpression", false));
}

// Writes what showEvent reads, so the options carry over from one showing to the next.
void TReplaceForm::hideEvent(QHideEvent* event) {
    WriteWindowPosition(RI, this, QStringLiteral("ReplaceForm"));
    RI.WriteInteger("ReplaceForm", "Direction", DirectionRadioGroup->checkedId());
    RI.WriteBool("ReplaceForm", "CaseSensitive", CaseSensitiveCheckBox->isChecked());
    RI.WriteBool("ReplaceForm", "RegularExpression", RegularExpressionCheckBox->isChecked());
    QDialog::hideEvent(event);
}

// Searches comments in the active frame from the top selected row, with this dialog's own text and
// options rather than the find dialog's.
void TReplaceForm::FindNextButtonClick() {
    TBoardSizeSetFrame* frame = Pages.ActiveFrame();
    if (frame == nullptr) return;
    try {
        ShowSearchHit(*frame,
                      CommentSearch(frame->Model(), TopRow(*frame),
                                    SearchStringLabeledEdit->text().toStdString(),
                                    DirectionRadioGroup->checkedId() == 1, CaseSensitiveCheckBox->isChecked(),
                                    RegularExpressionCheckBox->isChecked()));
    } catch (const ERegexError& e) {
        Messages.Error(QString::fromUtf8(e.what()));
    }
}

// Does both replace buttons' work. The frame's current selection is passed along, and the flag
// tells CommentReplace whether to handle all matches or a single step.
void TReplaceForm::Replace(bool all) {
    TBoardSizeSetFrame* frame = Pages.ActiveFrame();
    if (frame == nullptr) return;
    std::string error;
    const int changed =
        CommentReplace(frame->Model(), frame->Selection(), SearchStringLabeledEdit->text().toStdString(),
                       ReplacementStringLabeledEdit->text().toStdString(), CaseSensitiveCheckBox->isChecked(),
                       RegularExpressionCheckBox->isChecked(), all, &error);
    // The document and its results change only when a cell did, also when the pattern failed
    // after some cells.
    if (changed > 0) {
        frame->Model().Edited = true;
        Book.SetEdited(true);
    }
    // A failed pattern stops here, after the changed cells were marked above, so the follow-up
    // search does not raise the same error a second time.
    if (!error.empty()) {
        Messages.Error(QString::fromStdString(error));
        return;
    }
    // A single replacement moves on to the next hit, which becomes the selection that the next
    // press of the button works on. Replacing all leaves the selection alone.
    if (!all) FindNextButtonClick();
}

void TReplaceForm::ReplaceAndThenButtonClick() {
    Replace(false);
}

void TReplaceForm::ReplaceAllButtonClick() {
    Replace(true);
}

// ---- Commands ----

TFindCommands::TFindCommands(TSheetBook& book, TListPages& pages, TSettingsIniFile& ri,
                             IMessageService& messages, QWidget* window)
    : QObject(window), Book(book), Pages(pages), RI(ri), Messages(messages), Window(window) {
    EditSearchFind = new QAction(tr("検索(&F)..."), window);
    EditSearchFind->setObjectName(QStringLiteral("EditSearchFind"));
    EditSearchFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    EditSearchFindNext = new QAction(tr("次を検索(&N)"), window);
    EditSearchFindNext->setObjectName(QStringLiteral("EditSearchFindNext"));
    EditSearchFindNext->setShortcut(QKeySequence(Qt::Key_F3));
    EditSearchReplace = new QAction(tr("置換(&R)..."), window);
    EditSearchReplace->setObjectName(QStringLiteral("EditSearchReplace"));
    EditSearchReplace->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // Adding the actions to the window makes their shortcuts work there even if no menu contains
    // them.
    for (QAction* a : {EditSearchFind, EditSearchFindNext, EditSearchReplace})
        window->addAction(a);
    // show does nothing for a dialog that is already open, so raise and activateWindow bring it to
    // the front and give it the keyboard.
    connect(EditSearchFind, &QAction::triggered, this, [this] {
        TFindDigForm* d = FindDialog();
        d->show();
        d->raise();
        d->activateWindow();
    });
    // Creates the dialog if needed but does not show it, so the search runs with the options its
    // constructor restored and whatever text its edits hold.
    connect(EditSearchFindNext, &QAction::triggered, this, [this] { FindDialog()->FindNextButtonClick(); });
    connect(EditSearchReplace, &QAction::triggered, this, [this] {
        // Replacing needs a list to work on, so the dialog does not open without one. The find
        // dialog does open, and checks when it searches.
        if (Pages.ActiveFrame() == nullptr) return;
        TReplaceForm* d = ReplaceDialog();
        d->show();
        d->raise();
        d->activateWindow();
    });
}

// Creates the dialog at first use and returns the same one afterwards. The window is its parent
// and deletes it. A part search set earlier is handed over here.
TFindDigForm* TFindCommands::FindDialog() {
    if (FFind == nullptr) {
        FFind = new TFindDigForm(Book, Pages, RI, Messages, Window);
        FFind->PartSearch = FPartSearch;
    }
    return FFind;
}

// Works before and after the dialog exists: the pointer is kept for FindDialog and passed on at
// once to a dialog already made. Null is allowed and turns off stepping through figures.
void TFindCommands::SetPartSearch(IPartSearch* search) {
    FPartSearch = search;
    if (FFind != nullptr) FFind->PartSearch = search;
}

// Before the dialog exists the stored direction answers, so asking does not create it. With
// nothing stored the default 1 means down.
bool TFindCommands::SearchDown() const {
    if (FFind != nullptr) return FFind->Down();
    return RI.ReadInteger("FindDig", "Direction", 1) == 1;
}

// Closing a visible dialog hides it and so saves its position and options. The objects are kept
// and can be shown again.
void TFindCommands::CloseDialogs() {
    if (FFind != nullptr) FFind->close();
    if (FReplace != nullptr) FReplace->close();
}

// Created at first use and then reused, so the typed texts survive closing; the window owns it.
TReplaceForm* TFindCommands::ReplaceDialog() {
    if (FReplace == nullptr) FReplace = new TReplaceForm(Book, Pages, RI, Messages, Window);
    return FReplace;
}

} // namespace tvm
