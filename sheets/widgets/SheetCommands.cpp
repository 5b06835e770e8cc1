/*
 * Carries out the sheet commands and keeps three things in step: the book's tab list, the tab bar
 * and the grids showing the active sheet. A switch runs in two halves: TabChanging stores the
 * leaving sheet and may refuse, then TabChanged makes the new sheet active and loads it.
 * SyncTabBar rebuilds the bar from the book with FSyncing set, which silences the bar's signals,
 * so commands that replace the active sheet call TabChanged themselves afterwards.
 * StoreActiveSheet must run before Book.ActiveSheet is changed, because it writes to whichever
 * sheet is active at that moment. Dialogs, messages, file formats and the running-solve state come
 * from the host.
 */
#include "sheets/widgets/SheetCommands.h"

#include "platform/FileFilters.h"
#include "platform/MessageService.h"
#include "platform/SettingsStore.h"
#include "sheets/SheetBook.h"
#include "sheets/widgets/SheetPropertyForm.h"
#include "sheets/widgets/SheetTabBar.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <exception>

namespace tvm {

namespace {

// Groups the remembered folders in the settings: ExportSheet and the xml branch of InsertFromFile
// write there, and the two file dialogs read their starting folder from it.
const QString kSavedDir = QStringLiteral("SavedDir");

QString DocumentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

// The window is the QObject parent of this object, the actions and the menu, so it deletes them.
// The book, the bar and the host are only referenced; the book and the host must stay valid as
// long as commands can run.
TSheetCommands::TSheetCommands(TSheetBook& book, TSheetTabBar& bar, ISheetCommandsHost& host, QWidget* window)
    : QObject(window), Book(book), Bar(bar), FBarAlive(&bar), Host(host), Window(window) {
    const auto action = [this](const char* name, const QString& text, const QString& hint) {
        auto* a = new QAction(text, Window);
        a->setObjectName(QString::fromLatin1(name));
        a->setStatusTip(hint);
        a->setToolTip(hint);
        return a;
    };
    SheetAddStocksType =
        action("SheetAddStocksType", tr("シートを追加(&A)..."), tr("シート(原板の種類)を追加"));
    SheetAddStocksType->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F11));
    SheetDeleteStocksType =
        action("SheetDeleteStocksType", tr("シートの削除(&D)..."), tr("シート(原板の種類)を削除"));
    SheetChangeStocksType = action("SheetChangeStocksType", tr("シートのプロパティ(&P)..."),
                                   tr("シート(原板の種類)のプロパティを変更"));
    SheetNextPage = action("SheetNextPage", tr("右のシートへ移動(&R)"), QString());
    SheetNextPage->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), QKeySequence(Qt::ALT | Qt::Key_Right)});
    SheetPriorPage = action("SheetPriorPage", tr("左のシートへ移動(&L)"), QString());
    SheetPriorPage->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), QKeySequence(Qt::ALT | Qt::Key_Left)});
    SheetExportXML =
        action("SheetExportXML", tr("XMLファイルに保存(&E)..."), tr("シートをXMLファイルに保存"));
    SheetImport = action("SheetImport", tr("XMLファイルから挿入(&I)..."), tr("ファイルからシートを挿入"));
    // Adding the actions to the window lets their shortcuts work although no menu is open;
    // SheetNextPage, for one, is not in the popup menu at all.
    for (QAction* a : {SheetAddStocksType, SheetDeleteStocksType, SheetChangeStocksType, SheetNextPage,
                       SheetPriorPage, SheetExportXML, SheetImport})
        Window->addAction(a);

    connect(SheetAddStocksType, &QAction::triggered, this, [this] { AddSheet(); });
    connect(SheetDeleteStocksType, &QAction::triggered, this, &TSheetCommands::DeleteSheets);
    connect(SheetChangeStocksType, &QAction::triggered, this, [this] { ChangeSheetProperties(); });
    connect(SheetNextPage, &QAction::triggered, this, &TSheetCommands::NextSheet);
    connect(SheetPriorPage, &QAction::triggered, this, &TSheetCommands::PriorSheet);
    connect(SheetExportXML, &QAction::triggered, this, &TSheetCommands::ExportWithDialog);
    connect(SheetImport, &QAction::triggered, this, &TSheetCommands::InsertWithDialog);

    TabControlPopupMenu = new QMenu(Window);
    TabControlPopupMenu->setObjectName(QStringLiteral("TabControlPopupMenu"));
    TabControlPopupMenu->addAction(SheetAddStocksType);
    TabControlPopupMenu->addAction(SheetDeleteStocksType);
    TabControlPopupMenu->addAction(SheetChangeStocksType);
    // The enabled states are recomputed just before the menu opens, since marked tabs or a solve
    // may have changed since the last update.
    connect(&Bar, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        UpdateActions();
        TabControlPopupMenu->popup(Bar.mapToGlobal(pos));
    });

    Bar.SetVeto(this);
    connect(&Bar, &QTabBar::currentChanged, this, &TSheetCommands::TabChanged);
    connect(&Bar, &QTabBar::tabMoved, this, &TSheetCommands::TabMoved);
    connect(&Bar, &TSheetTabBar::TabDoubleClicked, this, [this] { ChangeSheetProperties(); });
    // Changes to the book's tabs reach the bar through a queued sync, not inside the signal, so
    // the code that is changing the list can finish first.
    connect(&Book, &TSheetBook::TabsChanged, this, &TSheetCommands::QueueTabSync);
}

