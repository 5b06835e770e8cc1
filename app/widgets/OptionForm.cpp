/*
 * Moves the program's settings between the settings store, a TOptionsModel and the dialog's
 * controls, and puts them into force. The constructor builds the pages and fills them; each
 * showing runs FormShow, which reads the store again and takes the snapshot that ApplyOptions
 * later hands to CommitOptions. OK takes the controls into the model and then runs ApplyOptions,
 * while Cancel puts the stored values back into model and controls. The model is the main window's
 * own where it has one, so a change to Options is a change for the program. FFilling is raised
 * while code sets the controls, to keep their handlers from asking or informing the user.
 */
#include "app/widgets/OptionForm.h"

#include "app/AppServices.h"
#include "app/Language.h"
#include "app/OptionsService.h"
#include "app/ProjectFilesHost.h"
#include "app/UpdateCheck.h"
#include "app/widgets/DocumentCommands.h"
#include "app/widgets/HelpCommands.h"
#include "app/widgets/ProgramWindows.h"
#include "app/widgets/TavelmorinMain.h"
#include "engine/RectPacking.h"
#include "platform/CommandSwitches.h"
#include "platform/QtColor.h"
#include "platform/SettingsStore.h"
#include "platform/widgets/DialogButtons.h"
#include "platform/widgets/WindowPosition.h"
#include "results/widgets/ResultPane.h"
#include "results/widgets/SetPartsColorForm.h"
#include "sheets/SheetBook.h"
#include "sheets/SheetData.h"
#include "sheets/widgets/BoardSizeSetFrame.h"
#include "sheets/widgets/ListPages.h"
#include "sheets/widgets/SheetCommands.h"
#include "sheets/widgets/SheetPropertyForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <optional>

namespace tvm {

QAbstractButton* TOptionForm::DialogHelpButton() const {
    return HelpButton;
}

// "Windows" is added when the factory lacks it, because ShowModel falls back to that name for a
// stored style that is not in the list. The check ignores case, so a differently written key does
// not give a second entry.
QStringList AvailableStyleNames() {
    QStringList names = QStyleFactory::keys();
    if (!names.contains(QStringLiteral("Windows"), Qt::CaseInsensitive)) names << QStringLiteral("Windows");
    names.sort(Qt::CaseInsensitive);
    return names;
}

namespace {

// One line across the item, in the pen of the combo's group.
QIcon LineStyleIcon(int index, int width, const QColor& color, const QSize& size) {
    // A new pixmap holds undefined pixels until it is filled, so the transparent fill has to come
    // before the painter.
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    QPen pen(color, width, QtPenStyle(ComboIndexToPenStyle(index)), Qt::SquareCap);
    p.setPen(pen);
    // For the 96 x 12 icon of the line combos this gives y = 6 and a line from x = 2 to x = 93,
    // two pixels free at either end.
    const int y = size.height() / 2;
    p.drawLine(2, y, size.width() - 3, y);
    return QIcon(pixmap);
}

QStringList SortedLines(const QString& text) {
    // "\r\n" stands first among the alternatives so that the pair counts as one break: "b\r\na"
    // gives two lines, not three with an empty one between.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // A stable sort keeps lines that differ only in case in the order they were typed: "b", "A",
    // "a" becomes "A", "a", "b". Blank lines are kept and come first; MemoLines drops them when
    // the lists are put to use.
    std::stable_sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return lines;
}

} // namespace

// A button that shows its colour as a swatch and as hex text, and opens the colour dialog on a
// click. Changed tells of a colour picked by the user; SetValue called from code is silent, so
// such a caller redraws whatever depends on the colour itself.
TColorBox::TColorBox(QWidget* parent) : QPushButton(parent) {
    setMinimumWidth(96);
    connect(this, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(ToQColor(FValue), this);
        // A cancelled colour dialog returns an invalid colour; the value then stays and Changed is
        // not emitted.
        if (!c.isValid()) return;
        SetValue(ToTColor(c));
        emit Changed();
    });
    SetValue(0);
}

void TColorBox::SetValue(TColor value) {
    // Only the low 24 bits are kept, so a symbolic colour cannot be held here: 0xFF00000F would
    // become 0x00000F.
    FValue = value & 0xFFFFFF;
    QPixmap swatch(40, 14);
    swatch.fill(ToQColor(FValue));
    // An outline is one pixel larger than the size given, so 39 x 13 frames the whole 40 x 14
    // swatch. The unnamed painter ends with this statement, before the pixmap is copied into the
    // icon.
    QPainter(&swatch).drawRect(0, 0, 39, 13);
    setIcon(QIcon(swatch));
    setIconSize(swatch.size());
    setText(ToQColor(FValue).name(QColor::HexRgb).toUpper());
}

namespace {

// The options of the dialog's main window, else a model of the dialog's own.
TOptionsModel& OptionsFor(QWidget* parent, std::unique_ptr<TOptionsModel>& own) {
    // Gives a reference that must stay valid as long as the dialog. Without a main window, or
    // before it has options, the model is made here and held by the caller's pointer; otherwise
    // that pointer stays empty and the main window's model is shared.
    TMainForm* main = qobject_cast<TMainForm*>(parent);
    if (main && main->HasOptions()) return main->OptionsService().Model();
    own = std::make_unique<TOptionsModel>();
    return *own;
}

} // namespace

// OptionsFor may fill FOwnOptions while Options is being initialised, so FOwnOptions has to be
// declared before Options in the class. All pages are built before the first ShowModel, which
// writes to controls on each of them.
TOptionForm::TOptionForm(QWidget* parent) : QDialog(parent), Options(OptionsFor(parent, FOwnOptions)) {
    setObjectName(QStringLiteral("OptionForm"));
    setWindowTitle(tr("オプション"));
    setModal(true);
    SetFormFont(this);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    BuildViewPage();
    BuildLayoutPage();
    BuildNamesPage();
    BuildGeneralPage();
    BuildDebugPages();

    HelpButton = new QPushButton(HelpButtonText(), this);
    SheetPropertyButton = new QPushButton(tr("シートのプロパティ..."), this);
    SheetPropertyButton->setToolTip(tr("1/２次元・部材の回転"));
    CancelButton = new QPushButton(CancelButtonText(), this);
    OKButton = new QPushButton(OkButtonText(), this);
    OKButton->setDefault(true);
    HelpButton->setObjectName(QStringLiteral("HelpButton"));
    SheetPropertyButton->setObjectName(QStringLiteral("SheetPropertyButton"));
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    OKButton->setObjectName(QStringLiteral("OKButton"));
    connect(OKButton, &QPushButton::clicked, this, &TOptionForm::accept);
    connect(CancelButton, &QPushButton::clicked, this, &TOptionForm::reject);
    connect(HelpButton, &QPushButton::clicked, this, [this] {
        // The help needs the main window for its messages and the store for the base address,
        // which is read at each click, so a changed setting counts at once.
        if (!Main() || !Store()) return;
        QString address = TInternetAddresses::Read(*Store()).OnlineHelp;
        // The page's path is joined to a base with exactly one slash: "base" and "base/" both lead
        // to "base/options/options_view.html". An empty base is passed on as it is, together with
        // the text for a missing address.
        if (!address.isEmpty()) {
            if (!address.endsWith(u'/')) address += u'/';
            address += HelpPagePath();
        }
        TDesktopBrowser browser(this);
        OpenInternetAddress(Main()->Messages(), browser, address, NoHelpAddressText());
    });
    connect(SheetPropertyButton, &QPushButton::clicked, this, [this] {
        // Triggers the sheet command's own action instead of repeating its work; the options
        // dialog stays open meanwhile.
        if (Main() && Main()->SheetCommands()) Main()->SheetCommands()->SheetChangeStocksType->trigger();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HelpButton);
    buttons->addWidget(SheetPropertyButton);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttons);
    // The dialog keeps the size its layout asks for and cannot be resized by the user; it follows
    // when FormShow adds or removes the debug pages.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The size order is read here by itself because ReadReg below keeps the value already in the
    // model. Without this line the dialog would show the model's order instead of the stored one.
    if (TSettingsIniFile* ri = Store())
        Options.SwapXYToggleSwitch = ri->ReadBool(QStringLiteral("Option"), QStringLiteral("SwapXY"), false);
    // Made after the start, the dialog still tells a change from the size order this run started with.
    TMainForm* main = Main();
    // The value the swap button is compared with when it is toggled. With the main window's model
    // it is the order at the program's start: after a start with false, switching to true tells of
    // the restart, and switching back to false says nothing. With a model of its own the dialog
    // takes the value just read.
    FStoredSwapXY = main && main->HasOptions() && &main->OptionsService().Model() == &Options
                        ? main->OptionsService().SwapXYAtStart()
                        : Options.SwapXYToggleSwitch;
    // FormShow does the same again at each showing. This first fill lets OKButtonClick run on a
    // dialog that was made but not yet shown, as ApplyOptionsAsAfterOK may do: the style name is
    // then read from the combo.
    ReadReg();
    ShowModel(Options);
    PageControl->setCurrentIndex(0);
}

