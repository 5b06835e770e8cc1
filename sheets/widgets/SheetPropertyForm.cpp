/*
 * Shows a modal dialog for one sheet's settings and moves them between the Qt controls and the
 * value struct V of the model that Bind creates. The commands here follow one cycle: FromControls
 * reads the controls into V, the model acts on V, and ToControls shows the result. FUpdating
 * blocks the slots and FromControls while ToControls fills the controls, so that a half-filled
 * form is not read back. UpdateControlStates and UpdateColours read the form first, then ask the
 * model what to enable and which entries are usable. Bind has to come before a sheet is loaded,
 * because the loading methods return without effect while there is no model.
 */
#include "sheets/widgets/SheetPropertyForm.h"

#include "platform/QtColor.h"
#include "platform/widgets/DialogButtons.h"
#include "sheets/SheetBook.h"
#include "sheets/SheetTabs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tvm {

// A check box whose caption names the state it is in. ObjectiveToggleSwitch, for example, shows
// its Off text while unchecked and its On text when V.MinimizeCost is true.
class TToggleSwitch : public QCheckBox {
public:
    TToggleSwitch(const QString& off, const QString& on, QWidget* parent)
        : QCheckBox(parent), Off(off), On(on) {
        // Code that calls setChecked gets the right caption too, because toggled is emitted for
        // changes made by the program as well as by the user.
        connect(this, &QCheckBox::toggled, this, [this](bool checked) { setText(checked ? On : Off); });
        // A new check box is unchecked and toggled is emitted only on a change, so the first
        // caption has to be set by hand.
        setText(Off);
    }
    QString Off;
    QString On;
};

namespace {

// The model works with UTF-8 std::string and the controls with QString; U and S convert at that
// border, which keeps the Japanese texts intact.
QString U(const std::string& s) {
    return QString::fromStdString(s);
}

// The trims' group caption, also the label of their "apply to all sheets" command.
QString TrimsCaption() {
    // A free function has no tr of its own, so the caption is looked up in the form's translation
    // context.
    return TSheetPropertyForm::tr("トリミング");
}

std::string S(const QString& s) {
    return s.toStdString();
}

// Gives the style sheet colour word for text on a background of colour c: a TabTextColor of 0
// becomes black, any other result white.
QString TabTextColorName(TColor c) {
    return TabTextColor(c) == 0 ? QStringLiteral("black") : QStringLiteral("white");
}

// The default of 32767 is QLineEdit's own limit, so callers pass a length only to tighten it.
// Input methods are switched off because these fields take numbers, which need no text
// composition.
QLineEdit* NewEdit(QWidget* parent, int maxLength = 32767, bool rightAligned = false) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    if (rightAligned) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setAttribute(Qt::WA_InputMethodEnabled, false);
    return e;
}

// The range also limits values set by the program: setValue moves a number outside lo..hi to the
// nearer end.
QSpinBox* NewSpin(QWidget* parent, int lo, int hi) {
    auto* s = new QSpinBox(parent);
    s->setRange(lo, hi);
    return s;
}

// The & in a label's text makes a shortcut key, and the buddy is the control that key focuses. It
// is set here because neither a grid layout nor a form row built from a ready-made label sets one
// itself.
QLabel* Buddy(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

// Leaves an edit alone when its text already matches. setText would move the cursor to the end and
// drop the undo history, and ToControls runs while the user is working in the form.
void SetEditText(QLineEdit* e, const std::string& text) {
    const QString q = U(text);
    if (e->text() != q) e->setText(q);
}

// Selects the matching list entry if there is one. Otherwise an editable box takes the text as
// typed input, while a list-only box keeps its current choice.
void SetComboText(QComboBox* c, const std::string& text) {
    const int i = c->findText(U(text));
    if (i >= 0) {
        c->setCurrentIndex(i);
    } else if (c->isEditable()) {
        c->setEditText(U(text));
    }
}

} // namespace

