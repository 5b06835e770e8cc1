/*
 * Runs the page setup dialog: builds its tabbed controls, fills them from the print settings and
 * puts the edited settings in force on OK. FEdit is the working copy between the controls and
 * FSetUp: ShowModel writes it to the controls, TakeControls reads them back into it, and
 * OKButtonClick assigns it to FSetUp's settings. A show by the program reloads the settings and
 * refills the sheet list. Handlers that rebuild controls from the model or convert the lengths
 * call TakeControls first, or what the user has just typed would be lost. FBusy blocks OK, Cancel
 * and closing while it is set.
 */
#include "results/widgets/PrintSetUpForm.h"

#include "platform/MessageService.h"
#include "platform/SettingsStore.h"
#include "platform/widgets/DialogButtons.h"
#include "platform/widgets/WindowPosition.h"
#include "results/PrintText.h"
#include "results/widgets/PrinterSetupDialog.h"
#include "sheets/Sheet.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tvm {

namespace {

constexpr const char* kHelpPage = "print-printsetup-jp.html";

// The new box belongs to its parent widget but is not placed yet; the caller still has to add it
// to a layout. The object name is what findChild and style sheets can address it by.
QCheckBox* Check(QWidget* parent, const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

// The dialog owns its TPrintSetUp here. FSetUp is a reference to *FOwnSetUp and FEdit starts from
// FSetUp's settings, so the members have to be initialised in the order FOwnSetUp, FSetUp, FEdit.
TPrintSetUpForm::TPrintSetUpForm(QWidget* parent, IPrintSetUpHost& host)
    : QDialog(parent), FOwnSetUp(std::make_unique<TPrintSetUp>(&host)), FSetUp(*FOwnSetUp),
      FEdit(FSetUp.Settings()) {
    Build();
    ReadSettings();
    ShowModel();
}

// Without a host nothing is read from a store, so the controls show the settings a fresh
// TPrintSetUp starts with. SetHost completes the dialog later.
TPrintSetUpForm::TPrintSetUpForm(QWidget* parent)
    : QDialog(parent), FOwnSetUp(std::make_unique<TPrintSetUp>()), FSetUp(*FOwnSetUp),
      FEdit(FSetUp.Settings()) {
    Build();
    ShowModel();
}

// Works on a TPrintSetUp that belongs to the caller, so that object must outlive the dialog;
// FOwnSetUp stays null. Stored settings are not read until the dialog is shown. The Debug tab,
// hidden by BuildControls, appears just when there is a host in debug mode.
TPrintSetUpForm::TPrintSetUpForm(QWidget* parent, TPrintSetUp& setUp)
    : QDialog(parent), FSetUp(setUp), FEdit(FSetUp.Settings()) {
    Build();
    PageControl->setTabVisible(3, FSetUp.Host() && FSetUp.Host()->DebugMode());
    ShowModel();
}

QAbstractButton* TPrintSetUpForm::DialogHelpButton() const {
    return HelpButton;
}

void TPrintSetUpForm::Build() {
    setObjectName(QStringLiteral("PrintSetUpForm"));
    setWindowTitle(tr("ページ設定"));
    setModal(true);
    // The controls must exist before the lines below, which measure HintMemo and select a tab.
    BuildControls();
    SetFormFont(this);
    // The macro list shows its five lines in the font the window ended up with.
    HintMemo->setFixedHeight(HintMemo->fontMetrics().lineSpacing() * 5 + 2 * HintMemo->frameWidth() +
                             2 * static_cast<int>(HintMemo->document()->documentMargin()) + 6);
    PageControl->setCurrentIndex(0);
}

// Replaces the working copy with the settings FSetUp holds once it has the host, so edits made in
// the controls before this call are dropped. The printer controls are switched only if there is a
// store; otherwise they keep their state.
void TPrintSetUpForm::SetHost(IPrintSetUpHost& host) {
    PageControl->setTabVisible(3, host.DebugMode());
    const bool installed = FSetUp.SetHost(host);
    if (FSetUp.Store()) EnablePrinterControls(installed);
    FEdit = FSetUp.Settings();
    ShowModel();
}

// Creates the controls and connects them, without filling in any settings. The order of the addTab
// calls matters: tabs are addressed by number elsewhere, 2 for the sheet list in OKButtonClick and
// 3 for Debug.
void TPrintSetUpForm::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    layout->addWidget(PageControl);

    // ---- 設定1 ----
    auto* page1 = new QWidget(PageControl);
    auto* grid1 = new QGridLayout(page1);
    auto* unitRow = new QHBoxLayout;
    UnitComboBox = new QComboBox(page1);
    UnitComboBox->setObjectName(QStringLiteral("UnitComboBox"));
    // The item's index is used as the unit: ShowLengths selects item FEdit.Unit and
    // UnitComboBoxChange hands the index to ApplyUnit. The two items must therefore keep their
    // order.
    UnitComboBox->addItems({QStringLiteral("mm"), QStringLiteral("inch")});
    auto* unitLabel = new QLabel(tr("単位(&I)"), page1);
    unitLabel->setBuddy(UnitComboBox);
    unitRow->addWidget(unitLabel);
    unitRow->addWidget(UnitComboBox);
    unitRow->addStretch();
    grid1->addLayout(unitRow, 0, 0, 1, 2);

    MarginGroup = new QGroupBox(tr("余白(&M)"), page1);
    MarginGroup->setObjectName(QStringLiteral("MarginGroup"));
    auto* margins = new QFormLayout(MarginGroup);
    // Box i gets names[i], while the rows below pick the boxes by TPrintLength, so this list has
    // to follow the order of that enumeration.
    const char* names[kPrintLengthCount] = {"TopMarginRzSpinEdit", "BottomMarginRzSpinEdit",
                                            "LeftMarginRzSpinEdit", "RightMarginRzSpinEdit",
                                            "BetweenColumnRzSpinEdit"};
    for (int i = 0; i < kPrintLengthCount; ++i) {
        LengthBoxes[i] = new QDoubleSpinBox(page1);
        LengthBoxes[i]->setObjectName(QString::fromLatin1(names[i]));
        // A typed number counts once the entry is finished, not at each keystroke, so half of a
        // number is not taken as a length.
        LengthBoxes[i]->setKeyboardTracking(false);
    }
    margins->addRow(tr("上"), LengthBoxes[plTopMargin]);
    margins->addRow(tr("下"), LengthBoxes[plBottomMargin]);
    margins->addRow(tr("左"), LengthBoxes[plLeftMargin]);
    margins->addRow(tr("右"), LengthBoxes[plRightMargin]);
    grid1->addWidget(MarginGroup, 1, 0);

    ColumnGroup = new QGroupBox(tr("段組み(&C)"), page1);
    ColumnGroup->setObjectName(QStringLiteral("ColumnGroup"));
    auto* columns = new QFormLayout(ColumnGroup);
    ColumnNumberRzSpinEdit = new QSpinBox(ColumnGroup);
    ColumnNumberRzSpinEdit->setObjectName(QStringLiteral("ColumnNumberRzSpinEdit"));
    ColumnNumberRzSpinEdit->setRange(TPrintSetUpModel::ColumnNumberMin, TPrintSetUpModel::ColumnNumberMax);
    columns->addRow(tr("組数"), ColumnNumberRzSpinEdit);
    // This box was created together with the margins but sits in the column group. Adding it to
    // the layout makes it a child of ColumnGroup, so it is enabled and disabled with that group.
    columns->addRow(tr("間隔"), LengthBoxes[plBetweenColumn]);
    grid1->addWidget(ColumnGroup, 1, 1);

    auto* hf = new QGroupBox(tr("ヘッダー・フッター(&H)"), page1);
    auto* hfGrid = new QGridLayout(hf);
    const char* edits[6] = {"HLEdit", "HCEdit", "HREdit", "FLEdit", "FCEdit", "FREdit"};
    for (int i = 0; i < 6; ++i) {
        HeaderFooterEdits[i] = new QLineEdit(hf);
        HeaderFooterEdits[i]->setObjectName(QString::fromLatin1(edits[i]));
        // Three edits to a row: headers on top, footers below, each left, centre, right. For
        // example i = 4 gives row 1, column 1, which is FCEdit. The text arrays in ShowModel and
        // TakeControls rely on the same order.
        hfGrid->addWidget(HeaderFooterEdits[i], i / 3, i % 3);
    }
    auto* hint = HintMemo = new QPlainTextEdit(hf);
    hint->setObjectName(QStringLiteral("HintMemo"));
    hint->setReadOnly(true);
    hint->setPlainText(tr("ファイル名=&f フォルダ付きのファイル名=&F\n今日の日付=&d 現在の時刻=&t\n"
                          "ページ番号=&p ページ総数=&P\nシート名1=&sn1 シート名2=&sn2\n"
                          "シート毎のページ番号=&sp シート毎のページ総数=&sP"));
    hint->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hfGrid->addWidget(hint, 2, 0, 1, 3);
    grid1->addWidget(hf, 2, 0, 1, 2);

    auto* other = new QFormLayout;
    UnitCostFormatComboBox = new QComboBox(page1);
    UnitCostFormatComboBox->setObjectName(QStringLiteral("UnitCostFormatComboBox"));
    DiagonalDimensionFormatComboBox = new QComboBox(page1);
    DiagonalDimensionFormatComboBox->setObjectName(QStringLiteral("DiagonalDimensionFormatComboBox"));
    for (QComboBox* box : {UnitCostFormatComboBox, DiagonalDimensionFormatComboBox}) {
        // Editable, so a format that is not among the offered items can be typed and shown as
        // well. That is why these two boxes are read and set by text and not by index.
        box->setEditable(true);
        box->addItems(PrintNumberFormatItems());
    }
    other->addRow(tr("単価の書式:"), UnitCostFormatComboBox);
    other->addRow(tr("対角寸法の書式:"), DiagonalDimensionFormatComboBox);
    FigureSpacingUpDown = new QSpinBox(page1);
    FigureSpacingUpDown->setObjectName(QStringLiteral("FigureSpacingUpDown"));
    FigureSpacingUpDown->setRange(TPrintSetUpModel::FigureSpacingMin, TPrintSetUpModel::FigureSpacingMax);
    other->addRow(tr("図と図の間隔:"), FigureSpacingUpDown);
    grid1->addLayout(other, 3, 0);
    auto* buttons1 = new QVBoxLayout;
    PrintFontButton = new QPushButton(tr("フォント(&F)..."), page1);
    PrintFontButton->setObjectName(QStringLiteral("PrintFontButton"));
    PrinterSetupButton = new QPushButton(tr("プリンタ/用紙設定(&P)..."), page1);
    PrinterSetupButton->setObjectName(QStringLiteral("PrinterSetupButton"));
    buttons1->addWidget(PrintFontButton);
    buttons1->addWidget(PrinterSetupButton);
    buttons1->addStretch();
    grid1->addLayout(buttons1, 3, 1);
    PageControl->addTab(page1, tr("設定1"));

    // ---- 設定2 ----
    auto* page2 = new QWidget(PageControl);
    auto* list2 = new QVBoxLayout(page2);
    FixedRatioCheckBox = Check(page2, "FixedRatioCheckBox", tr("図の縮尺を同一にする(&U)"));
    SourceListPrintCheckBox = Check(page2, "SourceListPrintCheckBox", tr("資材一覧の印刷"));
    PartsListPrintCheckBox = Check(page2, "PartsListPrintCheckBox", tr("部材一覧の印刷(&A)"));
    MemoPrintCheckBox = Check(page2, "MemoPrintCheckBox", tr("メモの印刷(&N)"));
    UnitDivYieldCheckBox = Check(page2, "UnitDivYieldCheckBox", tr("歩留まりで割った単価"));
    UnitDivYieldCheckBox->setToolTip(tr("チェックアリは残材部分の価値をゼロとした歩留まり"));
    BoardListSortCheckBox = Check(page2, "BoardListSortCheckBox", tr("部材/資材リストのソート(&B)"));
    BoardListSortCheckBox->setToolTip(tr("サイズの降順でソートします"));
    WordwrapDescriptionCheckBox = Check(page2, "WordwrapDescriptionCheckBox", tr("コメント欄を折り返す(&W)"));
    PrintSizeRemnantesCheckBox = Check(page2, "PrintSizeRemnantesCheckBox", tr("残材のサイズを印刷する(&R)"));
    InsertAColumnBreakInThePartsListCheckBox =
        Check(page2, "InsertAColumnBreakInThePartsListCheckBox", tr("部材一覧で改カラムを入れる(&I)"));
    for (QCheckBox* box :
         {FixedRatioCheckBox, SourceListPrintCheckBox, PartsListPrintCheckBox, MemoPrintCheckBox,
          UnitDivYieldCheckBox, BoardListSortCheckBox, WordwrapDescriptionCheckBox,
          PrintSizeRemnantesCheckBox, InsertAColumnBreakInThePartsListCheckBox})
        list2->addWidget(box);
    auto* figures = new QFormLayout;
    ListPartsInFigure1DComboBox = new QComboBox(page2);
    ListPartsInFigure1DComboBox->setObjectName(QStringLiteral("ListPartsInFigure1DComboBox"));
    // The position of an item is the value kept in the settings, here 0 to 3 and in the 2D box 0
    // to 2. Inserting or reordering items would change the meaning of stored values.
    ListPartsInFigure1DComboBox->addItems({tr("表示しない"), tr("文字が省略されている部材のみ"),
                                           tr("すべて表示・図あり"), tr("すべて表示・図なし")});
    ListPartsInFigure2DComboBox = new QComboBox(page2);
    ListPartsInFigure2DComboBox->setObjectName(QStringLiteral("ListPartsInFigure2DComboBox"));
    ListPartsInFigure2DComboBox->addItems(
        {tr("表示しない"), tr("文字が省略されている部材のみ"), tr("すべて表示")});
    figures->addRow(tr("1D-図ごとの部材リスト:"), ListPartsInFigure1DComboBox);
    figures->addRow(tr("2D-図ごとの部材リスト:"), ListPartsInFigure2DComboBox);
    list2->addLayout(figures);
    list2->addStretch();
    PageControl->addTab(page2, tr("設定2"));

    // ---- 印刷対象と列順 ----
    auto* page3 = new QWidget(PageControl);
    auto* row3 = new QHBoxLayout(page3);
    auto* orderGroup = new QGroupBox(tr("列の順番と印刷する項目"), page3);
    auto* orderLayout = new QVBoxLayout(orderGroup);
    ColumnOrderCheckListBox = new QListWidget(orderGroup);
    ColumnOrderCheckListBox->setObjectName(QStringLiteral("ColumnOrderCheckListBox"));
    ColumnOrderCheckListBox->setDragDropMode(QAbstractItemView::InternalMove);
    orderLayout->addWidget(ColumnOrderCheckListBox);
    auto* orderButtons = new QHBoxLayout;
    auto* up = new QPushButton(tr("▲ 上へ"), orderGroup);
    up->setObjectName(QStringLiteral("ColumnOrderUpButton"));
    auto* down = new QPushButton(tr("▼ 下へ"), orderGroup);
    down->setObjectName(QStringLiteral("ColumnOrderDownButton"));
    auto* defaults = new QPushButton(tr("初期値へ"), orderGroup);
    defaults->setObjectName(QStringLiteral("ColumnOrderDefaultButton"));
    for (QPushButton* b : {up, down, defaults})
        orderButtons->addWidget(b);
    orderLayout->addLayout(orderButtons);
    row3->addWidget(orderGroup);
    auto* sheetGroup = new QGroupBox(tr("印刷対象シート"), page3);
    auto* sheetLayout = new QVBoxLayout(sheetGroup);
    PrintSheetCheckListBox = new QListWidget(sheetGroup);
    PrintSheetCheckListBox->setObjectName(QStringLiteral("PrintSheetCheckListBox"));
    sheetLayout->addWidget(PrintSheetCheckListBox);
    auto* selectAll = new QPushButton(tr("すべて選択"), sheetGroup);
    selectAll->setObjectName(QStringLiteral("SelectAllButton"));
    auto* switching = new QPushButton(tr("選択の切り替え"), sheetGroup);
    switching->setObjectName(QStringLiteral("SwitchingSelectionButton"));
    auto* sheetButtons = new QHBoxLayout;
    sheetButtons->addWidget(selectAll);
    sheetButtons->addWidget(switching);
    sheetLayout->addLayout(sheetButtons);
    row3->addWidget(sheetGroup);
    PageControl->addTab(page3, tr("印刷対象と列順"));

    // ---- Debug ----
    auto* page4 = new QWidget(PageControl);
    auto* list4 = new QVBoxLayout(page4);
    InsQtyFigureInPartsListCheckBox =
        Check(page4, "InsQtyFigureInPartsListCheckBox", tr("図ごとの部材リスト左上に図の数量を再掲載する"));
    list4->addWidget(InsQtyFigureInPartsListCheckBox);
    list4->addStretch();
    PageControl->addTab(page4, QStringLiteral("Debug"));
    // Hidden by number, so this has to come after the fourth addTab. The tab becomes visible only
    // through a host that reports debug mode.
    PageControl->setTabVisible(3, false);

    auto* box = new QDialogButtonBox(this);
    OKButton = box->addButton(OkButtonText(), QDialogButtonBox::AcceptRole);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = box->addButton(CancelButtonText(), QDialogButtonBox::RejectRole);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    HelpButton = box->addButton(HelpButtonText(), QDialogButtonBox::HelpRole);
    HelpButton->setObjectName(QStringLiteral("HelpButton"));
    layout->addWidget(box);

    // The panel is a child of the dialog but in no layout, so it takes no room from the controls.
    // Not being inside PageControl, it also stays enabled when SetBusy disables the tabs.
    ProgressBarPanel = new QFrame(this);
    ProgressBarPanel->setObjectName(QStringLiteral("ProgressBarPanel"));
    ProgressBarPanel->setFrameShape(QFrame::StyledPanel);
    ProgressBarPanel->setAutoFillBackground(true);
    auto* progress = new QVBoxLayout(ProgressBarPanel);
    ProgressBarLabel = new QLabel(PrintDrawingText(), ProgressBarPanel);
    ProgressBar = new QProgressBar(ProgressBarPanel);
    ProgressBar->setRange(0, 10000);
    progress->addWidget(ProgressBarLabel);
    progress->addWidget(ProgressBar);
    ProgressBarPanel->hide();

    // The buttons' own clicks are connected, not the box's accepted and rejected signals, so
    // OKButtonClick can decline to close the dialog.
    connect(OKButton, &QPushButton::clicked, this, &TPrintSetUpForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TPrintSetUpForm::CancelButtonClick);
    connect(HelpButton, &QPushButton::clicked, this, [this] {
        if (IPrintSetUpHost* host = FSetUp.Host()) host->Help(QString::fromLatin1(kHelpPage));
    });
    // The activated signal comes only from a choice by the user. Setting the index in code, as
    // ShowLengths does and as UnitComboBoxChange does to go back to the old unit, therefore does
    // not start a new conversion.
    connect(UnitComboBox, &QComboBox::activated, this, &TPrintSetUpForm::UnitComboBoxChange);
    connect(PrinterSetupButton, &QPushButton::clicked, this, &TPrintSetUpForm::PrinterSetupButtonClick);
    // The font has no control of its own that shows it, so the choice goes straight into FEdit and
    // TakeControls leaves it alone. Like the other edits it takes effect with OK.
    connect(PrintFontButton, &QPushButton::clicked, this, [this] {
        QFont font(FEdit.Font.Name);
        // Qt accepts only point sizes above zero, and pointSize() gives -1 for a font measured in
        // pixels. Both directions are therefore held at 1 or more.
        font.setPointSize(std::max(1, FEdit.Font.Size));
        font.setBold(FEdit.Font.Style & fsBold);
        font.setItalic(FEdit.Font.Style & fsItalic);
        font.setUnderline(FEdit.Font.Style & fsUnderline);
        font.setStrikeOut(FEdit.Font.Style & fsStrikeOut);
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, this);
        if (!ok) return;
        FEdit.Font.Name = chosen.family();
        FEdit.Font.Size = std::max(1, chosen.pointSize());
        // The style is a set of bits: a bold italic font gives fsBold | fsItalic, and a plain one
        // gives 0. The four tests above unpack the same bits.
        FEdit.Font.Style = (chosen.bold() ? fsBold : 0u) | (chosen.italic() ? fsItalic : 0u) |
                           (chosen.underline() ? fsUnderline : 0u) | (chosen.strikeOut() ? fsStrikeOut : 0u);
    });
    connect(selectAll, &QPushButton::clicked, this, &TPrintSetUpForm::SelectAllButtonClick);
    connect(switching, &QPushButton::clicked, this, &TPrintSetUpForm::SwitchingSelectionButtonClick);
    connect(up, &QPushButton::clicked, this, [this] {
        // ShowColumnOrder rebuilds the list from FEdit, so the ticks set since the last reading
        // must be taken over first. The rebuild also loses the selection; the row returned by the
        // move is selected again, so repeated clicks carry the same column further.
        TakeControls();
        const int row = FEdit.ColumnOrder.MoveUp(ColumnOrderCheckListBox->currentRow());
        ShowColumnOrder();
        ColumnOrderCheckListBox->setCurrentRow(row);
    });
    connect(down, &QPushButton::clicked, this, [this] {
        TakeControls();
        const int row = FEdit.ColumnOrder.MoveDown(ColumnOrderCheckListBox->currentRow());
        ShowColumnOrder();
        ColumnOrderCheckListBox->setCurrentRow(row);
    });
    // Replaces the column order and its ticks only. TakeControls is not needed beforehand, because
    // the other controls are not rewritten and the list's present state is meant to go.
    connect(defaults, &QPushButton::clicked, this, [this] {
        FEdit.ColumnOrder.LoadColumnOrder(DefaultColumnOrderText());
        ShowColumnOrder();
    });
    // A drop reorders the list's items; the model follows their keys.
    connect(ColumnOrderCheckListBox->model(), &QAbstractItemModel::rowsMoved, this,
            [this] { TakeControls(); });
}