// The bar may be destroyed before this object, hence the test. If it still exists, the veto is
// withdrawn so that the bar keeps no pointer to a destroyed object.
TSheetCommands::~TSheetCommands() {
    if (FBarAlive) FBarAlive->SetVeto(nullptr);
}

// Merges bursts: three TabsChanged signals in one event give one SyncTabBar when control returns
// to the event loop. The flag is cleared before the sync, so a change signalled during it queues
// another. With this object as the timer's context, the call is dropped if the object is destroyed
// first.
void TSheetCommands::QueueTabSync() {
    if (FTabSyncQueued) return;
    FTabSyncQueued = true;
    QTimer::singleShot(0, this, [this] {
        FTabSyncQueued = false;
        SyncTabBar();
    });
}

// Returns null when the host has no dialog, so callers must test the result. The form is bound to
// the book only while it has no model, but the host prepares it on each call.
TSheetPropertyForm* TSheetCommands::Dialog() {
    TSheetPropertyForm* form = Host.PropertyDialog();
    if (form == nullptr) return nullptr;
    if (form->Model() == nullptr) form->Bind(Book, Host.PropertyHost());
    Host.PrepareSheetDialog(*form);
    return form;
}

// Finds the tab by the active sheet, not by the bar, which may lag behind the book. An active
// sheet that is in no tab gives 0; -1 means that there are no tabs.
int TSheetCommands::CurrentTab() const {
    for (std::size_t i = 0; i < Book.Tabs().size(); ++i)
        if (Book.Tabs()[i].Sheet != nullptr && Book.Tabs()[i].Sheet == Book.ActiveSheet)
            return static_cast<int>(i);
    return Book.Tabs().empty() ? -1 : 0;
}

// Reuses existing tabs: with 5 on the bar and 3 in the book, the bar's 4 and 3 are removed and 0
// to 2 get new captions and data. FSyncing makes TabChanged and TabMoved ignore the signals this
// causes, so no sheet is loaded here.
void TSheetCommands::SyncTabBar() {
    FSyncing = true;
    const int current = CurrentTab();
    Bar.BeginFill();
    while (Bar.count() > static_cast<int>(Book.Tabs().size()))
        Bar.removeTab(Bar.count() - 1);
    for (std::size_t i = 0; i < Book.Tabs().size(); ++i) {
        const TSheetTab& tab = Book.Tabs()[i];
        const int index = static_cast<int>(i);
        if (index >= Bar.count()) Bar.AddSheetTab(tab.Sheet, QString());
        Bar.setTabText(index, QString::fromStdString(tab.Caption));
        Bar.setTabData(index, QVariant::fromValue(quintptr(tab.Sheet)));
    }
    Bar.EndFill();
    Bar.setCurrentIndex(current);
    RenumberTabs();
    FSyncing = false;
    SetRzTabSelectedColor();
    UpdateActions();
}

void TSheetCommands::SetRzTabSelectedColor() {
    Book.TakeSheetColors();
    Bar.update();
}

// Each sheet carries its own tab position, which goes stale whenever tabs are inserted, removed or
// moved; this must follow such a change.
void TSheetCommands::RenumberTabs() {
    for (std::size_t i = 0; i < Book.Tabs().size(); ++i)
        if (Book.Tabs()[i].Sheet != nullptr) Book.Tabs()[i].Sheet->TabIndex = static_cast<int>(i);
}