TSheetPropertyForm::TSheetPropertyForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SheetPropertyForm"));
    setWindowTitle(U(SheetPropertyTitle()));
    setModal(true);

    auto* root = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    CommonPage = new QWidget(PageControl);
    Page1D = new QWidget(PageControl);
    Page2D = new QWidget(PageControl);
    // The debug page gets no tab here; SetDebugPageVisible adds and removes it.
    DebugPage = new QWidget(PageControl);
    PageControl->addTab(CommonPage, tr("1・2次元共通"));
    PageControl->addTab(Page1D, tr("1次元"));
    PageControl->addTab(Page2D, tr("2次元"));
    BuildCommonPage(CommonPage);
    Build1DPage(Page1D);
    Build2DPage(Page2D);
    root->addWidget(PageControl);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(OkButtonText(), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(CancelButtonText(), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(HelpButtonText(), QDialogButtonBox::HelpRole);
    // OK is wired to OkClicked and not to accept, because the model may refuse the values and the
    // dialog must then stay open. Connecting the button box's accepted signal to accept would
    // close it regardless.
    connect(ok, &QPushButton::clicked, this, &TSheetPropertyForm::OkClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, &TSheetPropertyForm::HelpRequested);
    root->addWidget(buttons);
    // The dialog keeps the size its layout asks for, so it follows changes of content and the user
    // cannot resize it.
    root->setSizeConstraint(QLayout::SetFixedSize);

    // The table copies the pointers, so it has to come after the pages are built.
    const std::pair<QWidget*, const char*> names[] = {
        {PageControl, "PageControl"},
        {LengthFormatComboBox, "LengthFormatComboBox"},
        {PrecisionComboBox, "PrecisionComboBox"},
        {MaterialComboBox, "MaterialComboBox"},
        {ThicknessComboBox, "ThicknessComboBox"},
        {SheetColorCheckBox, "SheetColorCheckBox"},
        {SheetColorBox, "SheetColorBox"},
        {DescriptionCountUpDown, "DescriptionCountUpDown"},
        {Trim1DLeftLabeledEdit, "Trim1DLeftLabeledEdit"},
    };
    // A name already given by AttachApplyToAll stays, since ShowApplyMenu looks the setting up by
    // it. Trim1DLeftLabeledEdit, for instance, was named in Build1DPage.
    for (const auto& [widget, name] : names)
        if (widget->objectName().isEmpty()) widget->setObjectName(QString::fromLatin1(name));
}

TSheetPropertyForm::~TSheetPropertyForm() = default;

void TSheetPropertyForm::BuildCommonPage(QWidget* page) {
    auto* layout = new QVBoxLayout(page);

    ProblemGroupBox = new QGroupBox(tr("最適化問題"), page);
    ProblemGroupBox->setToolTip(
        tr("部材・資材表に入力があると変更できません. シートの追加と削除で対応します."));
    auto* problemLayout = new QHBoxLayout(ProblemGroupBox);
    ProblemRadioGroup = new QButtonGroup(this);
    // The ids come from the group's size before each insertion, so the buttons get 0 and 1 in list
    // order. These ids are V.ProblemIndex, so reordering the texts would change what a stored
    // index selects.
    for (const QString& text : {tr("&1次元"), tr("&2次元")}) {
        auto* r = new QRadioButton(text, ProblemGroupBox);
        ProblemRadioGroup->addButton(r, ProblemRadioGroup->buttons().size());
        problemLayout->addWidget(r);
    }
    layout->addWidget(ProblemGroupBox);

    auto* form = new QFormLayout();
    LengthFormatComboBox = new QComboBox(page);
    for (const std::string& item : LengthFormatItems())
        LengthFormatComboBox->addItem(U(item));
    form->addRow(Buddy(U(LengthFormatLabel()), LengthFormatComboBox, page), LengthFormatComboBox);
    PrecisionComboBox = new QComboBox(page);
    form->addRow(Buddy(U(PrecisionLabel()), PrecisionComboBox, page), PrecisionComboBox);
    KerfSizeLabeledEdit = NewEdit(page);
    KerfSizeLabeledEdit->setToolTip(tr("小数を入力するには[精度]を変更します"));
    form->addRow(Buddy(tr("アサリ寸法(&K)"), KerfSizeLabeledEdit, page), KerfSizeLabeledEdit);
    MaxLengthLabel = new QLabel(page);
    MaxLengthLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QString(), MaxLengthLabel);
    ConvergenceJudgmentTimeUpDown = NewSpin(page, 0, 99999);
    ConvergenceJudgmentTimeUpDown->setToolTip(tr("シートごとの最適化探索数"));
    form->addRow(Buddy(tr("探索レベル(&L)"), ConvergenceJudgmentTimeUpDown, page),
                 ConvergenceJudgmentTimeUpDown);
    layout->addLayout(form);

    ObjectiveToggleSwitch = new TToggleSwitch(tr("歩留まりを最大化"), tr("資材コストの最小化"), page);
    ObjectiveToggleSwitch->setToolTip(tr("通常は「歩留まりを最適化」を選択"));
    layout->addWidget(ObjectiveToggleSwitch);
    SameSizePartsMergeCheckBox = new QCheckBox(tr("同一サイズの部材を統合する(&I)"), page);
    layout->addWidget(SameSizePartsMergeCheckBox);

    auto* form2 = new QFormLayout();
    auto* priorityRow = new QHBoxLayout();
    SmallSourcePriorityPointUpDown = NewSpin(page, 0, 99);
    SmallSourcePriorityPointLabel = new QLabel(tr("[0~99]"), page);
    priorityRow->addWidget(SmallSourcePriorityPointUpDown);
    priorityRow->addWidget(SmallSourcePriorityPointLabel);
    priorityRow->addStretch();
    form2->addRow(Buddy(tr("小さい方の資材を使用する優先度(&S): "), SmallSourcePriorityPointUpDown, page),
                  priorityRow);
    DescriptionCountUpDown = NewSpin(page, 1, 3);
    form2->addRow(Buddy(tr("コメントの列数(&D): "), DescriptionCountUpDown, page), DescriptionCountUpDown);
    layout->addLayout(form2);

    auto* nameGroup = new QGroupBox(tr("タブの名前と色"), page);
    auto* nameForm = new QGridLayout(nameGroup);
    MaterialComboBox = new QComboBox(nameGroup);
    MaterialComboBox->setEditable(true);
    ThicknessComboBox = new QComboBox(nameGroup);
    ThicknessComboBox->setEditable(true);
    nameForm->addWidget(Buddy(tr("シート名１:"), MaterialComboBox, nameGroup), 0, 0);
    nameForm->addWidget(MaterialComboBox, 0, 1);
    nameForm->addWidget(Buddy(tr("シート名２:"), ThicknessComboBox, nameGroup), 1, 0);
    nameForm->addWidget(ThicknessComboBox, 1, 1);
    SheetColorCheckBox = new QCheckBox(tr("色(&C)"), nameGroup);
    SheetColorBox = new QPushButton(nameGroup);
    // Stays disabled until UpdateControlStates enables it from the model's SheetColorBox state.
    SheetColorBox->setEnabled(false);
    SheetColorBox->setMinimumWidth(120);
    nameForm->addWidget(SheetColorCheckBox, 2, 0);
    nameForm->addWidget(SheetColorBox, 2, 1);
    nameForm->setColumnStretch(1, 1);
    layout->addWidget(nameGroup);
    layout->addStretch();

    // idClicked, like activated on the combo boxes below, reports user actions only. The
    // selections ToControls makes therefore don't start this handler again. FromControls comes
    // first because ToControls rewrites the whole form and would otherwise drop entries not yet
    // read.
    connect(ProblemRadioGroup, &QButtonGroup::idClicked, this, [this] {
        FromControls();
        FModel->LengthFormatChange(false);
        ToControls();
    });
    connect(LengthFormatComboBox, &QComboBox::activated, this, [this] {
        FromControls();
        FModel->LengthFormatChange(true);
        ToControls();
    });
    connect(PrecisionComboBox, &QComboBox::activated, this, [this] {
        FromControls();
        FModel->PrecisionChange();
        ToControls();
    });
    // textChanged also fires when ToControls sets the text, but UpdateColours returns at once then
    // because FUpdating is set.
    for (QLineEdit* e : {KerfSizeLabeledEdit})
        connect(e, &QLineEdit::textChanged, this, &TSheetPropertyForm::UpdateColours);
    connect(ConvergenceJudgmentTimeUpDown, &QSpinBox::valueChanged, this,
            &TSheetPropertyForm::UpdateControlStates);
    connect(ObjectiveToggleSwitch, &QCheckBox::toggled, this, &TSheetPropertyForm::UpdateControlStates);
    connect(SheetColorCheckBox, &QCheckBox::toggled, this, &TSheetPropertyForm::UpdateControlStates);
    connect(SheetColorBox, &QPushButton::clicked, this, [this] {
        if (!FModel) return;
        const QColor c = QColorDialog::getColor(ToQColor(FModel->V.SheetColor), this, tr("色(&C)"));
        // An invalid colour means the picker was cancelled; V and the controls stay as they were.
        if (!c.isValid()) return;
        // Saves the other entries before ToControls rewrites the form. FromControls does not read
        // the colour, so it is put into V directly afterwards.
        FromControls();
        FModel->V.SheetColor = FromQColor(c);
        ToControls();
    });

    AttachApplyToAll(KerfSizeLabeledEdit, "KerfSizeLabeledEdit", tr("アサリ寸法(&K)"));
    AttachApplyToAll(ConvergenceJudgmentTimeUpDown, "ConvergenceJudgmentTimeUpDown", tr("探索レベル(&L)"));
    // The caption of a switch changes with its state, so the label for the command joins both
    // texts.
    AttachApplyToAll(ObjectiveToggleSwitch, "ObjectiveToggleSwitch",
                     ObjectiveToggleSwitch->On + QStringLiteral(" / ") + ObjectiveToggleSwitch->Off);
    AttachApplyToAll(SameSizePartsMergeCheckBox, "SameSizePartsMergeCheckBox",
                     SameSizePartsMergeCheckBox->text());
    AttachApplyToAll(SmallSourcePriorityPointUpDown, "SmallSourcePriorityPointUpDown",
                     tr("小さい方の資材を使用する優先度(&S): "));
}