// Returns the limits of the current printer if they can be had. Otherwise, with askForPrinter set,
// the user is asked once to choose a printer. The result is empty if asking is not wanted or not
// possible (no host, or an unattended run), if the choice is cancelled, or if the chosen device
// gives no usable data.
std::optional<TPrintMarginLimits> TPrintSetUpForm::PrinterLimits(bool askForPrinter) {
    if (auto limits = FSetUp.PrinterLimits()) return limits;
    IPrintSetUpHost* host = FSetUp.Host();
    if (!askForPrinter || !host || host->Unattended()) return std::nullopt;
    host->Messages().Information(tr("プリンタを選択してください."));
    IPrinter& printer = host->ThePrinter();
    TPrinterSetupDialog dialog(printer, this);
    if (!dialog.Execute()) return std::nullopt;
    const auto device = printer.DeviceData();
    if (device && device->Usable()) return MarginLimitsFromDevice(*device);
    return std::nullopt;
}

// Disabling the two groups also disables the length and column boxes inside them, so they need no
// entry of their own.
void TPrintSetUpForm::EnablePrinterControls(bool installed) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{ColumnGroup, MarginGroup, PrintFontButton, PrinterSetupButton})
        w->setEnabled(installed);
}

// Loads the store into FSetUp's settings, not into FEdit; a caller that wants to show the values
// has to copy them, as showEvent does. Without a store neither the settings nor the controls
// change.
void TPrintSetUpForm::ReadSettings() {
    if (!FSetUp.Store()) return;
    EnablePrinterControls(FSetUp.ReadSettings());
}

