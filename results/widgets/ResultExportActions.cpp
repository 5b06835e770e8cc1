/*
 * Runs the export commands: layout pictures, the clipboard picture, the result lists and the text
 * report. Each handler takes the active sheet from the host, returns silently without a result,
 * asks for a file through RunDialog where it needs one, and leaves the writing to FCommands;
 * exceptions end as a message. The popup commands also need FPointed, which HoldsPointed checks
 * against the current result before use. Nothing here watches the sheet or the solve, so
 * DataExportUpdate has to be called when either changes.
 */
#include "results/widgets/ResultExportActions.h"

#include "engine/RectPacking.h"
#include "platform/FileFilters.h"
#include "platform/MessageService.h"
#include "platform/widgets/EncodingFileDialog.h"
#include "sheets/Sheet.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <exception>

namespace tvm {

namespace {

// In the same order as the filters in RunPictureDialog, because one index picks from both: index 2
// is the PNG filter and the suffix "png". Change the two lists together.
const QStringList& PictureSuffixes() {
    static const QStringList s{QStringLiteral("emf"), QStringLiteral("bmp"), QStringLiteral("png"),
                               QStringLiteral("dxf")};
    return s;
}

// A stored folder that is gone opens its nearest existing parent, else the home folder (a
// dialog given a missing folder would offer its name as the file name).
QString ExistingFolder(const QString& folder) {
    QDir dir(folder);
    while (!dir.exists() && !dir.isRoot() && dir.cdUp()) {
    }
    // An empty path makes QDir stand for the current directory, which exists; the isEmpty test
    // sends that case to the home folder instead.
    return dir.exists() && !folder.isEmpty() ? dir.absolutePath() : QDir::homePath();
}

// Puts the file name above the error text unless the text already holds it in native form, so that
// it is not shown twice.
QString FailureText(const QString& fileName, const std::exception& e) {
    const QString what = QString::fromUtf8(e.what());
    const QString name = QDir::toNativeSeparators(fileName);
    return what.contains(name) ? what : name + QStringLiteral("\n") + what;
}

} // namespace

TResultExportActions::TResultExportActions(TSettingsIniFile& ri, IMessageService& messages, QWidget* window)
    : QObject(window), FCommands(ri), Messages(messages), Window(window) {
    // The caller keeps the dialog and can still read its filter or encoding after this returns. An
    // accepted dialog without a selected file counts as Cancel.
    RunDialog = [](QFileDialog& dialog) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        return dialog.selectedFiles().front();
    };
    // The actions belong to the window, not to this object.
    const auto action = [this](const char* name, const QString& text) {
        auto* a = new QAction(text, Window);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    EditSaveEMF = action("EditSaveEMF", tr("図をファイルに保存(&S)..."));
    EditWMFCopy = action("EditWMFCopy", tr("図をクリップボードへコピー(&E)..."));
    ExportEMF = action("ExportEMF", tr("画像ファイル(&E)..."));
    ToolEMFExport = action("ToolEMFExport", tr("図を画像ファイルへエクスポート(&E)..."));
    ExportPartsData = action("ExportPartsData", tr("探索済み部材リスト(&Q)..."));
    ExportSourcesData = action("ExportSourcesData", tr("探索済み原板リスト(&T)..."));
    ExportRemainderData = action("ExportRemainderData", tr("端材リスト(&U)..."));
    ExportTextReport = action("ExportTextReport", tr("結果のテキストを保存(&L)..."));
    // No layout is pointed at yet; SetPointedLayout enables these two.
    EditSaveEMF->setEnabled(false);
    EditWMFCopy->setEnabled(false);

    connect(EditSaveEMF, &QAction::triggered, this, &TResultExportActions::EditSaveEMFExecute);
    connect(EditWMFCopy, &QAction::triggered, this, &TResultExportActions::EditWMFCopyExecute);
    connect(ExportEMF, &QAction::triggered, this, &TResultExportActions::ExportEMFExecute);
    connect(ToolEMFExport, &QAction::triggered, this, &TResultExportActions::ExportEMFExecute);
    connect(ExportPartsData, &QAction::triggered, this,
            [this] { ExportListExecute(TResultListKind::Parts); });
    connect(ExportSourcesData, &QAction::triggered, this,
            [this] { ExportListExecute(TResultListKind::Sources); });
    connect(ExportRemainderData, &QAction::triggered, this,
            [this] { ExportListExecute(TResultListKind::Remainder); });
    connect(ExportTextReport, &QAction::triggered, this, &TResultExportActions::ExportTextReportExecute);
    // There is no host at this point, so this disables the list and picture exports until a later
    // call finds a result.
    DataExportUpdate();
}

TRectPacking* TResultExportActions::Result() const {
    TSheet* sheet = ActiveSheet();
    return sheet != nullptr ? sheet->RectPacking : nullptr;
}

// Compares addresses and does not dereference FPointed, since the result may have been replaced
// after the popup stored its layout. The handlers call this before they use the pointer.
bool TResultExportActions::HoldsPointed() const {
    const TRectPacking* rp = Result();
    if (rp == nullptr || FPointed == nullptr) return false;
    return std::any_of(rp->PanelSawList.begin(), rp->PanelSawList.end(),
                       [this](const auto& l) { return l.get() == FPointed; });
}

void TResultExportActions::SetPointedLayout(TPanelSaw* layout) {
    FPointed = layout;
    EditSaveEMF->setEnabled(layout != nullptr);
    EditWMFCopy->setEnabled(layout != nullptr);
}

void TResultExportActions::DataExportUpdate() {
    const bool enabled = Result() != nullptr && !(FHost && FHost->RunActive());
    // The text report is not in this list: its action stays enabled, and its handler does nothing
    // without a result.
    for (QAction* a : {ExportPartsData, ExportSourcesData, ExportRemainderData, ExportEMF, ToolEMFExport})
        a->setEnabled(enabled);
}

// Returns the index of the picture type and puts the file into chosen. The index comes back after
// Cancel too, so callers test chosen first.
int TResultExportActions::RunPictureDialog(const QString& fileName, QString& chosen) {
    QFileDialog dialog(Window, tr("図の保存"), ExistingFolder(FCommands.Folder(QStringLiteral("EMF"))));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList filters{QStringLiteral("EMF (*.emf)"), QStringLiteral("BMP (*.bmp)"),
                              QStringLiteral("PNG (*.png)"), QStringLiteral("DXF (*.dxf)")};
    dialog.setNameFilters(filters);
    // Must lie within 0 to 3, as at() does not accept an index outside the list.
    const int index = FCommands.PictureFilterIndex();
    dialog.selectNameFilter(filters.at(index));
    // filterSelected reports only later choices by the user, so the suffix for the first filter is
    // set here.
    dialog.setDefaultSuffix(PictureSuffixes().at(index));
    // A name typed without extension takes the type shown.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& f) {
        dialog.setDefaultSuffix(PictureSuffixes().value(int(filters.indexOf(f)), QStringLiteral("emf")));
    });
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
    chosen = RunDialog(dialog);
    // A filter that is not in the list gives -1, which becomes 0, the EMF type.
    return std::max(0, int(filters.indexOf(dialog.selectedNameFilter())));
}