void TSheetPropertyForm::Build1DPage(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    EdgeProcessingCheckBox = new QCheckBox(tr("片側端加工あり"), page);
    layout->addWidget(EdgeProcessingCheckBox);

    EndTypeGridPanel = new QWidget(page);
    auto* grid = new QGridLayout(EndTypeGridPanel);
    grid->addWidget(new QLabel(tr("オス"), EndTypeGridPanel), 0, 1, Qt::AlignCenter);
    ProcessedPartLengthEdit = NewEdit(EndTypeGridPanel, 32767, true);
    LengthsChangeAfterProcessingEdit = NewEdit(EndTypeGridPanel, 32767, true);
    ProcessingCostEdit = NewEdit(EndTypeGridPanel, 32767, true);
    const QString negativeHint = tr("加工無しの材から加工した場合に短くなる場合は負の値を入力");
    const QString costHint = tr("「原板コストの最小化」設定を使うときは必須");
    struct TRow {
        QString Label;
        QLineEdit* Edit;
        const char* Name;
        QString Hint;
    };
    // Each row ties an edit to its label, its hint and the object name under which its setting is
    // looked up.
    const TRow rows[] = {
        {tr("加工部分の長さ："), ProcessedPartLengthEdit, "ProcessedPartLengthEdit", negativeHint},
        {tr("後から加工することで変化する長さ："), LengthsChangeAfterProcessingEdit,
         "LengthsChangeAfterProcessingEdit", negativeHint},
        {U(ProcessingCostLabel()), ProcessingCostEdit, "ProcessingCostEdit", costHint},
    };
    // Row 0 holds the column heading, so the edits start at row 1.
    int r = 1;
    for (const TRow& row : rows) {
        AttachApplyToAll(row.Edit, row.Name, row.Label);
        auto* label = Buddy(row.Label, row.Edit, EndTypeGridPanel);
        label->setToolTip(row.Hint);
        row.Edit->setToolTip(row.Hint);
        row.Edit->setPlaceholderText(QStringLiteral("0"));
        grid->addWidget(label, r, 0);
        grid->addWidget(row.Edit, r, 1);
        ++r;
    }
    layout->addWidget(EndTypeGridPanel);

    Trimming1DGroupBox = new QGroupBox(TrimsCaption(), page);
    Trimming1DGroupBox->setToolTip(tr("資材の端で部材を配置しない範囲を指定"));
    auto* trimForm = new QFormLayout(Trimming1DGroupBox);
    Trim1DLeftLabeledEdit = NewEdit(Trimming1DGroupBox);
    Trim1DRightLabeledEdit = NewEdit(Trimming1DGroupBox);
    trimForm->addRow(Buddy(tr("左(&L): "), Trim1DLeftLabeledEdit, Trimming1DGroupBox), Trim1DLeftLabeledEdit);
    trimForm->addRow(Buddy(tr("右(&R): "), Trim1DRightLabeledEdit, Trimming1DGroupBox),
                     Trim1DRightLabeledEdit);
    layout->addWidget(Trimming1DGroupBox);
    layout->addStretch();

    connect(EdgeProcessingCheckBox, &QCheckBox::toggled, this, &TSheetPropertyForm::UpdateControlStates);
    // These are the edits of this page that UpdateColours judges. The other two lengths need no
    // signal; their text reaches V with the next FromControls.
    for (QLineEdit* e : {ProcessingCostEdit, Trim1DLeftLabeledEdit, Trim1DRightLabeledEdit})
        connect(e, &QLineEdit::textChanged, this, &TSheetPropertyForm::UpdateColours);
    AttachApplyToAll(EdgeProcessingCheckBox, "EdgeProcessingCheckBox", EdgeProcessingCheckBox->text());
    // The group box and both edits are attached separately, because a line edit answers a right
    // click with its own menu and the box's menu would not appear over it.
    AttachApplyToAll(Trimming1DGroupBox, "Trimming1DGroupBox", TrimsCaption() + QStringLiteral(": 1D"));
    AttachApplyToAll(Trim1DLeftLabeledEdit, "Trim1DLeftLabeledEdit", TrimsCaption() + QStringLiteral(": 1D"));
    AttachApplyToAll(Trim1DRightLabeledEdit, "Trim1DRightLabeledEdit",
                     TrimsCaption() + QStringLiteral(": 1D"));
}