void TPrintSetUpForm::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Reloading on those would throw away the edits in progress.
    if (!event->spontaneous()) {
        ReadSettings();
        FEdit = FSetUp.Settings();
        ShowModel();
        FillSheetList();
    }
    QDialog::showEvent(event);
}

// Sets up the length boxes from FEdit in its current unit. FShownUnit records that unit, so a unit
// change that fails can be taken back.
void TPrintSetUpForm::ShowLengths() {
    for (int i = 0; i < kPrintLengthCount; ++i) {
        QDoubleSpinBox* box = LengthBoxes[i];
        const TPrintSpin& s = FEdit.Lengths[i];
        const QSignalBlocker block(box);
        // The order counts: the box rounds its range and value to the number of decimals, and
        // setValue clamps to the range. With the old range still in place, a value valid in the
        // new unit could be cut off.
        box->setDecimals(s.Decimals);
        box->setSingleStep(s.Increment);
        // If the maximum has fallen below the minimum, the minimum wins: Min 5 and Max 3 give the
        // range 5 to 5.
        box->setRange(s.Min, std::max(s.Min, s.Max));
        box->setValue(s.Value);
    }
    FShownUnit = FEdit.Unit;
    UnitComboBox->setCurrentIndex(FEdit.Unit);
}

// Rebuilds the list from the model. Each item carries its column key in UserRole, so TakeControls
// can identify it after any move without looking at the translated caption.
void TPrintSetUpForm::ShowColumnOrder() {
    const QSignalBlocker block(ColumnOrderCheckListBox);
    ColumnOrderCheckListBox->clear();
    for (const TPrintColumnEntry& e : FEdit.ColumnOrder.Entries()) {
        auto* item = new QListWidgetItem(ColumnKeyToCaption(e.Key), ColumnOrderCheckListBox);
        item->setData(Qt::UserRole, static_cast<int>(e.Key));
        // Items do not accept drops themselves, so a dragged column lands between two others and
        // does not replace one. A column that is not enabled can still be selected and moved, but
        // its tick is fixed and its text is greyed.
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled;
        if (e.Enabled) flags |= Qt::ItemIsUserCheckable;
        item->setFlags(flags);
        item->setCheckState(e.Checked ? Qt::Checked : Qt::Unchecked);
        if (!e.Enabled) item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
    }
}