// Null when the dialog has no parent or one of another type; the callers test for it and go
// without the main window's part.
TMainForm* TOptionForm::Main() const {
    return qobject_cast<TMainForm*>(parentWidget());
}

// A store set in FRI goes before the main window's. Null means there is none, and reading and
// writing the settings are then skipped.
TSettingsIniFile* TOptionForm::Store() const {
    if (FRI) return FRI;
    return Main() && Main()->RI() ? Main()->RI() : nullptr;
}

// Without a main window no switch counts as given, so the debug pages stay away.
bool TOptionForm::SwitchGiven(const QString& aSwitch) const {
    return Main() && Main()->FindCmdLineSwitchEx(aSwitch);
}

bool TOptionForm::DebugMode() const {
    return SwitchGiven(SwitchDebugMode);
}

// ---- Pages ----

void TOptionForm::BuildViewPage() {
    ViewTabSeet = new QWidget;
    ViewTabSeet->setObjectName(QStringLiteral("ViewTabSeet"));
    PageControl->addTab(ViewTabSeet, tr("表示"));

    ViewMemoCheckBox = new QCheckBox(tr("メモの表示(&M)"));
    ViewSPListCheckBox = new QCheckBox(tr("残材リストの表示(&S)"));
    YieldPerStocksCheckBox = new QCheckBox(tr("カットレイアウト図ごとに歩留まりを表示する(&P)"));

    auto* minSize = new QGroupBox(tr("指定のサイズ未満を省略する"));
    auto* formats = new QTabWidget;
    // The edits are handed back through references to the member pointers, so each call fills two
    // members. The three pages are separate settings, one pair of limits for each number format;
    // nothing is converted between them.
    auto pair = [&](const QString& title, QLineEdit*& width, QLineEdit*& area) {
        auto* page = new QWidget;
        auto* form = new QFormLayout(page);
        width = new QLineEdit;
        area = new QLineEdit;
        form->addRow(tr("長さ(&L): "), width);
        form->addRow(tr("面積(&A): "), area);
        formats->addTab(page, title);
    };
    pair(tr("汎用小数点"), DecimalsMinSpWidthEdit, DecimalsMinSpAreaEdit);
    pair(tr("小数点インチ"), DecimalInchesMinSpWidthEdit, DecimalInchesMinSpAreaEdit);
    pair(tr("分数インチ"), FactionalInchesMinSpWidthEdit, FactionalInchesMinSpAreaEdit);
    (new QVBoxLayout(minSize))->addWidget(formats);

    DuplicateSizeColorBox = new TColorBox(this);
    CannotConvertNumberColorBox = new TColorBox(this);
    auto* colours = new QFormLayout;
    colours->addRow(tr("行の上下でサイズが重複しているときの文字色(&O) :"), DuplicateSizeColorBox);
    colours->addRow(tr("数値に変換できない文字色(&C) :"), CannotConvertNumberColorBox);

    auto* sizeNames = new QGroupBox(tr("2Dサイズの表記法"));
    HorizontalLabeledEdit = new QLineEdit;
    VerticalLabeledEdit = new QLineEdit;
    // The default caption is only a placeholder: an empty field stays empty in text(), so
    // TakeModel stores an empty text and not the default.
    HorizontalLabeledEdit->setPlaceholderText(QString::fromStdString(DefaultWidthCaption()));
    VerticalLabeledEdit->setPlaceholderText(QString::fromStdString(DefaultHeightCaption()));
    auto* sizeForm = new QFormLayout(sizeNames);
    sizeForm->addRow(tr("&X："), HorizontalLabeledEdit);
    sizeForm->addRow(tr("&Y："), VerticalLabeledEdit);

    auto* classifiers = new QGroupBox(tr("助数詞"));
    Classifier1DLabeledEdit = new QLineEdit;
    Classifier2DLabeledEdit = new QLineEdit;
    Classifier1DLabeledEdit->setPlaceholderText(QString::fromStdString(DefaultClassifier1D()));
    Classifier2DLabeledEdit->setPlaceholderText(QString::fromStdString(DefaultClassifier2D()));
    auto* classForm = new QFormLayout(classifiers);
    classForm->addRow(tr("&1次元："), Classifier1DLabeledEdit);
    classForm->addRow(tr("&2次元："), Classifier2DLabeledEdit);

    auto* titles = new QGroupBox(tr("コメントのタイトル"));
    auto* titleForm = new QFormLayout(titles);
    // The titles are numbered from 1 on the screen and from 0 in the array: index 0 has the label
    // key 1 and the placeholder number 1.
    for (int i = 0; i < 3; ++i) {
        DescriptionTitleLabeledEdit[i] = new QLineEdit;
        DescriptionTitleLabeledEdit[i]->setPlaceholderText(tr("コメント") + QStringLiteral(" %1").arg(i + 1));
        titleForm->addRow(QStringLiteral("&%1: ").arg(i + 1), DescriptionTitleLabeledEdit[i]);
    }

    auto* right = new QVBoxLayout;
    right->addWidget(sizeNames);
    right->addWidget(classifiers);
    right->addWidget(titles);
    right->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(ViewMemoCheckBox);
    left->addWidget(ViewSPListCheckBox);
    left->addWidget(minSize);
    left->addWidget(YieldPerStocksCheckBox);
    left->addLayout(colours);
    left->addStretch();
    auto* page = new QHBoxLayout(ViewTabSeet);
    page->addLayout(left);
    page->addLayout(right);
}

