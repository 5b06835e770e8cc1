#include "app/DocumentFiles.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tvm {

namespace {

QString Tr(const char* Text) {
    return QCoreApplication::translate("DocumentFiles", Text);
}

} // namespace

TDocumentKind DocumentKindOf(const QString& File) {
    const QString ext = QFileInfo(File).suffix().toLower();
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

std::optional<QString> OpenProblem(const QString& File) {
    const QFileInfo info(File);
    if (!info.exists()) return Tr(QT_TRANSLATE_NOOP("DocumentFiles", "ファイルが見つかりません."));
    if (info.isDir()) return Tr(QT_TRANSLATE_NOOP("DocumentFiles", "フォルダーは開けません."));
    if (!info.isFile()) return NotARegularFileText();
    if (!info.isReadable())
        return Tr(QT_TRANSLATE_NOOP("DocumentFiles", "ファイルを読み込む権限がありません."));
    return std::nullopt;
}

TDropAction DropActionOf(const QStringList& Files, bool SolveActive) {
    if (SolveActive || Files.isEmpty()) return TDropAction::Ignored;
    if (Files.size() > 1) return TDropAction::TooManyFiles;
    switch (DocumentKindOf(Files.front())) {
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

TDropTarget DropTargetOf(TDropTarget ActiveFrame, QPoint Point, QRect StockRect, QRect FirstUsageStockRect,
                         bool MemoPageShown) {
    switch (ActiveFrame) {
    case TDropTarget::Parts:
        return TDropTarget::Parts;
    case TDropTarget::Stock:
    case TDropTarget::FirstUsageStock:
        if (FirstUsageStockRect.contains(Point)) return TDropTarget::FirstUsageStock;
        if (StockRect.contains(Point)) return TDropTarget::Stock;
        return ActiveFrame;
    case TDropTarget::Memo:
        return TDropTarget::Memo;
    case TDropTarget::None:
        break;
    }
    return MemoPageShown ? TDropTarget::Memo : TDropTarget::None;
}

QString ProjectSaveName(const QString& Name) {
    if (QFileInfo(Name).suffix().compare(QLatin1String(ProjectExtension), Qt::CaseInsensitive) == 0)
        return Name;
    return Name + QLatin1Char('.') + QLatin1String(ProjectExtension);
}

int AskFileSave(const TSaveQuestion& State, const std::function<int()>& Ask,
                const std::function<bool()>& Save) {
    if (!State.SaveEnabled || !(State.Edited || State.MemoModified)) return saNotAsked;
    const int answer = Ask();
    if (answer == saYes && !Save()) return saCancel;
    return answer;
}

} // namespace tvm