// Overwrites the controls with FEdit, apart from the sheet list, which FillSheetList handles. A
// setting added here needs its counterpart in TakeControls, or the user's change to it would not
// reach FEdit.
void TPrintSetUpForm::ShowModel() {
    ShowLengths();
    ColumnNumberRzSpinEdit->setValue(FEdit.ColumnNumber);
    const QString* texts[6] = {&FEdit.HL, &FEdit.HC, &FEdit.HR, &FEdit.FL, &FEdit.FC, &FEdit.FR};
    for (int i = 0; i < 6; ++i)
        HeaderFooterEdits[i]->setText(*texts[i]);
    UnitCostFormatComboBox->setCurrentText(FEdit.UnitCostFormat);
    DiagonalDimensionFormatComboBox->setCurrentText(FEdit.DiagonalDimensionFormat);
    FigureSpacingUpDown->setValue(FEdit.FigureSpacing);
    FixedRatioCheckBox->setChecked(FEdit.FixedRatio);
    SourceListPrintCheckBox->setChecked(FEdit.SourceListPrint);
    PartsListPrintCheckBox->setChecked(FEdit.PartsListPrint);
    MemoPrintCheckBox->setChecked(FEdit.MemoPrint);
    UnitDivYieldCheckBox->setChecked(FEdit.UnitDivYieldCheck);
    BoardListSortCheckBox->setChecked(FEdit.BoardListSort);
    WordwrapDescriptionCheckBox->setChecked(FEdit.WordwrapDescription);
    PrintSizeRemnantesCheckBox->setChecked(FEdit.PrintSizeRemnantes);
    InsertAColumnBreakInThePartsListCheckBox->setChecked(FEdit.InsertAColumnBreakInThePartsList);
    ListPartsInFigure1DComboBox->setCurrentIndex(FEdit.ListPartsInFigure1D);
    ListPartsInFigure2DComboBox->setCurrentIndex(FEdit.ListPartsInFigure2D);
    InsQtyFigureInPartsListCheckBox->setChecked(FEdit.InsQtyFigureInPartsList);
    ShowColumnOrder();
}