void TOptionForm::BuildLayoutPage() {
    LayoutPicturesTabSheet = new QWidget;
    LayoutPicturesTabSheet->setObjectName(QStringLiteral("LayoutPicturesTabSheet"));
    PageControl->addTab(LayoutPicturesTabSheet, tr("木取り図"));

    ShowPanelNumberCheckBox = new QCheckBox(tr("部材・資材番号の表示(&N)"));

    // The items are made without text or picture. UpdateLineStyleItems draws them later, because a
    // sample line depends on the width and colour chosen beside the combo. An item's index is what
    // LineStyleIcon turns into a pen style.
    auto lineCombo = [] {
        auto* c = new QComboBox;
        for (int i = 0; i < TOptionsModel::LineStyleItems; ++i)
            c->addItem(QString());
        // UpdateLineStyleItems reads this size back for its pixmaps, so the samples follow a
        // change made here.
        c->setIconSize(QSize(96, 12));
        return c;
    };
    auto* addLine = new QGroupBox(tr("2次元: 切断補助線"));
    addLine->setToolTip(tr("複雑な図になった場合にどこから切断するかわかりやすくします."));
    AdditionalLineCheckBox = new QCheckBox(tr("表示する"));
    AdditionalLineComboBox = lineCombo();
    AdditionalLineColorBox = new TColorBox(this);
    AdditionalLineUpDown = new QSpinBox;
    // A spin box pulls a value into its range. A width outside the limits in the model is
    // therefore shown as the nearest limit, and TakeModel takes that limit back.
    AdditionalLineUpDown->setRange(TOptionsModel::AddLineWidthLimits.Min,
                                   TOptionsModel::AddLineWidthLimits.Max);
    auto* addForm = new QFormLayout(addLine);
    addForm->addRow(AdditionalLineCheckBox);
    addForm->addRow(tr("線種"), AdditionalLineComboBox);
    addForm->addRow(tr("色"), AdditionalLineColorBox);
    addForm->addRow(tr("幅"), AdditionalLineUpDown);

    auto* colouring = new QGroupBox(tr("部材の色分け"));
    SetPartsColorComboBox = new QComboBox;
    // TakeModel keeps the index and not the text, here and in the combos below. The order of the
    // items is thus part of the stored settings: a new entry belongs at the end, or stored choices
    // would change their meaning.
    SetPartsColorComboBox->addItems(
        {tr("なし"), tr("似た形状優先"), tr("大きいサイズ順"), tr("小さいサイズ順")});
    CirculationColorCheckBox = new QCheckBox(tr("色の割当を循環させる"));
    SetPartsColorBitBtn = new QPushButton(tr("部材色設定(&C)..."));
    // The colour form comes from the main window's dialogs; when the window, its dialogs or the
    // form are lacking, the click does nothing.
    connect(SetPartsColorBitBtn, &QPushButton::clicked, this, [this] {
        TMainDialogs* dialogs = Main() ? Main()->Dialogs() : nullptr;
        if (TSetPartsColorForm* form = dialogs ? dialogs->PartsColorForm() : nullptr) form->exec();
    });
    auto* colourForm = new QVBoxLayout(colouring);
    colourForm->addWidget(SetPartsColorComboBox);
    colourForm->addWidget(CirculationColorCheckBox);
    colourForm->addWidget(SetPartsColorBitBtn);

    auto* quantity = new QGroupBox(tr("図の部材の数量表記"));
    auto* quantityForm = new QVBoxLayout(quantity);
    // QT_TR_NOOP only marks the texts for the translators; tr() in the loop translates them.
    // Button i stands for the value i of TQuantityIndication, which TakeModel gets by a cast, so
    // texts and enumeration must keep the same order.
    const char* quantityTexts[] = {QT_TR_NOOP("表示しない(&N)"), QT_TR_NOOP("全体の数量(&O)"),
                                   QT_TR_NOOP("図中の数量(&F)")};
    // The buttons share the group box as their parent, which is what makes them exclude one
    // another.
    for (int i = 0; i < 3; ++i) {
        QuantityIndicationRadio[i] = new QRadioButton(tr(quantityTexts[i]));
        quantityForm->addWidget(QuantityIndicationRadio[i]);
    }

    auto* order = new QGroupBox(tr("図の並べ順"));
    FigureSortOrder1DComboBox = new QComboBox;
    FigureSortOrder1DComboBox->addItems({tr("残材のサイズ"), tr("部材のサイズ"), tr("図ごとの枚数")});
    FigureSortOrder2DComboBox = new QComboBox;
    FigureSortOrder2DComboBox->addItems(
        {tr("資材サイズ - 板またがり優先"), tr("板またがり優先"), tr("歩留まり")});
    auto* orderForm = new QFormLayout(order);
    orderForm->addRow(tr("1次元: "), FigureSortOrder1DComboBox);
    orderForm->addRow(tr("2次元: "), FigureSortOrder2DComboBox);

    auto* alignment = new QGroupBox(tr("部材の詰め方"));
    PartsAlignment1DComboBox = new QComboBox;
    PartsAlignment1DComboBox->addItems({tr("左"), tr("右")});
    PartsAlignment2DComboBox = new QComboBox;
    PartsAlignment2DComboBox->addItems({tr("左上"), tr("左下"), tr("右上"), tr("右下")});
    auto* alignForm = new QFormLayout(alignment);
    alignForm->addRow(tr("1次元: "), PartsAlignment1DComboBox);
    alignForm->addRow(tr("2次元: "), PartsAlignment2DComboBox);

    auto* trimming = new QGroupBox(tr("トリミングの色"));
    ShowTrimmingCheckBox = new QCheckBox(tr("トリミング部分の表示(&T)"));
    FrameLineComboBox = lineCombo();
    FrameLineUpDown = new QSpinBox;
    FrameLineUpDown->setRange(TOptionsModel::FrameLineWidthLimits.Min,
                              TOptionsModel::FrameLineWidthLimits.Max);
    FlameLineColorBox = new TColorBox(this);
    auto* trimForm = new QFormLayout(trimming);
    trimForm->addRow(ShowTrimmingCheckBox);
    trimForm->addRow(tr("線種"), FrameLineComboBox);
    trimForm->addRow(tr("幅"), FrameLineUpDown);
    trimForm->addRow(tr("色"), FlameLineColorBox);

    // A change of width or colour in either group redraws the samples of both combos.
    for (QSpinBox* s : {AdditionalLineUpDown, FrameLineUpDown})
        connect(s, &QSpinBox::valueChanged, this, &TOptionForm::UpdateLineStyleItems);
    for (TColorBox* c : {AdditionalLineColorBox, FlameLineColorBox})
        connect(c, &TColorBox::Changed, this, &TOptionForm::UpdateLineStyleItems);
    // UpdateEnabling also touches controls of the general page, so this box must not be toggled
    // until BuildGeneralPage has run. While the pages are being built nothing does so.
    connect(AdditionalLineCheckBox, &QCheckBox::toggled, this, &TOptionForm::UpdateEnabling);

    auto* grid = new QGridLayout(LayoutPicturesTabSheet);
    grid->addWidget(ShowPanelNumberCheckBox, 0, 0, 1, 2);
    grid->addWidget(addLine, 1, 0);
    grid->addWidget(trimming, 1, 1);
    grid->addWidget(colouring, 2, 0);
    grid->addWidget(quantity, 2, 1);
    grid->addWidget(order, 3, 0);
    grid->addWidget(alignment, 3, 1);
    grid->setRowStretch(4, 1);
}

void TOptionForm::BuildNamesPage() {
    TabNameCandidateListTabSheet = new QWidget;
    TabNameCandidateListTabSheet->setObjectName(QStringLiteral("TabNameCandidateListTabSheet"));
    PageControl->addTab(TabNameCandidateListTabSheet, tr("タブ名候補リスト"));
    // Builds one list with its sort button. edit and sort are references to the members, so the
    // members point to the new widgets once the call returns.
    auto memo = [&](const QString& title, QPlainTextEdit*& edit, QToolButton*& sort) {
        auto* box = new QGroupBox(title);
        edit = new QPlainTextEdit;
        // A line is one name, so a long one must not look like two.
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        sort = new QToolButton;
        sort->setText(tr("昇順に並べ替え"));
        sort->setToolTip(tr("昇順に並べ替え"));
        // The click handler gets its own copy of the pointer. Sorting replaces the whole text,
        // which also empties the edit's undo history.
        QPlainTextEdit* target = edit;
        connect(sort, &QToolButton::clicked, this,
                [target] { target->setPlainText(SortedLines(target->toPlainText()).join(u'\n')); });
        auto* l = new QVBoxLayout(box);
        l->addWidget(sort, 0, Qt::AlignRight);
        l->addWidget(edit);
        return box;
    };
    auto* memos = new QHBoxLayout;
    memos->addWidget(memo(tr("シート名１"), MaterialMemo, MaterialAscendingOrderSpeedButton));
    memos->addWidget(memo(tr("シート名２"), ThicknessMemo, ThicknessAscendingOrderSpeedButton));
    DropDownListOnlyCheckBox = new QCheckBox(tr("このリスト項目からのみ選択可能とする."));
    auto* page = new QVBoxLayout(TabNameCandidateListTabSheet);
    page->addLayout(memos);
    page->addWidget(DropDownListOnlyCheckBox);
    page->addWidget(new QLabel(tr("シートの名前を設定するときのリストを編集します.")));
}