void TSheetPropertyForm::Build2DPage(QWidget* page) {
    auto* layout = new QGridLayout(page);
    RotateGroupBox = new QGroupBox(tr("部材の回転"), page);
    auto* rotateLayout = new QVBoxLayout(RotateGroupBox);
    RotateRadioGroup = new QButtonGroup(this);
    // Ids 0 to 2 in list order, the same numbers as V.RotateIndex; the remnant buttons below are
    // numbered the same way for V.PlacementRemnantsIndex.
    for (const QString& text : {tr("すべて可(&R)"), tr("すべて不可(&N)"), tr("個別に設定(&I)")}) {
        auto* r = new QRadioButton(text, RotateGroupBox);
        RotateRadioGroup->addButton(r, RotateRadioGroup->buttons().size());
        rotateLayout->addWidget(r);
    }
    layout->addWidget(RotateGroupBox, 0, 0);

    PlacementRemnantsGroupBox = new QGroupBox(tr("端材の残し方"), page);
    auto* remnantLayout = new QVBoxLayout(PlacementRemnantsGroupBox);
    PlacementRemnants2DRadioGroup = new QButtonGroup(this);
    for (const QString& text : {tr("面積優先(&A)"), tr("横方向優先(&H)"), tr("縦方向優先(&V)")}) {
        auto* r = new QRadioButton(text, PlacementRemnantsGroupBox);
        PlacementRemnants2DRadioGroup->addButton(r, PlacementRemnants2DRadioGroup->buttons().size());
        remnantLayout->addWidget(r);
    }
    layout->addWidget(PlacementRemnantsGroupBox, 0, 1);

    SearchPrecision2DToggleSwitch = new TToggleSwitch(tr("高速モード"), tr("高精細モード"), page);
    SearchPrecision2DToggleSwitch->setToolTip(tr("カットレイアウト図ひとつあたりの最適化探索数"));
    layout->addWidget(SearchPrecision2DToggleSwitch, 1, 0, 1, 2);

    auto* cutForm = new QFormLayout();
    MaxCutLengthLabeledEdit = NewEdit(page, 16);
    cutForm->addRow(Buddy(tr("最大切断可能長(&T): "), MaxCutLengthLabeledEdit, page),
                    MaxCutLengthLabeledEdit);
    layout->addLayout(cutForm, 2, 0, 1, 2);

    auto* multiGroup = new QGroupBox(page);
    auto* multiLayout = new QFormLayout(multiGroup);
    MultiCandiCheckBox = new QCheckBox(tr("複数候補列挙: 探索レベル1以上(&M)"), multiGroup);
    MultiCandiCheckBox->setToolTip(tr("このオプションの利用には探索時間がかかります."));
    StradPointReducSearchCheckBox = new QCheckBox(tr("板またがり減少探索(&R)"), multiGroup);
    StradPointReducSearchCheckBox->setToolTip(tr("同じ部材をできるだけ連続した図に配置します."));
    PPYieldUpDown = NewSpin(multiGroup, 0, 99);
    multiLayout->addRow(MultiCandiCheckBox);
    multiLayout->addRow(
        Buddy(tr("歩留まりの低下を許容するパーセントポイント(&Y)"), PPYieldUpDown, multiGroup),
        PPYieldUpDown);
    multiLayout->addRow(StradPointReducSearchCheckBox);
    layout->addWidget(multiGroup, 3, 0, 1, 2);

    Trimming2DGroupBox = new QGroupBox(TrimsCaption(), page);
    Trimming2DGroupBox->setToolTip(tr("原板の端で部材を配置しない範囲を指定"));
    auto* trimGrid = new QGridLayout(Trimming2DGroupBox);
    Trim2DTopLabeledEdit = NewEdit(Trimming2DGroupBox);
    Trim2DLeftLabeledEdit = NewEdit(Trimming2DGroupBox);
    Trim2DBottomLabeledEdit = NewEdit(Trimming2DGroupBox);
    Trim2DRightLabeledEdit = NewEdit(Trimming2DGroupBox);
    trimGrid->addWidget(Buddy(tr("上(T): "), Trim2DTopLabeledEdit, Trimming2DGroupBox), 0, 0);
    trimGrid->addWidget(Trim2DTopLabeledEdit, 0, 1);
    trimGrid->addWidget(Buddy(tr("左(&L): "), Trim2DLeftLabeledEdit, Trimming2DGroupBox), 0, 2);
    trimGrid->addWidget(Trim2DLeftLabeledEdit, 0, 3);
    trimGrid->addWidget(Buddy(tr("下(&B): "), Trim2DBottomLabeledEdit, Trimming2DGroupBox), 1, 0);
    trimGrid->addWidget(Trim2DBottomLabeledEdit, 1, 1);
    trimGrid->addWidget(Buddy(tr("右(&R): "), Trim2DRightLabeledEdit, Trimming2DGroupBox), 1, 2);
    trimGrid->addWidget(Trim2DRightLabeledEdit, 1, 3);
    layout->addWidget(Trimming2DGroupBox, 4, 0, 1, 2);
    layout->setRowStretch(5, 1);

    connect(MultiCandiCheckBox, &QCheckBox::toggled, this, &TSheetPropertyForm::UpdateControlStates);
    for (QLineEdit* e : {MaxCutLengthLabeledEdit, Trim2DTopLabeledEdit, Trim2DLeftLabeledEdit,
                         Trim2DBottomLabeledEdit, Trim2DRightLabeledEdit})
        connect(e, &QLineEdit::textChanged, this, &TSheetPropertyForm::UpdateColours);

    const QString trims = TrimsCaption() + QStringLiteral(": 2D");
    AttachApplyToAll(Trimming2DGroupBox, "Trimming2DGroupBox", trims);
    AttachApplyToAll(Trim2DTopLabeledEdit, "Trim2DTopLabeledEdit", trims);
    AttachApplyToAll(Trim2DLeftLabeledEdit, "Trim2DLeftLabeledEdit", trims);
    AttachApplyToAll(Trim2DBottomLabeledEdit, "Trim2DBottomLabeledEdit", trims);
    AttachApplyToAll(Trim2DRightLabeledEdit, "Trim2DRightLabeledEdit", trims);
    AttachApplyToAll(MaxCutLengthLabeledEdit, "MaxCutLengthLabeledEdit", tr("最大切断可能長(&T): "));
    // The group box carries the button group's name: a QButtonGroup is not a widget and can't
    // receive a right click, so the box around the buttons stands in for it.
    AttachApplyToAll(PlacementRemnantsGroupBox, "PlacementRemnants2DRadioGroup",
                     PlacementRemnantsGroupBox->title());
    AttachApplyToAll(MultiCandiCheckBox, "MultiCandiCheckBox", MultiCandiCheckBox->text());
    AttachApplyToAll(PPYieldUpDown, "PPYieldUpDown", tr("歩留まりの低下を許容するパーセントポイント(&Y)"));
    AttachApplyToAll(StradPointReducSearchCheckBox, "StradPointReducSearchCheckBox",
                     StradPointReducSearchCheckBox->text());
    AttachApplyToAll(SearchPrecision2DToggleSwitch, "SearchPrecision2DToggleSwitch",
                     SearchPrecision2DToggleSwitch->On + QStringLiteral(" / ") +
                         SearchPrecision2DToggleSwitch->Off);
}