// The reverse of ShowModel. It changes FEdit alone, so it may be called at any time without
// touching the settings in force. The unit is not read here: FEdit.Unit changes only through
// ApplyUnit.
void TPrintSetUpForm::TakeControls() {
    // A box the user left alone keeps its exact millimetres.
    for (int i = 0; i < kPrintLengthCount; ++i)
        if (LengthBoxes[i]->value() != FEdit.Lengths[i].Value)
            FEdit.SetLength(static_cast<TPrintLength>(i), LengthBoxes[i]->value());
    FEdit.SetColumnNumber(ColumnNumberRzSpinEdit->value());
    QString* texts[6] = {&FEdit.HL, &FEdit.HC, &FEdit.HR, &FEdit.FL, &FEdit.FC, &FEdit.FR};
    for (int i = 0; i < 6; ++i)
        *texts[i] = HeaderFooterEdits[i]->text();
    FEdit.UnitCostFormat = UnitCostFormatComboBox->currentText();
    FEdit.DiagonalDimensionFormat = DiagonalDimensionFormatComboBox->currentText();
    FEdit.SetFigureSpacing(FigureSpacingUpDown->value());
    FEdit.FixedRatio = FixedRatioCheckBox->isChecked();
    FEdit.SourceListPrint = SourceListPrintCheckBox->isChecked();
    FEdit.PartsListPrint = PartsListPrintCheckBox->isChecked();
    FEdit.MemoPrint = MemoPrintCheckBox->isChecked();
    FEdit.UnitDivYieldCheck = UnitDivYieldCheckBox->isChecked();
    FEdit.BoardListSort = BoardListSortCheckBox->isChecked();
    FEdit.WordwrapDescription = WordwrapDescriptionCheckBox->isChecked();
    FEdit.PrintSizeRemnantes = PrintSizeRemnantesCheckBox->isChecked();
    FEdit.InsertAColumnBreakInThePartsList = InsertAColumnBreakInThePartsListCheckBox->isChecked();
    FEdit.SetListPartsInFigure1D(ListPartsInFigure1DComboBox->currentIndex());
    FEdit.SetListPartsInFigure2D(ListPartsInFigure2DComboBox->currentIndex());
    FEdit.InsQtyFigureInPartsList = InsQtyFigureInPartsListCheckBox->isChecked();
    // The list's order and ticks, by key.
    QStringList lines;
    for (int i = 0; i < ColumnOrderCheckListBox->count(); ++i) {
        const QListWidgetItem* item = ColumnOrderCheckListBox->item(i);
        const auto key = static_cast<TPrintColumnKey>(item->data(Qt::UserRole).toInt());
        // Builds the text form that LoadColumnOrder reads, one line per column from top to bottom:
        // a ticked item gives its key name followed by "=True", an unticked one "=False".
        lines << ColumnKeyName(key) +
                     (item->checkState() == Qt::Checked ? QStringLiteral("=True") : QStringLiteral("=False"));
    }
    // Only a complete list replaces the order. If items are missing or surplus, FEdit keeps the
    // order it had.
    if (lines.size() == kPrintColumnCount)
        FEdit.ColumnOrder.LoadColumnOrder(lines.join(QStringLiteral("\r\n")));
    // Derived from the column order, so it has to be computed after the order has been loaded.
    FEdit.PrintColNum = FEdit.ColumnOrder.ColumnOrderToColNum();
}