void TOptionForm::BuildGeneralPage() {
    GeneralTabSheet = new QWidget;
    GeneralTabSheet->setObjectName(QStringLiteral("GeneralTabSheet"));
    PageControl->addTab(GeneralTabSheet, tr("全般"));

    StyleComboBox = new QComboBox;
    StyleComboBox->addItems(AvailableStyleNames());
    ApplyButton = new QPushButton(tr("適用(&A)"));
    connect(ApplyButton, &QPushButton::clicked, this, &TOptionForm::ApplyButtonClick);
    auto* style = new QHBoxLayout;
    style->addWidget(StyleComboBox, 1);
    style->addWidget(ApplyButton);

    LanguagesComboBox = new QComboBox;
    // Filling the list also changes its index, so LanguageChanged has to tell a choice by the user
    // from FormShow's work by means of FFilling.
    connect(LanguagesComboBox, &QComboBox::currentIndexChanged, this, &TOptionForm::LanguageChanged);
    VersionCeckIntervalComboBox = new QComboBox;
    VersionCeckIntervalComboBox->addItems({tr("毎日"), tr("毎週"), tr("毎月"), tr("3ヶ月毎")});
    FileHistoryUpDown = new QSpinBox;
    FileHistoryUpDown->setRange(TOptionsModel::FileHistoryLimits.Min, TOptionsModel::FileHistoryLimits.Max);
    ShowFullPathFileHistoryCheckBox = new QCheckBox(tr("ドライブとフォルダも表示(&F)"));
    // Connected after both controls exist, as UpdateEnabling switches the full-path box by the
    // number shown here.
    connect(FileHistoryUpDown, &QSpinBox::valueChanged, this, &TOptionForm::UpdateEnabling);
    FontButton = new QPushButton(tr("フォント(&F)..."));
    connect(FontButton, &QPushButton::clicked, this, [this] {
        // The choice is kept in the FFont members until TakeModel. The style is a set of bits: a
        // bold italic font is fsBold | fsItalic, taken apart here for QFont and put together again
        // below.
        QFont current(FFontName, FFontSize);
        current.setBold(FFontStyle & fsBold);
        current.setItalic(FFontStyle & fsItalic);
        current.setUnderline(FFontStyle & fsUnderline);
        current.setStrikeOut(FFontStyle & fsStrikeOut);
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, current, this);
        // A cancelled font dialog leaves the four members as they were.
        if (!ok) return;
        FFontName = f.family();
        // pointSize() is -1 for a font whose size is set in pixels; the former size is kept then.
        FFontSize = f.pointSize() > 0 ? f.pointSize() : FFontSize;
        FFontStyle = (f.bold() ? fsBold : 0u) | (f.italic() ? fsItalic : 0u) |
                     (f.underline() ? fsUnderline : 0u) | (f.strikeOut() ? fsStrikeOut : 0u);
    });

    SwapXYToggleSwitch = new QPushButton;
    SwapXYToggleSwitch->setCheckable(true);
    // The caption follows each toggle, also while filling. The message is for the user's own
    // switch to an order other than FStoredSwapXY, the order in force.
    connect(SwapXYToggleSwitch, &QPushButton::toggled, this, [this](bool on) {
        UpdateSwapXYCaption();
        if (FFilling || on == FStoredSwapXY || !Main()) return;
        Main()->Messages().Information(tr("サイズの表記順は再起動後に有効となります."));
    });
    ColumOrderCheckBox = new QCheckBox(tr("列の並び順をカスタマイズ可能にする."));
    ColumOrderCheckBox->setToolTip(tr("資材/部材表のヘッダ部分をドラッグして列順を変更します."));
    ResetColumOrderSpeedButton = new QPushButton(tr("列の並び順を初期値に戻す"));
    ResetColumOrderSpeedButton->setCheckable(true);
    // The button stays down as a mere mark, which TakeModel puts into the model; no column is
    // moved here.
    connect(ResetColumOrderSpeedButton, &QPushButton::toggled, this, [this](bool down) {
        if (FFilling || !down) return;
        // Without a main window nobody can be asked, and the answer counts as no.
        const bool yes =
            Main() &&
            Main()->Messages().AskYesNo(
                tr("列の並び順を初期値にしますか.\r\n元に戻すことはできません.\r\n再起動後に有効となります."),
                QString(), false, TMessageIcon::Information);
        if (!yes) {
            // Releasing the button calls this handler again; down is false then, so it returns at
            // once and does not ask twice.
            ResetColumOrderSpeedButton->setChecked(false);
            return;
        }
        // A column reset and an import exclude each other. FFilling is not set here, so the import
        // button's handler runs on release and clears its file name.
        ImportRegSpeedButton->setChecked(false);
    });
    ExportRegButton = new QPushButton(tr("設定内容をエクスポート..."));
    ExportRegButton->setToolTip(tr("アプリの設定内容をファイルにバックアップします."));
    const QString filter = tr("Lumen Tascade設定ファイル(*.tvmini)");
    connect(ExportRegButton, &QPushButton::clicked, this, [this, filter] {
        TSettingsIniFile* ri = Store();
        if (!ri) return;
        QString name =
            QFileDialog::getSaveFileName(this, tr("設定ファイルをエクスポート"), QString(), filter);
        if (name.isEmpty()) return;
        // "backup" becomes "backup.tvmini", while "backup.TVMINI" stays as it is.
        if (!name.endsWith(QStringLiteral(".tvmini"), Qt::CaseInsensitive)) name += QStringLiteral(".tvmini");
        // What the controls show is exported, confirmed or not. It is taken into a copy so that
        // Options, which the program may share, does not change before OK. The export works from
        // the store, so the copy is written there first.
        TOptionsModel copy = Options;
        TakeModel(copy);
        copy.WriteReg(*ri);
        // An exception must not leave a slot, as Qt does not carry it through its event loop; a
        // failed export ends in a message instead.
        try {
            ExportRegIniToIni(ri->Store(), QString(), name);
        } catch (const std::exception& e) {
            if (Main()) Main()->Messages().Error(QString::fromUtf8(e.what()));
        }
    });
    ImportRegSpeedButton = new QPushButton(tr("設定内容をインポート..."));
    ImportRegSpeedButton->setCheckable(true);
    connect(ImportRegSpeedButton, &QPushButton::toggled, this, [this, filter](bool down) {
        if (FFilling) return;
        // Released by hand or by a confirmed column reset: the file name is dropped, and the mark
        // in the model goes at once without waiting for OK.
        if (!down) {
            FImportFileName.clear();
            Options.ImportRegSpeedButtonDown = false;
            return;
        }
        // The file is only chosen here, not read. Its name goes into the model with TakeModel,
        // beside the mark that the button is down.
        const QString name =
            QFileDialog::getOpenFileName(this, tr("設定ファイルをインポート"), QString(), filter);
        if (name.isEmpty()) {
            // No file was chosen, so the button comes up again. FFilling keeps the handler from
            // running once more, which is why the name is cleared here by hand.
            FFilling = true;
            ImportRegSpeedButton->setChecked(false);
            FFilling = false;
            FImportFileName.clear();
            return;
        }
        FImportFileName = name;
        if (Main()) Main()->Messages().Information(tr("この変更は再起動後に有効となります."));
        // The other half of the exclusion: choosing an import takes back a requested column reset.
        FFilling = true;
        ResetColumOrderSpeedButton->setChecked(false);
        FFilling = false;
    });

    auto* dxf = new QGroupBox(tr("DXFファイル エクスポート"));
    DXF_TextHeightNumberBox = new QDoubleSpinBox;
    DXF_TextHeightNumberBox->setRange(TOptionsModel::DXFTextHeightMin, TOptionsModel::DXFTextHeightMax);
    // The box rounds to one decimal, and TakeModel takes the rounded value: a height of 2.54
    // within the range is shown and taken back as 2.5.
    DXF_TextHeightNumberBox->setDecimals(1);
    DXF_TextHeightNumberBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    DXF_SpaceDrawCheckBox = new QCheckBox(tr("図に端材も出力する"));
    DXF_EncodingComboBox = new QComboBox;
    DXF_EncodingComboBox->addItems({tr("Bomなし UTF-8"), tr("Bom付き UTF-8"), tr("Shift_JIS, ANSI")});
    auto* dxfForm = new QFormLayout(dxf);
    dxfForm->addRow(tr("テキストサイズ(mm): "), DXF_TextHeightNumberBox);
    dxfForm->addRow(DXF_SpaceDrawCheckBox);
    dxfForm->addRow(tr("文字コード: "), DXF_EncodingComboBox);

    auto* form = new QFormLayout;
    auto* styleLabel = new QLabel(tr("テーマ(&T):"));
    // A form row sets the buddy itself for a single widget but not for a layout, so the label's
    // access key needs this line to reach the combo.
    styleLabel->setBuddy(StyleComboBox);
    form->addRow(styleLabel, style);
    form->addRow(QStringLiteral("&Language:"), LanguagesComboBox);
    form->addRow(tr("最新バージョンのチェック(&V): "), VersionCeckIntervalComboBox);
    form->addRow(tr("ファイル履歴の数: "), FileHistoryUpDown);
    form->addRow(QString(), ShowFullPathFileHistoryCheckBox);
    form->addRow(QString(), FontButton);
    form->addRow(tr("2Dサイズの表記順(部材・資材サイズのXY順):"), SwapXYToggleSwitch);
    auto* columns = new QHBoxLayout;
    columns->addWidget(ColumOrderCheckBox);
    columns->addWidget(ResetColumOrderSpeedButton);
    auto* settings = new QHBoxLayout;
    settings->addWidget(ExportRegButton);
    settings->addWidget(ImportRegSpeedButton);
    settings->addStretch();
    auto* page = new QVBoxLayout(GeneralTabSheet);
    page->addLayout(form);
    page->addLayout(columns);
    page->addLayout(settings);
    page->addWidget(dxf);
    page->addStretch();
}

