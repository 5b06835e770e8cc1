#pragma once
// The rules of the document commands that need no window: which files open
// as what, where a dropped file goes, the name a project is saved under and
// when the user is asked to save first.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tvm {

// The project extension, without the dot.
inline constexpr const char* ProjectExtension = "tvmx";

// What a file is by its extension (any letter case).
enum class TDocumentKind {
    Project,       // ".tvmx": becomes the window's file name
    SheetDocument, // ".xml": opens untitled
    LegacyProject, // ".tvmp": opens untitled
    ListFile,      // ".csv", ".txt", ".text": a list for a grid or the memo
    Other,
};
TDocumentKind DocumentKindOf(const QString& file);

// Why file cannot be opened (missing, a folder, a device or pipe, not
// readable); nothing when it is a readable regular file.
std::optional<QString> OpenProblem(const QString& file);
// Two of the reasons a file is refused, also given by the command line and the error log.
QString NotARegularFileText();    // "通常のファイルではありません."
QString UnreadableTextFileText(); // "読み込めないか、文字コードが無効です."

// What a drop of Files does.
enum class TDropAction {
    Ignored,       // a solve runs
    TooManyFiles,  // more than one file
    OpenDocument,  // a project or sheet document: opened after the save question
    LoadList,      // a list file: loaded into the target below
    NotImportable, // any other file
};
TDropAction DropActionOf(const QStringList& files, bool solveActive);

// The list frames and the memo as targets of a dropped list file.
enum class TDropTarget { None, Parts, Stock, FirstUsageStock, Memo };

// Where a list dropped at point goes. activeFrame is the active grid frame
// (None when no grid page is shown); with the stock or first-usage stock
// frame active the point chooses between the two (rectangles in the
// coordinates of point); without an active frame only a shown memo page takes
// it.
TDropTarget DropTargetOf(TDropTarget activeFrame, QPoint point, QRect stockRect, QRect firstUsageStockRect,
                         bool memoPageShown);

// The name a project is written under: name itself when it ends in ".tvmx"
// (any letter case), else name with ".tvmx" appended.
QString ProjectSaveName(const QString& name);

// The answers of the save question, as the message boxes return them.
enum TSaveAnswer : int { saNotAsked = 0, saCancel = 2, saYes = 6, saNo = 7 };

// The save question before edited work is replaced or the window closes:
// asked only when saving is possible and the document or the memo was edited.
// On Yes Save runs; a save that was cancelled or failed turns the answer into
// Cancel, so the caller never goes on to discard unsaved work.
struct TSaveQuestion {
    bool SaveEnabled = true;
    bool Edited = false;
    bool MemoModified = false;
};
int AskFileSave(const TSaveQuestion& state, const std::function<int()>& ask,
                const std::function<bool()>& save);

} // namespace tvm