// Lists the host's sheets. The items hold plain pointers without owning the sheets, and
// OKButtonClick writes through them, so the sheets must live as long as the list is in use.
// Without a host the list is left empty.
void TPrintSetUpForm::FillSheetList() {
    PrintSheetCheckListBox->clear();
    if (!FSetUp.Host()) return;
    for (const TPrintSheetChoice& c : FSetUp.Host()->Sheets()) {
        auto* item = new QListWidgetItem(c.Caption, PrintSheetCheckListBox);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(c.Sheet)));
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
        // A sheet without a result is shown but cannot be chosen, and it starts unticked even if
        // its PrintingTarget is set. The flag is also kept in UserRole + 1 for OKButtonClick.
        if (c.HasResult) flags |= Qt::ItemIsEnabled;
        item->setFlags(flags);
        item->setCheckState(c.HasResult && c.Sheet && c.Sheet->PrintingTarget ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::UserRole + 1, c.HasResult);
    }
}

void TPrintSetUpForm::UnitComboBoxChange() {
    // The boxes still show lengths in the old unit and FEdit.Unit has not changed yet, so they are
    // read before ApplyUnit converts anything.
    TakeControls();
    const auto limits = PrinterLimits(true);
    const bool installed = FSetUp.Host() && FSetUp.Host()->ThePrinter().PrinterCount() > 0;
    // With a printer installed, the unit is not changed without its margin limits; the combo box
    // goes back to the unit the boxes still show. With no printer at all the change goes ahead
    // without limits.
    if (!limits && installed) {
        UnitComboBox->setCurrentIndex(FShownUnit);
        return;
    }
    FEdit.ApplyUnit(UnitComboBox->currentIndex(), installed, limits);
    ShowLengths();
}