// The controls are made whether or not the pages are shown, because ShowModel and TakeModel use
// them without asking for debug mode. Settings from these pages thus survive an OK while they are
// out of sight.
void TOptionForm::BuildDebugPages() {
    // Pages of the dialog's tabs only in debug mode; until then hidden children of the tabs.
    DebugTabSheet = new QWidget(PageControl);
    DebugTabSheet->hide();
    DebugTabSheet->setObjectName(QStringLiteral("DebugTabSheet"));
    RotationsNumberUpDown = new QSpinBox;
    RotationsNumberUpDown->setRange(TOptionsModel::RotationsNumberLimits.Min,
                                    TOptionsModel::RotationsNumberLimits.Max);
    SplitDrawingCheckBox = new QCheckBox(tr("「最大切断可能長」で図を分割する"));
    TestAlgorithmCheckBox = new QCheckBox(tr("試作アルゴリズム"));
    NoReCalcCheckBox = new QCheckBox(tr("計算後の再配置をしない"));
    YieldIncSawTrimmingCheckBox = new QCheckBox(tr("鋸幅とトリミングを含む歩留まり(&T)"));
    auto* form = new QFormLayout(DebugTabSheet);
    form->addRow(tr("切断回転数の表示(2次元)"), RotationsNumberUpDown);
    for (QCheckBox* c :
         {SplitDrawingCheckBox, TestAlgorithmCheckBox, NoReCalcCheckBox, YieldIncSawTrimmingCheckBox})
        form->addRow(c);
    // This page has no controls; FormShow shows it by a switch of its own.
    Debug2TabSheet = new QWidget(PageControl);
    Debug2TabSheet->hide();
    Debug2TabSheet->setObjectName(QStringLiteral("Debug2TabSheet"));
}

// ---- Model and controls ----

void TOptionForm::ShowModel(const TOptionsModel& m) {
    // Keeps the handlers quiet during the fill: setting the buttons below would otherwise ask for
    // a column reset, open the import's file dialog or tell of a restart.
    FFilling = true;
    ViewMemoCheckBox->setChecked(m.ViewMemoCheckBox);
    ViewSPListCheckBox->setChecked(m.ViewSPListCheckBox);
    DecimalsMinSpWidthEdit->setText(m.DecimalsMinSpWidthEdit);
    DecimalsMinSpAreaEdit->setText(m.DecimalsMinSpAreaEdit);
    DecimalInchesMinSpWidthEdit->setText(m.DecimalInchesMinSpWidthEdit);
    DecimalInchesMinSpAreaEdit->setText(m.DecimalInchesMinSpAreaEdit);
    FactionalInchesMinSpWidthEdit->setText(m.FactionalInchesMinSpWidthEdit);
    FactionalInchesMinSpAreaEdit->setText(m.FactionalInchesMinSpAreaEdit);
    YieldPerStocksCheckBox->setChecked(m.YieldPerStocksCheckBox);
    DuplicateSizeColorBox->SetValue(m.DuplicateSizeColorBox);
    CannotConvertNumberColorBox->SetValue(m.CannotConvertNumberColorBox);
    HorizontalLabeledEdit->setText(m.HorizontalLabeledEdit);
    VerticalLabeledEdit->setText(m.VerticalLabeledEdit);
    Classifier1DLabeledEdit->setText(m.Classifier1DLabeledEdit);
    Classifier2DLabeledEdit->setText(m.Classifier2DLabeledEdit);
    for (int i = 0; i < 3; ++i)
        DescriptionTitleLabeledEdit[i]->setText(m.DescriptionTitleLabeledEdit[i]);

    ShowPanelNumberCheckBox->setChecked(m.ShowPanelNumberCheckBox);
    AdditionalLineCheckBox->setChecked(m.AdditionalLineCheckBox);
    AdditionalLineComboBox->setCurrentIndex(m.AdditionalLineComboBox);
    AdditionalLineColorBox->SetValue(m.AdditionalLineColorBox);
    AdditionalLineUpDown->setValue(m.AdditionalLineUpDown);
    SetPartsColorComboBox->setCurrentIndex(m.SetPartsColorComboBox);
    CirculationColorCheckBox->setChecked(m.CirculationColorCheckBox);
    // A value outside 0 to 2 would index past the array, so it selects the first button: 7 gives
    // 0.
    const int quantity = static_cast<int>(m.QuantityIndicationRadioGroup);
    QuantityIndicationRadio[quantity >= 0 && quantity < 3 ? quantity : 0]->setChecked(true);
    FigureSortOrder1DComboBox->setCurrentIndex(m.FigureSortOrder1DComboBox);
    FigureSortOrder2DComboBox->setCurrentIndex(m.FigureSortOrder2DComboBox);
    PartsAlignment1DComboBox->setCurrentIndex(m.PartsAlignment1DComboBox);
    PartsAlignment2DComboBox->setCurrentIndex(m.PartsAlignment2DComboBox);
    ShowTrimmingCheckBox->setChecked(m.ShowTrimmingCheckBox);
    FrameLineComboBox->setCurrentIndex(m.FrameLineComboBox);
    FrameLineUpDown->setValue(m.FrameLineUpDown);
    FlameLineColorBox->SetValue(m.FlameLineColorBox);

    MaterialMemo->setPlainText(m.MaterialMemo);
    ThicknessMemo->setPlainText(m.ThicknessMemo);
    DropDownListOnlyCheckBox->setChecked(m.DropDownListOnlyCheckBox);

    // The name is compared without regard to case, so "FUSION" finds "Fusion". A style this
    // platform lacks gives -1 and falls back to "Windows".
    const int style = StyleComboBox->findText(m.StyleComboBox, Qt::MatchFixedString);
    StyleComboBox->setCurrentIndex(style >= 0 ? style : StyleComboBox->findText(QStringLiteral("Windows")));
    VersionCeckIntervalComboBox->setCurrentIndex(m.VersionCeckIntervalComboBox);
    FileHistoryUpDown->setValue(m.FileHistoryUpDown);
    ShowFullPathFileHistoryCheckBox->setChecked(m.ShowFullPathFileHistoryCheckBox);
    FFontName = m.FontName;
    FFontSize = m.FontSize;
    // No control shows the charset; it is only carried from here to TakeModel, so that OK does not
    // lose it.
    FFontCharset = m.FontCharset;
    FFontStyle = m.FontStyle;
    SwapXYToggleSwitch->setChecked(m.SwapXYToggleSwitch);
    ColumOrderCheckBox->setChecked(m.ColumOrderCheckBox);
    ResetColumOrderSpeedButton->setChecked(m.ResetColumOrderSpeedButtonDown);
    ImportRegSpeedButton->setChecked(m.ImportRegSpeedButtonDown);
    FImportFileName = m.SettingImportFileName;
    DXF_TextHeightNumberBox->setValue(m.DXF_TextHeightNumberBox);
    DXF_SpaceDrawCheckBox->setChecked(m.DXF_SpaceDrawCheckBox);
    DXF_EncodingComboBox->setCurrentIndex(m.DXF_EncodingComboBox);

    RotationsNumberUpDown->setValue(m.RotationsNumberUpDown);
    SplitDrawingCheckBox->setChecked(m.SplitDrawingCheckBox);
    TestAlgorithmCheckBox->setChecked(m.TestAlgorithmCheckBox);
    NoReCalcCheckBox->setChecked(m.NoReCalcCheckBox);
    YieldIncSawTrimmingCheckBox->setChecked(m.YieldIncSawTrimmingCheckBox);
    FFilling = false;
    // The controls signal only real changes, so the dependent states are set by hand. On the first
    // fill with the line box unchecked, for example, toggled would not fire and the controls
    // beside it would stay enabled.
    UpdateLineStyleItems();
    UpdateEnabling();
    UpdateSwapXYCaption();
}