void TResultExportActions::EditSaveEMFExecute() {
    TRectPacking* rp = Result();
    if (rp == nullptr || rp->PanelSawList.empty() || !HoldsPointed()) return;
    QString file;
    const int filter = RunPictureDialog(FLastPictureName, file);
    if (file.isEmpty()) return;
    // Kept before the save is tried, so the next dialog offers this name even if the save fails.
    FLastPictureName = file;
    try {
        FCommands.SavePicture(*FPointed, file, filter, PictureScale(*ActiveSheet(), *FPointed),
                              FigureOptions());
    } catch (const std::exception& e) {
        Messages.Error(FailureText(file, e));
    }
}

void TResultExportActions::ExportEMFExecute() {
    TRectPacking* rp = Result();
    if (rp == nullptr || rp->PanelSawList.empty()) return;
    QString file;
    // No name is suggested, and FLastPictureName is left alone: it belongs to the single picture
    // command.
    const int filter = RunPictureDialog(QString(), file);
    if (file.isEmpty()) return;
    try {
        // The first layout sets the scale for all pictures. Pictures that fail come back as a
        // list, while an exception ends the whole export and goes to the handler below.
        const QStringList failures = FCommands.SaveAllPictures(
            *rp, file, filter, PictureScale(*ActiveSheet(), *rp->PanelSawList.front()), FigureOptions());
        // The count covers all failures but only the first ten are listed: with 25 failures the
        // message says 25 and shows 10 entries.
        if (!failures.isEmpty())
            Messages.Error(tr("%1 枚の図を保存できませんでした。").arg(failures.size()) +
                           QStringLiteral("\n") + failures.mid(0, 10).join(u'\n'));
    } catch (const std::exception& e) {
        Messages.Error(FailureText(file, e));
    }
}