// A running solve disables all seven commands and locks the bar. Properties apply to one sheet, so
// that command is also off while a tab other than the current one is marked. With 3 tabs and the
// last current, index 2 fails 2 < 2, so only the move to the left stays possible.
void TSheetCommands::UpdateActions() {
    const bool run = Host.RunActive();
    const int n = static_cast<int>(Book.Tabs().size());
    const int current = Bar.currentIndex();
    bool otherSelected = false;
    for (int i = 0; i < n; ++i)
        if (i != current && Book.Tabs()[static_cast<std::size_t>(i)].Sheet != nullptr &&
            Book.Tabs()[static_cast<std::size_t>(i)].Sheet->Selected)
            otherSelected = true;
    SheetDeleteStocksType->setEnabled(n >= 2 && !run);
    SheetChangeStocksType->setEnabled(!otherSelected && !run && Book.ActiveSheet != nullptr);
    SheetAddStocksType->setEnabled(!run);
    SheetNextPage->setEnabled(current >= 0 && current < n - 1 && !run);
    SheetPriorPage->setEnabled(current > 0 && !run);
    SheetImport->setEnabled(!run);
    SheetExportXML->setEnabled(!run && Book.ActiveSheet != nullptr);
    Bar.SetLocked(run);
}

// Copies the views, the column sets and the grid contents into the active sheet. Called after
// Book.ActiveSheet has moved on, it would write the old sheet's rows into the new one.
void TSheetCommands::StoreActiveSheet() {
    PSheet sheet = Book.ActiveSheet;
    if (sheet == nullptr) return;
    Host.StoreSheetViews(sheet);
    Book.SaveColNum(sheet);
    Book.SaveGridData(sheet);
}

// Answers the bar before a tab change. The leaving sheet is stored here because TabChanged
// replaces Book.ActiveSheet without storing. Colours and actions are refreshed even when the
// change is refused.
bool TSheetCommands::TabChanging(int current, int target, const TRzTabMouse& press) {
    if (Host.RunActive()) return false;
    StoreActiveSheet();
    std::vector<PSheet> sheets;
    for (const TSheetTab& tab : Book.Tabs())
        sheets.push_back(tab.Sheet);
    const bool allowed = TabChangeAllowed(sheets, current, target, press, std::chrono::steady_clock::now());
    SetRzTabSelectedColor();
    UpdateActions();
    return allowed;
}

// Loads the sheet of the new tab into the shared frames. It relies on the leaving sheet having
// been stored already, by TabChanging or by the calling command. The index is -1 when the bar runs
// empty, which the range test drops.
void TSheetCommands::TabChanged(int index) {
    if (FSyncing) return;
    if (index < 0 || index >= static_cast<int>(Book.Tabs().size())) return;
    PSheet sheet = Book.Tabs()[static_cast<std::size_t>(index)].Sheet;
    Book.ActiveSheet = sheet;
    if (sheet == nullptr) return;
    sheet->Selected = true;
    // The column sets first, then the lists into them.
    Book.LoadColNum(sheet);
    Book.ReleaseFrameModes();
    Host.PropertyHost().SetBoardSizeSetFrameMode(sheet);
    Book.LoadGridData(sheet);
    Host.ShowActiveSheet();
    Host.RestoreSheetViews(sheet);
    SetRzTabSelectedColor();
    UpdateActions();
}

// The bar has already moved its tab when this arrives; the book's list follows. The active sheet
// is held by pointer, so it stays the same one at its new position.
void TSheetCommands::TabMoved(int from, int to) {
    if (FSyncing || from < 0 || to < 0 || from >= static_cast<int>(Book.Tabs().size()) ||
        to >= static_cast<int>(Book.Tabs().size()))
        return;
    Book.MoveTab(from, to);
    RenumberTabs();
    UpdateActions();
}

// Switches from code, with its own solve check and store. The marks are cleared first because
// TabChanged only adds one: with 0 and 2 marked, going to 1 leaves just 1 marked. The bar's
// currentChanged signal then runs TabChanged.
void TSheetCommands::SwitchTo(int index) {
    if (index < 0 || index >= static_cast<int>(Book.Tabs().size()) || index == Bar.currentIndex()) return;
    if (Host.RunActive()) return;
    StoreActiveSheet();
    for (const TSheetTab& tab : Book.Tabs())
        if (tab.Sheet != nullptr) tab.Sheet->Selected = false;
    Bar.setCurrentIndex(index);
}

// Stops at the last tab without wrapping round. The cast to int matters for an empty book: -1 < -1
// is false, whereas an unsigned size minus one would be huge.
void TSheetCommands::NextSheet() {
    const int current = Bar.currentIndex();
    if (current < static_cast<int>(Book.Tabs().size()) - 1) SwitchTo(current + 1);
}