// The reverse of ShowModel, for any model: OK passes Options, the export a copy. A new setting
// needs a line in both methods. The language is not part of it; ApplyOptions stores it separately.
void TOptionForm::TakeModel(TOptionsModel& m) const {
    m.ViewMemoCheckBox = ViewMemoCheckBox->isChecked();
    m.ViewSPListCheckBox = ViewSPListCheckBox->isChecked();
    m.DecimalsMinSpWidthEdit = DecimalsMinSpWidthEdit->text();
    m.DecimalsMinSpAreaEdit = DecimalsMinSpAreaEdit->text();
    m.DecimalInchesMinSpWidthEdit = DecimalInchesMinSpWidthEdit->text();
    m.DecimalInchesMinSpAreaEdit = DecimalInchesMinSpAreaEdit->text();
    m.FactionalInchesMinSpWidthEdit = FactionalInchesMinSpWidthEdit->text();
    m.FactionalInchesMinSpAreaEdit = FactionalInchesMinSpAreaEdit->text();
    m.YieldPerStocksCheckBox = YieldPerStocksCheckBox->isChecked();
    m.DuplicateSizeColorBox = DuplicateSizeColorBox->Value();
    m.CannotConvertNumberColorBox = CannotConvertNumberColorBox->Value();
    m.HorizontalLabeledEdit = HorizontalLabeledEdit->text();
    m.VerticalLabeledEdit = VerticalLabeledEdit->text();
    // The classifiers are trimmed, so one of spaces alone is stored as empty; the captions above
    // keep their spaces.
    m.Classifier1DLabeledEdit = Classifier1DLabeledEdit->text().trimmed();
    m.Classifier2DLabeledEdit = Classifier2DLabeledEdit->text().trimmed();
    for (int i = 0; i < 3; ++i)
        m.DescriptionTitleLabeledEdit[i] = DescriptionTitleLabeledEdit[i]->text();

    m.ShowPanelNumberCheckBox = ShowPanelNumberCheckBox->isChecked();
    m.AdditionalLineCheckBox = AdditionalLineCheckBox->isChecked();
    m.AdditionalLineComboBox = AdditionalLineComboBox->currentIndex();
    m.AdditionalLineColorBox = AdditionalLineColorBox->Value();
    m.AdditionalLineUpDown = AdditionalLineUpDown->value();
    m.SetPartsColorComboBox = SetPartsColorComboBox->currentIndex();
    m.CirculationColorCheckBox = CirculationColorCheckBox->isChecked();
    // If no button were checked, the model would keep its former value; after ShowModel one is.
    for (int i = 0; i < 3; ++i)
        if (QuantityIndicationRadio[i]->isChecked())
            m.QuantityIndicationRadioGroup = static_cast<TQuantityIndication>(i);
    m.FigureSortOrder1DComboBox = FigureSortOrder1DComboBox->currentIndex();
    m.FigureSortOrder2DComboBox = FigureSortOrder2DComboBox->currentIndex();
    m.PartsAlignment1DComboBox = PartsAlignment1DComboBox->currentIndex();
    m.PartsAlignment2DComboBox = PartsAlignment2DComboBox->currentIndex();
    m.ShowTrimmingCheckBox = ShowTrimmingCheckBox->isChecked();
    m.FrameLineComboBox = FrameLineComboBox->currentIndex();
    m.FrameLineUpDown = FrameLineUpDown->value();
    m.FlameLineColorBox = FlameLineColorBox->Value();

    m.MaterialMemo = MaterialMemo->toPlainText();
    m.ThicknessMemo = ThicknessMemo->toPlainText();
    m.DropDownListOnlyCheckBox = DropDownListOnlyCheckBox->isChecked();

    m.StyleComboBox = StyleComboBox->currentText();
    m.VersionCeckIntervalComboBox = VersionCeckIntervalComboBox->currentIndex();
    m.FileHistoryUpDown = FileHistoryUpDown->value();
    m.ShowFullPathFileHistoryCheckBox = ShowFullPathFileHistoryCheckBox->isChecked();
    m.FontName = FFontName;
    m.FontSize = FFontSize;
    m.FontCharset = FFontCharset;
    m.FontStyle = FFontStyle;
    m.SwapXYToggleSwitch = SwapXYToggleSwitch->isChecked();
    m.ColumOrderCheckBox = ColumOrderCheckBox->isChecked();
    m.ResetColumOrderSpeedButtonDown = ResetColumOrderSpeedButton->isChecked();
    m.ImportRegSpeedButtonDown = ImportRegSpeedButton->isChecked();
    m.SettingImportFileName = FImportFileName;
    m.DXF_TextHeightNumberBox = DXF_TextHeightNumberBox->value();
    m.DXF_SpaceDrawCheckBox = DXF_SpaceDrawCheckBox->isChecked();
    m.DXF_EncodingComboBox = DXF_EncodingComboBox->currentIndex();

    m.RotationsNumberUpDown = RotationsNumberUpDown->value();
    m.SplitDrawingCheckBox = SplitDrawingCheckBox->isChecked();
    m.TestAlgorithmCheckBox = TestAlgorithmCheckBox->isChecked();
    m.NoReCalcCheckBox = NoReCalcCheckBox->isChecked();
    m.YieldIncSawTrimmingCheckBox = YieldIncSawTrimmingCheckBox->isChecked();
    // Comes last so that it works on the line settings just taken.
    m.UpdateLineStyles();
}

void TOptionForm::UpdateLineStyleItems() {
    struct TGroup {
        QComboBox* Combo;
        QSpinBox* Width;
        TColorBox* Colour;
    };
    for (const TGroup& g : {TGroup{AdditionalLineComboBox, AdditionalLineUpDown, AdditionalLineColorBox},
                            TGroup{FrameLineComboBox, FrameLineUpDown, FlameLineColorBox}}) {
        // An icon of coloured pixels would keep its colour in a disabled combo, so the samples are
        // drawn in grey there.
        const QColor colour = g.Combo->isEnabled() ? ToQColor(g.Colour->Value()) : QColor(0x80, 0x80, 0x80);
        for (int i = 0; i < g.Combo->count(); ++i)
            g.Combo->setItemIcon(i, LineStyleIcon(i, g.Width->value(), colour, g.Combo->iconSize()));
    }
}

