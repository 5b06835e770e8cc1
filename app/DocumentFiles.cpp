/*
 * Decides how document files are treated without touching a window: the extension gives the kind,
 * the kind gives the action of a drop, and the pointer position gives the target of a dropped
 * list. The functions keep no state; callers pass in what they know and act on the answer. Asking
 * and saving are callbacks for the same reason.
 */
#include "app/DocumentFiles.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tvm {

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("DocumentFiles", text);
}

} // namespace

TDocumentKind DocumentKindOf(const QString& file) {
    // Only the part after the last dot counts, so "a.tvmx.csv" is a list file.
    const QString ext = QFileInfo(file).suffix().toLower();
    if (ext == QLatin1String(ProjectExtension)) return TDocumentKind::Project;
    if (ext == QLatin1String("xml")) return TDocumentKind::SheetDocument;
    if (ext == QLatin1String("tvmp")) return TDocumentKind::LegacyProject;
    if (ext == QLatin1String("csv") || ext == QLatin1String("txt") || ext == QLatin1String("text"))
        return TDocumentKind::ListFile;
    return TDocumentKind::Other;
}

QString NotARegularFileText() {
    return Tr(QT_TRANSLATE_NOOP("DocumentFiles", "通常のファイルではありません."));
}

QString UnreadableTextFileText() {
    return Tr(QT_TRANSLATE_NOOP("DocumentFiles", "読み込めないか、文字コードが無効です."));
}

std::optional<QString> OpenProblem(const QString& file) {
    const QFileInfo info(file);
    // The order picks the most exact reason: a folder is no regular file either, so it has to be
    // tested before isFile.
    if (!info.exists()) return Tr(QT_TRANSLATE_NOOP("DocumentFiles", "ファイルが見つかりません."));
    if (info.isDir()) return Tr(QT_TRANSLATE_NOOP("DocumentFiles", "フォルダーは開けません."));
    if (!info.isFile()) return NotARegularFileText();
    if (!info.isReadable())
        return Tr(QT_TRANSLATE_NOOP("DocumentFiles", "ファイルを読み込む権限がありません."));
    return std::nullopt;
}

TDropAction DropActionOf(const QStringList& files, bool solveActive) {
    // A running solve outranks the count, so several files dropped then are ignored rather than
    // reported as too many.
    if (solveActive || files.isEmpty()) return TDropAction::Ignored;
    if (files.size() > 1) return TDropAction::TooManyFiles;
    switch (DocumentKindOf(files.front())) {
    case TDocumentKind::Project:
    case TDocumentKind::SheetDocument:
    case TDocumentKind::LegacyProject:
        return TDropAction::OpenDocument;
    case TDocumentKind::ListFile:
        return TDropAction::LoadList;
    case TDocumentKind::Other:
        break;
    }
    return TDropAction::NotImportable;
}

TDropTarget DropTargetOf(TDropTarget activeFrame, QPoint point, QRect stockRect, QRect firstUsageStockRect,
                         bool memoPageShown) {
    switch (activeFrame) {
    case TDropTarget::Parts:
        return TDropTarget::Parts;
    case TDropTarget::Stock:
    case TDropTarget::FirstUsageStock:
        // The first-usage frame wins where both rectangles hold the point; a point outside both
        // goes to the active frame.
        if (firstUsageStockRect.contains(point)) return TDropTarget::FirstUsageStock;
        if (stockRect.contains(point)) return TDropTarget::Stock;
        return activeFrame;
    case TDropTarget::Memo:
        return TDropTarget::Memo;
    case TDropTarget::None:
        break;
    }
    return memoPageShown ? TDropTarget::Memo : TDropTarget::None;
}

QString ProjectSaveName(const QString& name) {
    if (QFileInfo(name).suffix().compare(QLatin1String(ProjectExtension), Qt::CaseInsensitive) == 0)
        return name;
    // Appends and never replaces: "plan.v2" becomes "plan.v2.tvmx", while "PLAN.TVMX" is kept as
    // typed.
    return name + QLatin1Char('.') + QLatin1String(ProjectExtension);
}

int AskFileSave(const TSaveQuestion& state, const std::function<int()>& ask,
                const std::function<bool()>& save) {
    // When saving is disabled the question is skipped even for edited work, and the caller gets
    // saNotAsked.
    if (!state.SaveEnabled || !(state.Edited || state.MemoModified)) return saNotAsked;
    const int answer = ask();
    // Save runs on Yes alone; No and Cancel are handed back as they came.
    if (answer == saYes && !save()) return saCancel;
    return answer;
}

} // namespace tvm
