// The sheet commands and the tab bar's behaviour: switching sheets (the leaving sheet is stored,
// the new one loaded), adding, deleting, renaming, reordering, navigating, and writing or
// inserting sheet documents. The sheet book keeps the tabs; the tab bar shows them.
#pragma once

#include "sheets/Sheet.h"
#include "sheets/SheetTabs.h"
#include "sheets/widgets/SheetTabBar.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>

class QAction;
class QMenu;
class QWidget;

namespace tvm {

class IMessageService;
class TSettingsIniFile;
class TSheetBook;
class TSheetPropertyForm;
class ISheetPropertyHost;
class TSheetTabBar;

// What the commands need of the main window.
class ISheetCommandsHost {
public:
    virtual ~ISheetCommandsHost() = default;
    virtual bool RunActive() const = 0;
    virtual IMessageService& Messages() = 0;
    // The views' state of the leaving sheet goes into it (grid positions, scroll positions).
    virtual void StoreSheetViews(PSheet sheet) = 0;
    // Every view shows the active sheet (frames, grid settings, zoom, its result).
    virtual void ShowActiveSheet() = 0;
    // After a tab change the views take back what the shown sheet stored of them.
    virtual void RestoreSheetViews(PSheet) {}
    // Writes the sheet as a sheet document; throws std::exception with the reason.
    virtual void SaveSheetDocument(const QString& fileName, PSheet sheet) = 0;
    // Reads a sheet document into the new sheet; returns a message for the user (may be empty);
    // throws std::exception when the document cannot be read.
    virtual std::string LoadSheetDocument(const QString& fileName, PSheet sheet) = 0;
    // Adds every sheet of a project container as new tabs after the last; throws on failure.
    virtual void LoadProjectSheets(const QString& fileName) = 0;
    // What the sheet settings dialog needs of the window.
    virtual ISheetPropertyHost& PropertyHost() = 0;
    // The sheet settings dialog, made when a command first needs it (after the window); none:
    // the commands that need it do nothing.
    virtual TSheetPropertyForm* PropertyDialog() = 0;
    // Gives the dialog the options in force before it is shown (name candidates, colours).
    virtual void PrepareSheetDialog(TSheetPropertyForm&) {}
};

class TSheetCommands : public QObject, private ITabChangeVeto {
    Q_OBJECT
public:
    TSheetCommands(TSheetBook& book, TSheetTabBar& bar, ISheetCommandsHost& host, QWidget* window);
    ~TSheetCommands() override;

    QAction* SheetAddStocksType = nullptr;
    QAction* SheetDeleteStocksType = nullptr;
    QAction* SheetChangeStocksType = nullptr;
    QAction* SheetNextPage = nullptr;
    QAction* SheetPriorPage = nullptr;
    QAction* SheetExportXML = nullptr;
    QAction* SheetImport = nullptr;
    QMenu* TabControlPopupMenu = nullptr;
    // Shows the sheet settings dialog modally; true for OK.
    std::function<bool(QDialog&)> RunDialog = [](QDialog& d) { return d.exec() == QDialog::Accepted; };

    // The tab bar shows the book's tabs anew, the active sheet's tab current. The commands
    // follow every change of the book's tabs with one of these, once per turn of the event loop.
    void SyncTabBar();
    // The tabs in the sheets' colours (marked ones distinguished).
    void SetRzTabSelectedColor();
    // Enables the actions for the tab count, the current tab and a running solve.
    void UpdateActions();
    int CurrentTab() const;
    // Makes a tab current the way a click does (the leaving sheet stored first).
    void SwitchTo(int index);

    // The commands; the dialogs are modal. Adding and the properties return whether OK was chosen.
    bool AddSheet();
    bool ChangeSheetProperties();
    void DeleteSheets();
    void NextSheet();
    void PriorSheet();
    bool ExportSheet(const QString& fileName);
    void InsertFromFile(const QString& fileName);

private:
    bool TabChanging(int current, int target, const TRzTabMouse& press) override;
    void TabChanged(int index);
    void TabMoved(int from, int to);
    void StoreActiveSheet();
    void RenumberTabs();
    void ExportWithDialog();
    void InsertWithDialog();
    TSheetPropertyForm* Dialog();
    void QueueTabSync();

    TSheetBook& Book;
    TSheetTabBar& Bar;
    QPointer<TSheetTabBar> FBarAlive;
    ISheetCommandsHost& Host;
    QWidget* Window;
    bool FSyncing = false;
    bool FTabSyncQueued = false;
};

} // namespace tvm