// Sets the states from the current values and not from the signal, so it can be called at any
// time, as ShowModel does.
void TOptionForm::UpdateEnabling() {
    const bool lines = AdditionalLineCheckBox->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{AdditionalLineComboBox, AdditionalLineColorBox,
                                                      AdditionalLineUpDown})
        w->setEnabled(lines);
    // With a history of 0 files there are no names to show a path for.
    ShowFullPathFileHistoryCheckBox->setEnabled(FileHistoryUpDown->value() != 0);
    // The colour of the samples depends on whether their combo is enabled, so they are redrawn
    // after the change.
    UpdateLineStyleItems();
}

// SizeOrderCaption takes a model, so a temporary one carries the two captions as they stand in the
// fields, even before OK. Typing in the fields does not call this; the button follows at the next
// toggle, fill or OK.
void TOptionForm::UpdateSwapXYCaption() {
    TOptionsModel captions;
    captions.HorizontalLabeledEdit = HorizontalLabeledEdit->text();
    captions.VerticalLabeledEdit = VerticalLabeledEdit->text();
    SwapXYToggleSwitch->setText(SizeOrderCaption(captions, SwapXYToggleSwitch->isChecked()));
}

void TOptionForm::LanguageChanged() {
    // Going back to the language shown at the start of this showing needs no restart, so it brings
    // no message. Nothing is stored here: ApplyOptions does that after OK.
    if (FFilling || LanguagesComboBox->currentIndex() == FShownLanguage || !Main()) return;
    Main()->Messages().Information(tr("アプリの再起動後に有効となります."));
}

QString TOptionForm::LanguageChoice() const {
    return LanguageCodeToStore(LanguagesComboBox->currentText());
}

// Compares the pages and not tab numbers, since tabs come and go with the debug switches. The
// debug pages have no path, and the help then opens at the base address.
QString TOptionForm::HelpPagePath() const {
    QWidget* page = PageControl->currentWidget();
    if (page == ViewTabSeet) return QStringLiteral("options/options_view.html");
    if (page == LayoutPicturesTabSheet) return QStringLiteral("options/layout_pictures.html");
    if (page == TabNameCandidateListTabSheet) return QStringLiteral("options/options-sheet_name_list.html");
    if (page == GeneralTabSheet) return QStringLiteral("options/options_general.html");
    return {};
}

// ---- Store ----

void TOptionForm::ReadReg() {
    if (TSettingsIniFile* ri = Store()) {
        // The model's size order is put back after the read, so the store cannot change it while
        // the program runs; it changes through the constructor and TakeModel. Cancel relies on
        // this too: an unconfirmed toggle has not reached the model, and the value kept here is
        // the one to show again.
        const bool swap = Options.SwapXYToggleSwitch;
        Options.ReadReg(*ri, DebugMode(), AvailableStyleNames());
        Options.SwapXYToggleSwitch = swap;
    }
}

void TOptionForm::WriteReg() {
    if (TSettingsIniFile* ri = Store()) Options.WriteReg(*ri);
}

// ---- Showing, OK and Cancel ----

void TOptionForm::showEvent(QShowEvent* event) {
    // Runs before the base class, so the controls hold the current values when the dialog appears.
    FormShow();
    QDialog::showEvent(event);
}

void TOptionForm::FormShow() {
    // The store may have been written since the dialog was made or last shown, so model and
    // controls start afresh from it.
    ReadReg();
    ShowModel(Options);

    // The language list, and the snapshot OK compares against.
    FFilling = true;
    // ShowModel has lowered FFilling, so it is raised again for the list: clearing and refilling
    // it moves the index, which would call LanguageChanged.
    const TLanguageMenu menu = BuildLanguageMenu(GetLocaleOverrideL(), AvailableLanguageCodes());
    LanguagesComboBox->clear();
    LanguagesComboBox->addItems(menu.Items);
    LanguagesComboBox->setCurrentIndex(menu.Selected);
    FShownLanguage = menu.Selected;
    FFilling = false;
    // Has to be taken after the read and before the user can edit, so that it holds the options as
    // they were before this showing.
    ReCalcOptions = TReCalcOptions::Of(Options, menu.Code);

    // Adds a page that is missing and removes one that is there, so repeated showings do not add
    // it twice. Removing a tab does not delete its page, and the controls on it stay usable.
    const auto setPage = [this](QWidget* page, const QString& title, bool shown) {
        const int at = PageControl->indexOf(page);
        if (shown && at < 0)
            PageControl->addTab(page, title);
        else if (!shown && at >= 0)
            PageControl->removeTab(at);
    };
    setPage(DebugTabSheet, tr("デバッグ"), DebugMode());
    setPage(Debug2TabSheet, tr("デバック2"), SwitchGiven(QStringLiteral("DebugMode3029470")));
}

void TOptionForm::accept() {
    // Has to come first, as OKButtonClick works from Options and takes from the controls only the
    // style name, the language and the swap caption. The dialog closes after the options have been
    // applied.
    TakeModel(Options);
    OKButtonClick();
    QDialog::accept();
}

// Options may be the program's own model, so it is set back together with the controls. What the
// Apply button has done stays, since the style was switched and stored there.
void TOptionForm::reject() {
    ReadReg();
    ShowModel(Options);
    QDialog::reject();
}

namespace {

// One name for each line, trimmed: "Oak", "  ", " Pine " gives "Oak" and "Pine". Trimming goes
// first, so a line of spaces is dropped as well. Order and duplicates are kept.
QStringList MemoLines(const QString& memo) {
    QStringList items = memo.split(QRegularExpression(QStringLiteral("\\r\\n|\\n|\\r")));
    for (QString& item : items)
        item = item.trimmed();
    items.removeAll(QString());
    return items;
}

// The shown result's 1D text panel.
void ShowLineModeMemo(TMainForm* main) {
    // Without an active sheet the panel is left as it is.
    if (!main || !main->Sheets() || !main->Sheets()->ActiveSheet) return;
    const TSheet& sheet = *main->Sheets()->ActiveSheet;
    // A sheet without a result counts like one with a 2D result: the panel is hidden.
    const bool lineResult = sheet.RectPacking && sheet.RectPacking->LineMode();
    main->ResultPane().LineModeMemo()->setVisible(lineResult);
    // The text report stays enabled: 2D results have one too, and the command checks for a result.
}

// The visual style name in force: the main window keeps its state and place, tabs in the
// button face follow the new face, and every layout picture is drawn again.
void ApplyVisualStyle(TMainForm* main, TSettingsIniFile* ri, TOptionsModel& options, const QString& name) {
    options.StyleComboBox = name;
    // Taken before the style changes and set again at the end, so that a maximised window, for
    // example, stays maximised.
    const Qt::WindowStates state = main ? main->windowState() : Qt::WindowNoState;
    if (main && ri) {
        const QString position = QStringLiteral("Position");
        // 1 is minimised, 2 maximised, 0 neither. Minimised is tested first, so a window with both
        // flags is stored as 1.
        const int stored = (state & Qt::WindowMinimized) ? 1 : (state & Qt::WindowMaximized) ? 2 : 0;
        ri->WriteInteger(position, QStringLiteral("WindowState"), stored);
        // The place is written for a normal window only. For a maximised one the stored state is 2
        // and the former Left, Top, Width and Height remain, so the place to return to is not
        // lost. A window 30 pixels wide or high, or less, is not stored either.
        if (stored == 0 && main->width() > 30 && main->height() > 30) {
            const QRect place = main->geometry();
            ri->WriteInteger(position, QStringLiteral("Left"), place.left());
            ri->WriteInteger(position, QStringLiteral("Top"), place.top());
            ri->WriteInteger(position, QStringLiteral("Width"), place.width());
            ri->WriteInteger(position, QStringLiteral("Height"), place.height());
        }
    }
    if (main && main->Sheets()) {
        // The face has to be read before the new style is set, because the tabs are compared with
        // the old one. A tab in exactly this colour gets the symbolic value in its place; tabs in
        // other colours keep theirs.
        const TColor face = main->Sheets()->Shell.ButtonFaceColor();
        constexpr TColor SymbolicButtonFace = 0xFF00000F;
        const std::vector<TSheetTab>& tabs = main->Sheets()->Tabs();
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            if (tabs[i].Color != face) continue;
            // The colour is held both in the sheet and in its tab, so both are changed; a tab may
            // be without a sheet.
            if (tabs[i].Sheet) tabs[i].Sheet->Color = SymbolicButtonFace;
            main->Sheets()->SetTabColor(static_cast<int>(i), SymbolicButtonFace);
        }
    }
    // Stops painting while the style is half changed. Nothing below may return early, or the
    // window would stay frozen.
    if (main) main->setUpdatesEnabled(false);
    // Null for a name the factory does not know. The running style and the pictures then stay, and
    // "Windows" is stored.
    QStyle* style = QStyleFactory::create(name);
    if (ri)
        ri->WriteString(QStringLiteral("Option"), QStringLiteral("VCLStyle"),
                        style ? name : QStringLiteral("Windows"));
    if (style) {
        // The application takes over the style object and deletes it, so it is not freed here.
        QApplication::setStyle(style);
        if (main && main->Sheets()) {
            for (const TSheetTab& tab : main->Sheets()->Tabs()) {
                if (!tab.Sheet) continue;
                std::vector<TRectPacking*> results;
                for (const std::unique_ptr<TRectPacking>& rp : tab.Sheet->RectPackingList)
                    results.push_back(rp.get());
                // The list of results goes first; the single result is used when the list is
                // empty, so a sheet that has only that one is not passed over.
                if (results.empty() && tab.Sheet->RectPacking) results.push_back(tab.Sheet->RectPacking);
                // Drops the cached pictures, which were drawn under the old style.
                for (TRectPacking* rp : results)
                    for (const auto& layout : rp->PanelSawList)
                        layout->Bitmap.reset();
            }
        }
    }
    if (main) {
        main->setWindowState(state);
        main->setUpdatesEnabled(true);
    }
}

