/*
 * Builds the dialog that fills the parts list with random rows and passes values between its
 * controls and a TRandomDataModel, which does the actual work. Prepare runs before each showing:
 * it saves the grid data, makes sure there is usable stock and loads the model's values into the
 * controls. CreateClicked goes the other way, from the controls to the model, and then closes the
 * dialog, or keeps it open on the field that failed. The model's V is the state both directions
 * share.
 */
#include "sheets/widgets/CreateRandomDataForm.h"

#include "platform/MessageService.h"
#include "sheets/SheetBook.h"
#include "sheets/widgets/SaveQuestion.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tvm {

namespace {

// The edit starts with "1" and has the input method switched off, so digits go in directly. The
// parent owns it.
QLineEdit* NewEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(QStringLiteral("1"), parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setAttribute(Qt::WA_InputMethodEnabled, false);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

} // namespace

TCreateRandomDataForm::TCreateRandomDataForm(TSheetBook& book, QWidget* parent, IRandomSource* random)
    : QDialog(parent), Book(book) {
    setObjectName(QStringLiteral("CreateRandomDataForm"));
    setWindowTitle(tr("テスト用ランダム(部材)データ生成"));
    setModal(true);
    // The model is given a reference, so a source made here must outlive it. FOwnRandom is
    // declared before FModel and is therefore destroyed after it.
    if (random == nullptr) {
        FOwnRandom = std::make_unique<TClockRandomSource>();
        random = FOwnRandom.get();
    }
    FModel = std::make_unique<TRandomDataModel>(book, *random);

    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    MinXEdit = NewEdit(this, "MinXEdit");
    MaxXEdit = NewEdit(this, "MaxXEdit");
    MinYEdit = NewEdit(this, "MinYEdit");
    MaxYEdit = NewEdit(this, "MaxYEdit");
    // These three labels are kept as members because Prepare greys them out together with the Y
    // edits; the other labels stay enabled.
    YLabel = new QLabel(tr("縦"), this);
    MinimumSizeLabel2 = new QLabel(tr("最小サイズ"), this);
    MaximumSizeLabel2 = new QLabel(tr("最大サイズ"), this);
    grid->addWidget(new QLabel(tr("横"), this), 0, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel(tr("最小サイズ"), this), 1, 0);
    grid->addWidget(MinXEdit, 1, 1);
    grid->addWidget(new QLabel(tr("最大サイズ"), this), 2, 0);
    grid->addWidget(MaxXEdit, 2, 1);
    grid->addWidget(YLabel, 0, 3, Qt::AlignCenter);
    grid->addWidget(MinimumSizeLabel2, 1, 2);
    grid->addWidget(MinYEdit, 1, 3);
    grid->addWidget(MaximumSizeLabel2, 2, 2);
    grid->addWidget(MaxYEdit, 2, 3);
    MaxAmountUpDown = new QSpinBox(this);
    MaxAmountUpDown->setObjectName(QStringLiteral("MaxAmountUpDown"));
    MaxAmountUpDown->setRange(1, kRandomDataMaxAmount);
    DataCountUpDown = new QSpinBox(this);
    DataCountUpDown->setObjectName(QStringLiteral("DataCountUpDown"));
    DataCountUpDown->setRange(1, kRandomDataMaxRows);
    grid->addWidget(new QLabel(tr("最大枚数"), this), 3, 0);
    grid->addWidget(MaxAmountUpDown, 3, 1);
    grid->addWidget(new QLabel(tr("サンプル数"), this), 4, 0);
    grid->addWidget(DataCountUpDown, 4, 1);
    root->addLayout(grid);
    root->addWidget(new QLabel(tr("資材のデータを先に手入力してください"), this));

    auto* buttons = new QHBoxLayout();
    auto* update = new QPushButton(tr("更新"), this);
    auto* create = new QPushButton(tr("生成"), this);
    create->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(update);
    buttons->addWidget(create);
    root->addLayout(buttons);
    root->setSizeConstraint(QLayout::SetFixedSize);
    connect(update, &QPushButton::clicked, this, &TCreateRandomDataForm::UpdateClicked);
    connect(create, &QPushButton::clicked, this, &TCreateRandomDataForm::CreateClicked);
}

TCreateRandomDataForm::~TCreateRandomDataForm() = default;

// Returning false means the dialog must not be shown: there is no active sheet, or there is no
// usable stock and the sample was declined or could not be offered.
bool TCreateRandomDataForm::Prepare() {
    const TSheet* sheet = Book.ActiveSheet;
    if (sheet == nullptr) return false;
    const bool twoD = !sheet->Options.LineMode;
    for (QWidget* w :
         {static_cast<QWidget*>(YLabel), static_cast<QWidget*>(MinYEdit), static_cast<QWidget*>(MaxYEdit),
          static_cast<QWidget*>(MinimumSizeLabel2), static_cast<QWidget*>(MaximumSizeLabel2)})
        w->setEnabled(twoD);
    // Saved before the stock check and before the model works out its values, so keep this order.
    Book.SaveGridData(Book.ActiveSheet);
    if (!FModel->HasUsableStock()) {
        if (FMessages == nullptr || !FMessages->AskYesNo(QString::fromStdString(FModel->SampleQuestion()),
                                                         QString(), false, TMessageIcon::Information))
            return false;
        FModel->EnterSampleStock();
    }
    FModel->UpdateButtonClick();
    ToControls();
    return true;
}

// The texts go in as they are, but a spin box clamps to its range: a MaxAmount of 0 would show as
// 1.
void TCreateRandomDataForm::ToControls() {
    const TRandomDataValues& v = FModel->V;
    MinXEdit->setText(QString::fromStdString(v.MinX));
    MaxXEdit->setText(QString::fromStdString(v.MaxX));
    MinYEdit->setText(QString::fromStdString(v.MinY));
    MaxYEdit->setText(QString::fromStdString(v.MaxY));
    MaxAmountUpDown->setValue(v.MaxAmount);
    DataCountUpDown->setValue(v.DataCount);
}

void TCreateRandomDataForm::FromControls() {
    TRandomDataValues& v = FModel->V;
    v.MinX = MinXEdit->text().toStdString();
    v.MaxX = MaxXEdit->text().toStdString();
    v.MinY = MinYEdit->text().toStdString();
    v.MaxY = MaxYEdit->text().toStdString();
    v.MaxAmount = MaxAmountUpDown->value();
    v.DataCount = DataCountUpDown->value();
}

// FromControls is not called here, so whatever was typed is overwritten by the model's new values.
void TCreateRandomDataForm::UpdateClicked() {
    FModel->UpdateButtonClick();
    ToControls();
}

void TCreateRandomDataForm::CreateClicked() {
    FromControls();
    // Stays negative when no field is at fault, as when the save question is cancelled; otherwise
    // it is the index of the bad field.
    int failed = -1;
    // The ranges are checked before the parts list or the document is touched.
    if (!FModel->CreateData(failed,
                            [this] { return FSaveQuestion == nullptr || FSaveQuestion->AskSaveFirst(); })) {
        if (failed < 0) {
            reject();
            return;
        }
        ToControls();
        // The order must match the index CreateData reports: 2, for example, puts the focus in
        // MinYEdit.
        QLineEdit* edits[] = {MinXEdit, MaxXEdit, MinYEdit, MaxYEdit};
        edits[failed]->setFocus();
        QApplication::beep();
        return;
    }
    // Emitted before accept, so directly connected receivers run while the dialog is still open.
    emit PartsChanged();
    accept();
}

} // namespace tvm