void TSheetCommands::PriorSheet() {
    const int current = Bar.currentIndex();
    if (current > 0) SwitchTo(current - 1);
}

// Returns true only when a sheet was added. The sheet is created before the dialog, which edits
// it, and is outside the tab list until InsertTab; on cancel it has to be disposed of here.
bool TSheetCommands::AddSheet() {
    TSheetPropertyForm* form = Dialog();
    if (Host.RunActive() || form == nullptr) return false;
    PSheet sheet = Book.CreateSheet();
    sheet->Name1 = Book.GetUniqueTabCaption(tr("Sheet").toStdString());
    sheet->Name2.clear();
    form->PrepareAddSheet(sheet);
    if (!RunDialog(*form)) {
        Book.DisposeSheet(sheet);
        return false;
    }
    // The leaving sheet keeps what was typed into its grids.
    StoreActiveSheet();
    for (const TSheetTab& tab : Book.Tabs())
        if (tab.Sheet != nullptr) tab.Sheet->Selected = false;
    // The new tab goes right of the active one: active at 1 gives 2.
    const int at = Book.Tabs().empty() ? 0 : CurrentTab() + 1;
    Book.InsertTab(at, TSheetTab{GetSheetName(sheet), sheet->Color, sheet});
    // The sheets share these frames, so they are emptied once the leaving sheet has been stored
    // and before the new one becomes active.
    for (TBoardSizeSetModel* frame :
         {&Book.PartsBoardSizeSetFrame, &Book.SourceBoardSizeSetFrame, &Book.StockBoardSizeSetFrame,
          &Book.UsedSourceBoardSizeSetFrame, &Book.SpaceSetFrame, &Book.CanNotArrangementSetFrame})
        frame->Clear();
    Book.ActiveSheet = sheet;
    SyncTabBar();
    TabChanged(at);
    form->SheetChangeOK(sheet, at);
    Book.SetEditedNoRectPackingFree(true);
    Book.SaveGridData(sheet);
    SyncTabBar();
    return true;
}

// The grids are saved into the sheet before the dialog opens, so it works on the current input;
// that save remains when the user cancels.
bool TSheetCommands::ChangeSheetProperties() {
    PSheet sheet = Book.ActiveSheet;
    TSheetPropertyForm* form = Dialog();
    if (sheet == nullptr || Host.RunActive() || form == nullptr) return false;
    Book.SaveGridData(sheet);
    form->PreSheetChange(sheet);
    if (!RunDialog(*form)) return false;
    form->SheetChangeOK(sheet, CurrentTab());
    SyncTabBar();
    Host.ShowActiveSheet();
    return true;
}

// Deletes the tabs chosen by TabsToDelete after one question naming them all. Nothing is stored or
// freed until the user agrees.
void TSheetCommands::DeleteSheets() {
    if (Book.Tabs().size() < 2 || Host.RunActive()) return;
    const int current = CurrentTab();
    std::vector<PSheet> sheets;
    for (const TSheetTab& tab : Book.Tabs())
        sheets.push_back(tab.Sheet);
    std::vector<int> doomed = TabsToDelete(sheets, current);
    // The last sheet always stays: with every tab marked, the current one is kept.
    if (doomed.size() >= Book.Tabs().size()) doomed.erase(std::find(doomed.begin(), doomed.end(), current));
    std::vector<std::string> captions;
    for (const int i : doomed)
        captions.push_back(Book.Tabs()[static_cast<std::size_t>(i)].Caption);
    const QString question = QString::fromStdString(DeleteSheetsQuestion(captions));
    if (!Host.Messages().AskYesNo(question, QString(), false, TMessageIcon::Information)) {
        RenumberTabs();
        return;
    }
    // This must precede freeing: an active sheet that stays keeps its typed rows, and one that
    // goes can't be written to afterwards.
    StoreActiveSheet();
    const bool activeGoes = std::find(doomed.begin(), doomed.end(), current) != doomed.end();
    // The indexes refer to the list as it was when they were collected, so the tabs must keep
    // their places until RemoveFreedTabs closes the gaps.
    for (const int i : doomed)
        Book.FreeSheet(i);
    Book.RemoveFreedTabs();
    if (activeGoes) {
        // The next remaining tab to the right of the deleted current one, else the last.
        int next = 0;
        for (const int i : doomed)
            if (i < current) ++next;
        // Subtracting the deleted tabs to the left gives the position in the shortened list. With
        // 5 tabs, current 3 and 1 and 3 deleted, 3 - 1 = 2, which is the former tab 4. With only
        // the last tab, 4, deleted, the limit gives 3.
        next = std::min(current - next, static_cast<int>(Book.Tabs().size()) - 1);
        // The active sheet has been freed, so the pointer is replaced before SyncTabBar looks up
        // the current tab by it.
        Book.ActiveSheet = Book.Tabs()[static_cast<std::size_t>(std::max(next, 0))].Sheet;
        SyncTabBar();
        TabChanged(Bar.currentIndex());
    } else {
        SyncTabBar();
    }
    Book.SetEditedNoRectPackingFree(true);
}