// Gives a control the "apply to all sheets" menu. The object name is the key that ShowApplyMenu
// passes to SheetSettingOfControl, so an unknown name means that no menu opens. The custom policy
// replaces the control's standard menu, which for a line edit is the one with cut, copy and paste.
void TSheetPropertyForm::AttachApplyToAll(QWidget* control, const char* name, const QString& label) {
    control->setObjectName(QString::fromLatin1(name));
    // Stored on the control itself, so the menu handler needs nothing but the control to find its
    // label.
    control->setProperty("applyLabel", label);
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this,
            [this, control](const QPoint& pos) { ShowApplyMenu(control, pos); });
}

void TSheetPropertyForm::ShowApplyMenu(QWidget* control, const QPoint& pos) {
    if (!FModel) return;
    TSheetSetting setting;
    if (!SheetSettingOfControl(S(control->objectName()), setting)) return;
    QMenu menu(this);
    QAction* apply = menu.addAction(tr("すべてのシートに適用(&A)"));
    apply->setObjectName(QStringLiteral("mnuApplicableAllSeats"));
    // exec returns null when the menu is closed without a choice, which ends here too. The
    // position arrives in the control's coordinates and has to be mapped to the screen.
    if (menu.exec(control->mapToGlobal(pos)) != apply) return;
    // Reads the form first, so that the model applies what is typed now and not the value from the
    // last read.
    FromControls();
    FModel->ApplyToAllSheets(setting, S(control->property("applyLabel").toString()));
    ToControls();
}

