// The main window's tool bar: the document, edit, find, preview and solve commands
// as buttons with the desktop's icons.

#include "app/widgets/DocumentCommands.h"
#include "app/widgets/PrintCommands.h"
#include "app/widgets/TavelmorinMain.h"
#include "sheets/widgets/FindDialogs.h"
#include "sheets/widgets/ListPages.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>

namespace tvm {

namespace {

// The icon theme looked in when the desktop's own lacks an icon: Debian's default theme.
constexpr const char* FallbackIconTheme = "Adwaita";

// The command's caption without its accelerator and ellipsis, and its shortcut.
QString ToolTipWithShortcut(const QAction& action) {
    QString tip = action.text();
    // The accelerator, in either form: "切り取り(&T)", "&Cut".
    static const QRegularExpression accelerator(QStringLiteral("\\(&.\\)"));
    tip.remove(accelerator);
    tip.remove(u'&');
    if (tip.endsWith(QStringLiteral("..."))) tip.chop(3);
    tip = tip.trimmed();
    if (!action.shortcut().isEmpty())
        tip += QStringLiteral(" (") + action.shortcut().toString(QKeySequence::NativeText) + u')';
    return tip;
}

// Icon themes live in the "icons" folders of the data folders; a platform without a desktop theme
// (offscreen) knows none of them.
void PrepareIconThemes() {
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString icons = QDir(data).filePath(QStringLiteral("icons"));
        if (!paths.contains(icons) && QFileInfo(icons).isDir()) paths << icons;
    }
    QIcon::setThemeSearchPaths(paths);
    // Without a desktop theme, hicolor: the base every icon theme inherits, which leads on to the
    // fallback.
    if (QIcon::themeName().isEmpty()) QIcon::setThemeName(QStringLiteral("hicolor"));
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QString::fromLatin1(FallbackIconTheme));
}

} // namespace

void TMainForm::BuildToolBar() {
    PrepareIconThemes();
    FToolBar = new QToolBar(tr("ツールバー"), this);
    FToolBar->setObjectName(QStringLiteral("ToolBar"));
    FToolBar->setMovable(false);
    FToolBar->setFloatable(false);
    addToolBar(Qt::TopToolBarArea, FToolBar);
    struct TButton {
        QAction* Action;
        const char* Name;
        const char* Icon; // freedesktop icon name
    };
    const TButton groups[][4] = {
        {{FDocuments->FileNew, "FileNewToolButton", "document-new"},
         {FDocuments->FileOpen, "FileOpenToolButton", "document-open"},
         {FDocuments->FileSave, "FileSaveToolButton", "document-save"},
         {}},
        {{FListPages->EditCut, "CutToolButton", "edit-cut"},
         {FListPages->EditCopy, "CopyToolButton", "edit-copy"},
         {FListPages->EditPaste, "PasteToolButton", "edit-paste"},
         {FListPages->EditUndo, "UndoToolButton", "edit-undo"}},
        {{FFinds ? FFinds->EditSearchFind : nullptr, "SearchFindToolButton", "edit-find"},
         {FPrintCommands ? FPrintCommands->FilePrintPreView : nullptr, "PrintPreViewToolButton",
          "document-print-preview"},
         {},
         {}},
        {{ToolSolve, "SolveToolButton", "system-run"},
         {ToolTerminate, "TerminateToolButton", "process-stop"},
         {},
         {}},
    };
    for (const auto& group : groups) {
        if (!FToolBar->actions().isEmpty()) FToolBar->addSeparator();
        for (const TButton& b : group) {
            if (!b.Action) continue;
            if (b.Action->icon().isNull()) b.Action->setIcon(QIcon::fromTheme(QString::fromLatin1(b.Icon)));
            b.Action->setToolTip(ToolTipWithShortcut(*b.Action));
            FToolBar->addAction(b.Action);
            if (QWidget* button = FToolBar->widgetForAction(b.Action))
                button->setObjectName(QString::fromLatin1(b.Name));
        }
    }
}

} // namespace tvm