void TPrintSetUpForm::PrinterSetupButtonClick() {
    TakeControls();
    if (!FSetUp.Host()) return;
    TPrinterSetupDialog dialog(FSetUp.Host()->ThePrinter(), this);
    if (!dialog.Execute()) return;
    const auto limits = PrinterLimits(true);
    // The unit stays the same; the call is made to bring the lengths under the limits of the newly
    // chosen printer. If no limits can be had, the lengths stay as they are.
    if (limits) FEdit.ApplyUnit(FEdit.Unit, true, limits);
    ShowLengths();
}

// Setting a tick in code ignores the item flags, so sheets without a result get one too.
// OKButtonClick passes over those by their stored flag.
void TPrintSetUpForm::SelectAllButtonClick() {
    for (int i = 0; i < PrintSheetCheckListBox->count(); ++i)
        PrintSheetCheckListBox->item(i)->setCheckState(Qt::Checked);
}

void TPrintSetUpForm::SwitchingSelectionButtonClick() {
    for (int i = 0; i < PrintSheetCheckListBox->count(); ++i) {
        QListWidgetItem* item = PrintSheetCheckListBox->item(i);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

// Works in a fixed order: mark the sheets, put the settings in force, store them, then check that
// a sheet is ticked. If none is, the dialog stays open on the sheet tab and Changed is not
// emitted, although the settings have already been taken over. An empty list counts as none
// ticked.
void TPrintSetUpForm::OKButtonClick() {
    if (FBusy) return;
    bool anyChecked = false;
    for (int i = 0; i < PrintSheetCheckListBox->count(); ++i) {
        QListWidgetItem* item = PrintSheetCheckListBox->item(i);
        auto* sheet = static_cast<TSheet*>(item->data(Qt::UserRole).value<void*>());
        // Sheets without a result keep their PrintingTarget as it was and do not count as ticked.
        if (!sheet || !item->data(Qt::UserRole + 1).toBool()) continue;
        sheet->PrintingTarget = item->checkState() == Qt::Checked;
        anyChecked = anyChecked || sheet->PrintingTarget;
    }
    TakeControls();
    FSetUp.Settings() = FEdit;
    if (TSettingsIniFile* RI = FSetUp.Store()) FSetUp.Settings().WriteReg(*RI);
    if (!anyChecked) {
        PageControl->setCurrentIndex(2);
        if (IPrintSetUpHost* host = FSetUp.Host())
            host->Messages().Warning(tr("少なくとも1つは印刷するシートをチェックしてください."),
                                     windowTitle());
        return;
    }
    // Emitted before the dialog closes and after the settings are in place, so listeners find the
    // new values.
    emit FSetUp.Changed();
    QDialog::done(QDialog::Accepted);
}

void TPrintSetUpForm::CancelButtonClick() {
    if (FBusy) return;
    // The stored printer is selected again; the settings in force stay as they were.
    if (TSettingsIniFile* RI = FSetUp.Store()) RestoreStoredPrinter(FSetUp.Host()->ThePrinter(), *RI);
    // Calls the base class directly. The dialog's own done() sends a visible dialog's rejection
    // back to this method, and the two would call each other without end.
    QDialog::done(QDialog::Rejected);
}

// Since QDialog's reject() ends here, the stored printer is selected again on these ways out too,
// and a busy dialog stays open because CancelButtonClick returns at once. A hidden dialog, or any
// other result, goes straight to the base class.
void TPrintSetUpForm::done(int result) {
    // Esc and the close box are Cancel.
    if (result == QDialog::Rejected && isVisible()) {
        CancelButtonClick();
        return;
    }
    QDialog::done(result);
}

// When not busy, the base class turns the close into reject(), which leads through done() to
// CancelButtonClick.
void TPrintSetUpForm::closeEvent(QCloseEvent* event) {
    if (FBusy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// F1 is used up here even without a host. Other keys go to QDialog, which handles Esc and Enter.
void TPrintSetUpForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        if (IPrintSetUpHost* host = FSetUp.Host()) host->Help(QString::fromLatin1(kHelpPage));
        return;
    }
    QDialog::keyPressEvent(event);
}

// Disabling the buttons is not enough, because Esc and the close box do not pass through them;
// FBusy stops those. Switching on does not show the progress panel, but switching off hides it.
// Controls that EnablePrinterControls turned off stay off when PageControl is enabled again.
void TPrintSetUpForm::SetBusy(bool busy) {
    FBusy = busy;
    for (QWidget* w : std::initializer_list<QWidget*>{OKButton, CancelButton, HelpButton, PageControl})
        w->setEnabled(!busy);
    if (!busy) ProgressBarPanel->hide();
}

} // namespace tvm