// Makes a new model for this book and host, replacing an earlier one together with its values. The
// controls stay unchanged until a sheet is loaded. The host is kept as a pointer and so must
// outlive its use by the form.
void TSheetPropertyForm::Bind(TSheetBook& book, ISheetPropertyHost& host) {
    FHost = &host;
    FModel = std::make_unique<TSheetPropertyModel>(book, host);
}

// indexOf gives -1 while the page has no tab, so repeated calls with the same value do nothing.
// removeTab takes the tab away without deleting the page, which can be added again later.
void TSheetPropertyForm::SetDebugPageVisible(bool visible) {
    const int index = PageControl->indexOf(DebugPage);
    if (visible && index < 0) PageControl->addTab(DebugPage, QStringLiteral("Debug"));
    if (!visible && index >= 0) PageControl->removeTab(index);
}

// Replaces the suggestions of both name boxes and keeps the current names where possible. With
// listOnly the boxes stop being editable, so a name missing from the new list is lost: if "Oak" is
// shown and the list is "Pine", "Ash", the box ends on "Pine".
void TSheetPropertyForm::SetNameCandidates(const QStringList& materials, const QStringList& thicknesses,
                                           bool listOnly) {
    for (auto [combo, items] :
         {std::pair{MaterialComboBox, materials}, std::pair{ThicknessComboBox, thicknesses}}) {
        // Taken before clear, which empties the shown text along with the items.
        const QString text = combo->currentText();
        combo->clear();
        combo->addItems(items);
        combo->setEditable(!listOnly);
        SetComboText(combo, S(text));
    }
}

// Recolours at once, so entries already marked as unusable change to the new colour.
void TSheetPropertyForm::SetCannotConvertColor(const QColor& color) {
    FCannotConvertColor = color;
    UpdateColours();
}

// Loads an existing sheet for editing; the window title is the caption the model has set by then.
// A null sheet leaves the form as it is.
void TSheetPropertyForm::PreSheetChange(const TSheet* sheet) {
    if (!FModel || sheet == nullptr) return;
    FModel->PreSheetChange(sheet);
    setWindowTitle(U(FModel->Caption));
    ToControls();
}

void TSheetPropertyForm::SetOptionsSheetToForm(const TSheet* sheet) {
    if (!FModel) return;
    FModel->SetOptionsSheetToForm(sheet);
    ToControls();
}

// Prepares the form for a new sheet that starts from the options of the given one.
void TSheetPropertyForm::PrepareAddSheet(const TSheet* sheet) {
    if (!FModel) return;
    FModel->Caption = AddSheetCaption();
    setWindowTitle(U(FModel->Caption));
    FModel->SetOptionsSheetToForm(sheet);
    // Set after the options are loaded so that these values win: for a sheet still to be added,
    // the problem type and length format can be chosen freely.
    FModel->V.ProblemEnabled = true;
    FModel->V.LengthFormatEnabled = true;
    ToControls();
}

// Hands the entries to the model for the given sheet and tab, then shows V again in case the model
// changed it.
void TSheetPropertyForm::SheetChangeOK(PSheet sheet, int tabIndex) {
    if (!FModel) return;
    FromControls();
    FModel->SheetChangeOK(sheet, tabIndex);
    ToControls();
}

// Reads the form first, so the caller sees current entries. Needs an earlier Bind. The reference
// points into the model: later reads of the form change it, and another Bind ends its life.
const TSheetPropertyValues& TSheetPropertyForm::Values() {
    FromControls();
    return FModel->V;
}