// What OK does beyond the dialog's own controls. styleName: the style the dialog shows; dialog
// takes the language chosen and the swap caption (none without a dialog).
void ApplyOptions(TMainForm* main, TSettingsIniFile* ri, TOptionsModel& options, const TReCalcOptions& reCalc,
                  const std::function<QString()>& styleName, TOptionForm* dialog) {
    PrepareOptions(main ? main->Sheets() : nullptr, options);
    if (main && main->Sheets()) {
        if (main->ListPages() && main->ListPages()->MemoTabSheet) {
            // -1 when the memo page is not among the tabs. Hiding the tab keeps the page and its
            // text.
            const int memo = main->ListPages()->indexOf(main->ListPages()->MemoTabSheet);
            if (memo >= 0) main->ListPages()->setTabVisible(memo, options.ViewMemoCheckBox);
        }
    }
    if (ri) {
        const QString stored =
            ri->ReadString(QStringLiteral("Option"), QStringLiteral("VCLStyle"), QStringLiteral("Windows"));
        // The stored name tells whether there is anything to do. After a style was set with the
        // Apply button the two are equal, so OK does not switch it a second time.
        if (options.StyleComboBox != stored) {
            // A new style restyles the open dialog too, so its painting is held back as well.
            if (dialog) dialog->setUpdatesEnabled(false);
            ApplyVisualStyle(main, ri, options, styleName());
            if (dialog) dialog->setUpdatesEnabled(true);
        }
    }
    // reCalc is the snapshot from before the editing, or a default one when there was no dialog.
    // The callback does nothing if the window has no project files.
    CommitOptions(main ? main->Sheets() : nullptr, ri, options, reCalc, [main](PSheet active) {
        if (TProjectFilesHost* host = main->ProjectFiles()) host->SetBoardSizeSetFrameMode(active);
    });
    // Both the number of files and the full-path choice may have changed.
    if (main && main->Documents()) main->Documents()->UpDateFileHistoryMenu();
    if (main && main->Dialogs())
        main->Dialogs()->SetNameCandidates(MemoLines(options.MaterialMemo), MemoLines(options.ThicknessMemo),
                                           options.DropDownListOnlyCheckBox);
    if (main && main->HasOptions()) main->OptionsService().Apply();

    // A text of three characters or fewer leaves the stored language alone. That covers the empty
    // list of a dialog not yet shown, because FormShow is what fills it.
    if (dialog) {
        // The language for the next start.
        if (dialog->LanguagesComboBox->currentText().size() > 3) SetLocaleOverrideL(dialog->LanguageChoice());
        dialog->UpdateSwapXYCaption();
    }

    // The lists: captions, column layout, header dragging.
    if (main) {
        if (main->ListPages())
            main->ListPages()->SetExpressionMethodWithSize(options.HorizontalLabeledEdit,
                                                           options.VerticalLabeledEdit);
        for (QWidget* w :
             {main->ListPages()->PartsBoardSizeSetFrame, main->ListPages()->SourceBoardSizeSetFrame,
              main->ListPages()->StockBoardSizeSetFrame, main->ListPages()->SpaceSetFrame,
              main->ListPages()->CanNotArrangementSetFrame, main->ListPages()->UsedSourceBoardSizeSetFrame}) {
            // The cast gives null for a missing page and for one of another type, and both are
            // passed over.
            auto* frame = qobject_cast<TBoardSizeSetFrame*>(w);
            if (!frame) continue;
            frame->SetColumnsMovable(options.ColumOrderCheckBox);
            // The headers are built anew to take up the captions set above.
            frame->RebuildHeaders();
        }
        // Comes after the headers of all frames are rebuilt; only the frame in front is fitted
        // here.
        if (auto* frame = main->ListPages()->ActiveFrame()) frame->FrameResize();
        ShowLineModeMemo(main);
        // The shown result is rebuilt with the new settings (not while a run goes on).
        if (main->RunLifecycle() && !main->SolveActive()) main->RunLifecycle()->ZKPDone();
    }
}

} // namespace

void TOptionForm::OKButtonClick() {
    // The style name is passed as a function and read only if ApplyOptions finds that the style
    // has changed.
    ApplyOptions(
        Main(), Store(), Options, ReCalcOptions, [this] { return StyleComboBox->currentText(); }, this);
}

// Puts the options into force as OK does, without showing the dialog. If one has been made, the
// work goes through it, so that its snapshot, style choice and swap caption are used; its other
// controls are not taken into the model.
void ApplyOptionsAsAfterOK(TMainForm& main) {
    TMainDialogs* dialogs = main.Dialogs();
    if (TOptionForm* dialog = dialogs ? dialogs->MadeOptionForm() : nullptr) {
        dialog->OKButtonClick();
        return;
    }
    if (!dialogs || !main.HasOptions()) return;
    // Unshown, the dialog would show the options as they are and take nothing of its own.
    TOptionsModel& options = main.OptionsService().Model();
    // Without a dialog there is no snapshot and no style combo: a default snapshot stands in, and
    // the style name comes from the options themselves. The null dialog leaves the language as it
    // is.
    ApplyOptions(
        &main, main.RI(), options, TReCalcOptions{}, [&options] { return options.StyleComboBox; }, nullptr);
}

void TOptionForm::ProblemRadioGroupClick() {
    ShowLineModeMemo(Main());
}

// Switches and stores the style at once, apart from the other settings, which wait for OK. The
// dialog's painting is held back during the switch, as in ApplyOptions.
void TOptionForm::ApplyButtonClick() {
    setUpdatesEnabled(false);
    ApplyVisualStyle(Main(), Store(), Options, StyleComboBox->currentText());
    setUpdatesEnabled(true);
}

} // namespace tvm