// Saves the grids first so that the file holds the latest input. A failure is shown to the user
// and returned as false, but the folder is remembered either way.
bool TSheetCommands::ExportSheet(const QString& fileName) {
    PSheet sheet = Book.ActiveSheet;
    if (sheet == nullptr) return false;
    Book.SaveGridData(sheet);
    bool ok = true;
    try {
        Host.SaveSheetDocument(fileName, sheet);
    } catch (const std::exception& e) {
        ok = false;
        Host.Messages().Error(QString::fromUtf8(e.what()));
    }
    Book.RI.WriteString(kSavedDir, QStringLiteral("XML"), QFileInfo(fileName).absolutePath());
    return ok;
}

// The suffix, in any letter case, decides the route: a project is handed to the host, while an xml
// file fills one new sheet right of the active one. Errors are reported here and not passed on.
void TSheetCommands::InsertFromFile(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("tvmx")) {
        StoreActiveSheet();
        try {
            Host.LoadProjectSheets(fileName);
        } catch (const std::exception& e) {
            Host.Messages().Error(QString::fromUtf8(e.what()));
        }
        // Runs after a failed load too, so the bar shows whatever tabs the book then has.
        SyncTabBar();
        Host.ShowActiveSheet();
    } else if (suffix == QLatin1String("xml")) {
        StoreActiveSheet();
        PSheet sheet = Book.CreateSheet();
        const int at = Book.Tabs().empty() ? 0 : CurrentTab() + 1;
        Book.InsertTab(at, TSheetTab{GetSheetName(sheet), sheet->Color, sheet});
        // The new sheet is active and has its tab before the document is read. If reading throws,
        // the sheet stays in the book and the steps below still run.
        Book.ActiveSheet = sheet;
        SyncTabBar();
        std::string message;
        try {
            message = Host.LoadSheetDocument(fileName, sheet);
        } catch (const std::exception& e) {
            Book.RectPackingFree();
            Host.Messages().Error(QString::fromStdString(RecalculationNeededText()) + QStringLiteral("\r\n") +
                                  QString::fromUtf8(e.what()));
        }
        // The tab was inserted with the name the sheet had before loading, so its caption is taken
        // again from the loaded sheet.
        Book.SetTabCaption(at, GetSheetName(sheet));
        SyncTabBar();
        TabChanged(at);
        Book.SaveGridData(sheet);
        Book.RI.WriteString(kSavedDir, QString(), QFileInfo(fileName).absolutePath());
        if (!message.empty()) Host.Messages().Error(QString::fromStdString(message));
        Book.SetEditedNoRectPackingFree(true);
    } else {
        // Only projects and sheet documents can be inserted.
        Host.Messages().Error(tr("挿入できるのはプロジェクト(*.tvmx)とシートのXMLファイル(*.xml)だけです: %1")
                                  .arg(QDir::toNativeSeparators(fileName)));
    }
    RenumberTabs();
}

// Opens in the folder of the last export, or the documents folder if none is stored. Qt appends
// the default suffix when the user types a name without one.
void TSheetCommands::ExportWithDialog() {
    const QString folder = Book.RI.ReadString(kSavedDir, QStringLiteral("XML"), DocumentsFolder());
    QFileDialog dialog(Window, tr("シートをXMLファイルに保存"), folder, XmlFilesFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    ExportSheet(dialog.selectedFiles().front());
}

// The filters only narrow what is listed; InsertFromFile checks the suffix again. Since only its
// xml branch stores the folder, inserting a project leaves the starting folder unchanged.
void TSheetCommands::InsertWithDialog() {
    const QString folder = Book.RI.ReadString(kSavedDir, QString(), DocumentsFolder());
    QFileDialog dialog(Window, tr("ファイルからシートを挿入"), folder);
    dialog.setNameFilters({tr("Lumen Tascade ファイル (*.tvmx *.xml)"), tr("Lumen Tascade ファイル (*.tvmx)"),
                           XmlFilesFilter()});
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    InsertFromFile(dialog.selectedFiles().front());
}

} // namespace tvm