// Shows V in the controls. What a control can't hold is adjusted and read back into V by the
// updates at the end: a DescriptionCount of 5 appears as 3, the top of its range, and V then holds
// 3 too.
void TSheetPropertyForm::ToControls() {
    if (!FModel) return;
    // The setters below emit toggled, valueChanged and textChanged. Without this flag the first of
    // them would run FromControls and overwrite the rest of V with the old control contents.
    FUpdating = true;
    const TSheetPropertyValues& v = FModel->V;
    // button returns null for an index without a button, and the earlier choice then stays.
    if (QAbstractButton* b = ProblemRadioGroup->button(v.ProblemIndex)) b->setChecked(true);
    ProblemGroupBox->setEnabled(v.ProblemEnabled);
    LengthFormatComboBox->setCurrentIndex(v.LengthFormatIndex);
    LengthFormatComboBox->setEnabled(v.LengthFormatEnabled);
    // The available precisions are part of V, so the list is rebuilt before its index is set.
    PrecisionComboBox->clear();
    for (const std::string& item : v.PrecisionItems)
        PrecisionComboBox->addItem(U(item));
    PrecisionComboBox->setCurrentIndex(v.PrecisionIndex);
    SetEditText(KerfSizeLabeledEdit, v.KerfSize);
    ConvergenceJudgmentTimeUpDown->setValue(v.ConvergenceJudgmentTime);
    ObjectiveToggleSwitch->setChecked(v.MinimizeCost);
    SameSizePartsMergeCheckBox->setChecked(v.SameSizePartsMerge);
    SmallSourcePriorityPointUpDown->setValue(v.SmallSourcePriorityPoint);
    DescriptionCountUpDown->setValue(v.DescriptionCount);
    SetComboText(MaterialComboBox, v.Material);
    SetComboText(ThicknessComboBox, v.Thickness);
    SheetColorCheckBox->setChecked(v.SheetColorChecked);
    const QColor colour = ToQColor(v.SheetColor);
    SheetColorBox->setText(colour.name(QColor::HexRgb));
    SheetColorBox->setStyleSheet(
        QStringLiteral("background-color: %1; color: %2").arg(colour.name(), TabTextColorName(v.SheetColor)));
    EdgeProcessingCheckBox->setChecked(v.EdgeProcessing);
    SetEditText(ProcessedPartLengthEdit, v.ProcessedPartLength);
    SetEditText(LengthsChangeAfterProcessingEdit, v.LengthsChangeAfterProcessing);
    SetEditText(ProcessingCostEdit, v.ProcessingCost);
    SetEditText(Trim1DLeftLabeledEdit, v.Trim1DLeft);
    SetEditText(Trim1DRightLabeledEdit, v.Trim1DRight);
    if (QAbstractButton* b = RotateRadioGroup->button(v.RotateIndex)) b->setChecked(true);
    if (QAbstractButton* b = PlacementRemnants2DRadioGroup->button(v.PlacementRemnantsIndex))
        b->setChecked(true);
    SearchPrecision2DToggleSwitch->setChecked(v.SearchPrecision2D);
    SetEditText(MaxCutLengthLabeledEdit, v.MaxCutLength);
    MultiCandiCheckBox->setChecked(v.MultiCandi);
    StradPointReducSearchCheckBox->setChecked(v.StradPointReducSearch);
    PPYieldUpDown->setValue(v.PPYield);
    SetEditText(Trim2DTopLabeledEdit, v.Trim2DTop);
    SetEditText(Trim2DLeftLabeledEdit, v.Trim2DLeft);
    SetEditText(Trim2DBottomLabeledEdit, v.Trim2DBottom);
    SetEditText(Trim2DRightLabeledEdit, v.Trim2DRight);
    // Cleared before the two updates below, because UpdateColours and UpdateControlStates return
    // early while it is set.
    FUpdating = false;
    UpdateHints();
    UpdateControlStates();
}

// Copies the controls into V. Left out are the values the user can't edit in a control: the
// enabled flags, the precision list and the sheet colour, which the colour button writes itself.
void TSheetPropertyForm::FromControls() {
    if (!FModel || FUpdating) return;
    TSheetPropertyValues& v = FModel->V;
    // checkedId is -1 while no button is chosen; the previous index is kept then, here and for the
    // two groups of the 2D page.
    v.ProblemIndex = ProblemRadioGroup->checkedId() < 0 ? v.ProblemIndex : ProblemRadioGroup->checkedId();
    v.LengthFormatIndex = LengthFormatComboBox->currentIndex();
    v.PrecisionIndex = PrecisionComboBox->currentIndex();
    v.KerfSize = S(KerfSizeLabeledEdit->text());
    v.ConvergenceJudgmentTime = ConvergenceJudgmentTimeUpDown->value();
    v.MinimizeCost = ObjectiveToggleSwitch->isChecked();
    v.SameSizePartsMerge = SameSizePartsMergeCheckBox->isChecked();
    v.SmallSourcePriorityPoint = SmallSourcePriorityPointUpDown->value();
    v.DescriptionCount = DescriptionCountUpDown->value();
    v.Material = S(MaterialComboBox->currentText());
    v.Thickness = S(ThicknessComboBox->currentText());
    v.SheetColorChecked = SheetColorCheckBox->isChecked();
    v.EdgeProcessing = EdgeProcessingCheckBox->isChecked();
    v.ProcessedPartLength = S(ProcessedPartLengthEdit->text());
    v.LengthsChangeAfterProcessing = S(LengthsChangeAfterProcessingEdit->text());
    v.ProcessingCost = S(ProcessingCostEdit->text());
    v.Trim1DLeft = S(Trim1DLeftLabeledEdit->text());
    v.Trim1DRight = S(Trim1DRightLabeledEdit->text());
    if (RotateRadioGroup->checkedId() >= 0) v.RotateIndex = RotateRadioGroup->checkedId();
    if (PlacementRemnants2DRadioGroup->checkedId() >= 0)
        v.PlacementRemnantsIndex = PlacementRemnants2DRadioGroup->checkedId();
    v.SearchPrecision2D = SearchPrecision2DToggleSwitch->isChecked();
    v.MaxCutLength = S(MaxCutLengthLabeledEdit->text());
    v.MultiCandi = MultiCandiCheckBox->isChecked();
    v.StradPointReducSearch = StradPointReducSearchCheckBox->isChecked();
    v.PPYield = PPYieldUpDown->value();
    v.Trim2DTop = S(Trim2DTopLabeledEdit->text());
    v.Trim2DLeft = S(Trim2DLeftLabeledEdit->text());
    v.Trim2DBottom = S(Trim2DBottomLabeledEdit->text());
    v.Trim2DRight = S(Trim2DRightLabeledEdit->text());
}

void TSheetPropertyForm::UpdateHints() {
    if (!FModel) return;
    KerfSizeLabeledEdit->setPlaceholderText(U(FModel->KerfHint()));
    MaxCutLengthLabeledEdit->setPlaceholderText(U(FModel->MaxCutLengthHint()));
    MaxLengthLabel->setText(U(FModel->MaxLengthLabel()));
    UpdateColours();
}