void TResultExportActions::EditWMFCopyExecute() {
    TRectPacking* rp = Result();
    if (rp == nullptr || rp->PanelSawList.empty() || !HoldsPointed()) return;
    try {
        TFigureExportOptions o = FigureOptions();
        const auto picture = MakeLayoutPicture(*FPointed, PictureScale(*ActiveSheet(), *FPointed), o);
        // The clipboard takes ownership of the mime data.
        QGuiApplication::clipboard()->setMimeData(LayoutPictureMimeData(*picture));
    } catch (const std::exception& e) {
        Messages.Error(QString::fromUtf8(e.what()));
    }
}

void TResultExportActions::ExportListExecute(TResultListKind kind) {
    TSheet* sheet = ActiveSheet();
    if (sheet == nullptr || sheet->RectPacking == nullptr) return;
    const QString title = kind == TResultListKind::Parts ? tr("探索済み部材リストの保存")
                          : kind == TResultListKind::Sources
                              ? tr("探索済み資材リストの保存")
                              : tr("「%1」リストをCSVファイルにエクスポート").arg(tr("残材"));
    // The folder depends on the kind of list, so each kind is looked up under its own stored
    // value.
    TEncodingFileDialog dialog(TEncodingFileDialog::TKind::Save, Window, title,
                               ExistingFolder(FCommands.Folder(TResultExportCommands::ListFolderValue(kind))),
                               {CsvFilesFilter(), TextFilesFilter(), AllFilesFilter()},
                               QStringLiteral("CSV"));
    // The stored encoding is preset here, and the one chosen is read back from the dialog for the
    // export.
    dialog.SetEncodingIndex(FCommands.ExportEncodingIndex());
    const QString file = RunDialog(dialog);
    if (file.isEmpty()) return;
    try {
        FCommands.ExportList(kind, *sheet, file, dialog.EncodingIndex());
    } catch (const std::exception& e) {
        Messages.Error(FailureText(file, e));
    }
}

void TResultExportActions::ExportTextReportExecute() {
    TSheet* sheet = ActiveSheet();
    if (sheet == nullptr || sheet->RectPacking == nullptr) return;
    const QStringList filters{MemoTextFilesFilter(), CsvFilesFilter(), AllFilesFilter()};
    TEncodingFileDialog dialog(TEncodingFileDialog::TKind::Save, Window, tr("結果のテキストを保存"),
                               ExistingFolder(FCommands.Folder(QStringLiteral("LineModeMemo"))), filters,
                               QStringLiteral("TXT"));
    dialog.SetEncodingIndex(FCommands.ExportEncodingIndex());
    // The stored index must be 0, 1 or 2, as at() does not accept others.
    dialog.selectNameFilter(filters.at(FCommands.ReportFilterIndex()));
    const QString file = RunDialog(dialog);
    if (file.isEmpty()) return;
    // An unknown filter counts as the first, the memo text type.
    const int filter = std::max(0, int(filters.indexOf(dialog.selectedNameFilter())));
    try {
        FCommands.ExportTextReport(*sheet, file, dialog.EncodingIndex(), filter,
                                   FHost ? FHost->TextOptions() : TResultTextOptions{});
    } catch (const std::exception& e) {
        Messages.Error(FailureText(file, e));
    }
}

} // namespace tvm