// Enables the controls according to the model's States. V is refreshed first because the states
// follow from it, for example after the search level or a check box has changed. Enabling a
// control emits none of the connected signals, so this does not call itself.
void TSheetPropertyForm::UpdateControlStates() {
    if (!FModel || FUpdating) return;
    FromControls();
    const TSheetPropertyStates st = FModel->States();
    // Disabling a group box disables the controls inside it, so its radio buttons and edits need
    // no lines of their own.
    for (QWidget* w :
         {static_cast<QWidget*>(RotateGroupBox), static_cast<QWidget*>(PlacementRemnantsGroupBox),
          static_cast<QWidget*>(MaxCutLengthLabeledEdit),
          static_cast<QWidget*>(SearchPrecision2DToggleSwitch), static_cast<QWidget*>(Trimming2DGroupBox)})
        w->setEnabled(st.Page2D);
    Trimming1DGroupBox->setEnabled(st.Trims1D);
    MultiCandiCheckBox->setEnabled(st.MultiCandi);
    PPYieldUpDown->setEnabled(st.PPYield);
    // Shares the flag of the yield allowance, so the two are available together.
    StradPointReducSearchCheckBox->setEnabled(st.PPYield);
    EdgeProcessingCheckBox->setEnabled(st.EdgeProcessing);
    EndTypeGridPanel->setEnabled(st.EndProcessingRows);
    SmallSourcePriorityPointUpDown->setEnabled(st.SmallSourcePriority);
    SmallSourcePriorityPointLabel->setEnabled(st.SmallSourcePriority);
    SheetColorBox->setEnabled(st.SheetColorBox);
    MaxLengthLabel->setText(U(FModel->MaxLengthLabel()));
}

// Marks entries the model can't use by their text colour. V is read first because the checks work
// on its strings. A palette change does not emit textChanged, so the slot is not triggered again.
void TSheetPropertyForm::UpdateColours() {
    if (!FModel || FUpdating) return;
    FromControls();
    const auto colour = [this](QLineEdit* e, bool usable) {
        QPalette p = e->palette();
        // The normal colour comes from the form's palette, since the edit's own may still hold the
        // error colour from an earlier pass.
        p.setColor(QPalette::Text, usable ? palette().color(QPalette::Text) : FCannotConvertColor);
        e->setPalette(p);
        // The verdict is also kept as a property, where it can be read without comparing colours.
        e->setProperty("usable", usable);
    };
    const TSheetPropertyValues& v = FModel->V;
    colour(KerfSizeLabeledEdit, FModel->KerfUsable());
    colour(MaxCutLengthLabeledEdit, FModel->LengthUsable(v.MaxCutLength));
    colour(Trim1DLeftLabeledEdit, FModel->LengthUsable(v.Trim1DLeft));
    colour(Trim1DRightLabeledEdit, FModel->LengthUsable(v.Trim1DRight));
    colour(Trim2DTopLabeledEdit, FModel->LengthUsable(v.Trim2DTop));
    colour(Trim2DLeftLabeledEdit, FModel->LengthUsable(v.Trim2DLeft));
    colour(Trim2DBottomLabeledEdit, FModel->LengthUsable(v.Trim2DBottom));
    colour(Trim2DRightLabeledEdit, FModel->LengthUsable(v.Trim2DRight));
    colour(ProcessingCostEdit, FModel->CostUsable());
}

// Each showing starts on the common page with the first sheet name focused and selected, so typing
// replaces it. lineEdit is null when SetNameCandidates has made the box list-only.
void TSheetPropertyForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    PageControl->setCurrentWidget(CommonPage);
    MaterialComboBox->setFocus();
    if (MaterialComboBox->lineEdit() != nullptr) MaterialComboBox->lineEdit()->selectAll();
    UpdateControlStates();
}

// F1 opens the help; other keys go to QDialog, which handles Enter and Escape.
void TSheetPropertyForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        HelpRequested();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Opens the help topic for the current page. On the 2D page the focused control decides: F1 in
// PPYieldUpDown opens the multicandi topic, F1 in a trim edit the general 2D topic.
void TSheetPropertyForm::HelpRequested() {
    if (FHost == nullptr) return;
    QWidget* page = PageControl->currentWidget();
    QString path;
    if (page == CommonPage) {
        path = QStringLiteral("SheetProperties/SheetProperty1D2D.html");
    } else if (page == Page2D) {
        QWidget* f = focusWidget();
        const bool multi =
            f == MultiCandiCheckBox || f == StradPointReducSearchCheckBox || f == PPYieldUpDown;
        path = multi ? QStringLiteral("SheetProperties/multicandi.html")
                     : QStringLiteral("SheetProperties/SheetProperty2D.html");
    } else if (page == Page1D) {
        path = QStringLiteral("SheetProperties/SheetProperty1D.html");
    }
    FHost->OpenHelp(path.toStdString());
}

// Lets the model check and take the entries and closes the dialog only if it agrees. Without a
// model there is nothing to check, and the dialog is simply accepted.
void TSheetPropertyForm::OkClicked() {
    if (!FModel) {
        accept();
        return;
    }
    FromControls();
    const bool run = FHost != nullptr && FHost->RunSwitch();
    const bool ok = FModel->OKButtonClick(run);
    // Shown before the result is looked at, so that on a refusal the form displays V as the model
    // left it.
    ToControls();
    if (ok) {
        accept();
        return;
    }
    // The name field the user must mend gets the focus.
    QComboBox* field = ThicknessComboBox->currentText().size() > MaterialComboBox->currentText().size()
                           ? ThicknessComboBox
                           : MaterialComboBox;
    field->setFocus();
    if (field->lineEdit() != nullptr) field->lineEdit()->selectAll();
}

} // namespace tvm
