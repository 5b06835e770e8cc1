/*
 * Edits a list of part looks (background, pattern, pattern colour, text and frame colours) in a
 * modal dialog. The buttons change FEdit, and ShowList then rebuilds a list widget of blank items
 * whose delegate paints each row straight from FEdit. Choosing a row copies its look into the
 * editors, and the preview follows every editor change. Showing the dialog refills FEdit from
 * FList, and OK copies the looks back before asking the host to recolour. The default list's path,
 * the last folder and the window position go through the host's store, and are skipped when there
 * is none.
 */
#include "results/widgets/SetPartsColorForm.h"

#include "platform/Canvas.h"
#include "platform/FileFilters.h"
#include "platform/QtColor.h"
#include "platform/SettingsStore.h"
#include "platform/widgets/DialogButtons.h"
#include "platform/widgets/WindowPosition.h"

#include <QBoxLayout>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <cmath>

namespace tvm {

namespace {

// Section and key names in the store: Option/DefaultColorList holds the default list's path,
// SavedDir/PartsColorList the folder last used for a list file.
const QString Option = QStringLiteral("Option");
const QString DefaultColorListIdent = QStringLiteral("DefaultColorList");
const QString SavedDir = QStringLiteral("SavedDir");
const QString PartsColorListIdent = QStringLiteral("PartsColorList");
// 16 MiB, or 16777216 bytes, the largest list file that OpenSpeedButtonClick accepts.
constexpr qint64 MaxListFileSize = 16 << 20;

QString OpenListTitle() {
    return QCoreApplication::translate("tvm::TSetPartsColorForm", "部材色リストファイルを開く");
}

// The two semicolons are Qt's separator between the entries of a file dialog's filter.
QString Filter() {
    return QCoreApplication::translate("PartsColor", "部材色リストファイル(*.ColorList)") +
           QStringLiteral(";;") + AllFilesFilter();
}

// Packs the channels with red in the lowest byte, the reverse of Qt's RGB order: red 255, green
// 128, blue 0 gives 0x0080FF.
TColor ToTColor(const QColor& c) {
    return static_cast<TColor>((c.blue() << 16) | (c.green() << 8) | c.red());
}

} // namespace

// The row number alone decides the label, so rows 0 to 2 must keep their places in the list; every
// other number gets the sample text.
QString PartsColorItemLabel(int row) {
    switch (row) {
    case 0:
        return QCoreApplication::translate("PartsColor", "空き (削除不可)");
    case 1:
        return QCoreApplication::translate("PartsColor", "部材標準 (削除不可)");
    case 2:
        return QCoreApplication::translate("PartsColor", "部材選択 (削除不可)");
    default:
        return QCoreApplication::translate("PartsColor", "Sumple");
    }
}

namespace {

// A look drawn as the layouts draw it: the background, then the outline and pattern.
void PaintLook(QPainter& p, const QRect& r, const TPartsBrushStyle& s) {
    p.fillRect(r, ListColor(s.Back));
    p.setPen(QPen(ListColor(s.PenColor), 1));
    p.setBrush(QBrush(ListColor(s.BrushColor), QtBrushStyle(s.Style)));
    // A one pixel outline drawn by drawRect reaches one pixel past the rectangle's width and
    // height, so the size is cut by one to keep the right and bottom edges inside r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// Paints rows from the colour list instead of from the widget's items, which hold no text. A row
// number is therefore also an index into the list, and the widget needs as many items as the list
// has looks.
class TColorListDelegate : public QStyledItemDelegate {
public:
    TColorListDelegate(const TPartsColorListModel& list, QObject* parent)
        : QStyledItemDelegate(parent), FList(list) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int row = index.row();
        p->save();
        const bool selected = option.state & QStyle::State_Selected;
        // The highlight fills the whole row, but the look is inset by 4 pixels at the sides and 3
        // above and below, so a selected row shows as a frame and its colours stay visible.
        p->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        // The widget can briefly have more rows than the list, between a deletion and the rebuild;
        // such a row gets its background and nothing else.
        if (row >= 0 && row < FList.Count()) {
            const TPartsBrushStyle& s = FList.Items()[static_cast<std::size_t>(row)];
            PaintLook(*p, option.rect.adjusted(4, 3, -4, -3), s);
            p->setPen(ListColor(s.FontColor));
            p->setFont(option.font);
            p->drawText(option.rect.adjusted(5, 4, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                        PartsColorItemLabel(row));
        }
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        const double blank = option.fontMetrics.height();
        // One and a half text heights, with halves rounded to the even number in the default
        // rounding mode: a height of 15 gives 22.5 and so 22, a height of 17 gives 25.5 and so 26.
        return {option.rect.width(), static_cast<int>(std::nearbyint(blank * 1.5))};
    }

private:
    // A reference, so edits show at the next repaint without being passed on; the list has to
    // outlive any painting.
    const TPartsColorListModel& FList;
};

} // namespace

// System colours are resolved to the style's colour first, then converted for Qt.
QColor ListColor(TColor color) {
    return ToQColor(StyleSystemColor(color));
}

// A push button that holds one colour and shows it as a swatch with its hex name. SetColor is the
// way to change it, since it keeps the icon, the text and the listener in step; writing Color
// directly would not.
class TColorButton : public QPushButton {
public:
    explicit TColorButton(QWidget* parent) : QPushButton(parent) {
        setMinimumWidth(90);
        connect(this, &QPushButton::clicked, this, [this] {
            const QColor c = QColorDialog::getColor(ListColor(Color), this);
            // A cancelled colour dialog returns an invalid colour, and the button keeps the one it
            // has.
            if (!c.isValid()) return;
            SetColor(ToTColor(c));
        });
        SetColor(0);
    }
    TColor Color = 0;
    // Called after every SetColor, whether the user or the program made the change; may be empty,
    // as it is during construction.
    std::function<void()> OnChange;
    void SetColor(TColor c) {
        // The resolved colour is stored, not the argument, so a system colour loaded into the
        // editors comes back from EditorStyle as the style's colour.
        Color = StyleSystemColor(c);
        QPixmap swatch(28, 14);
        swatch.fill(ListColor(Color));
        setIcon(QIcon(swatch));
        setIconSize(swatch.size());
        setText(ListColor(Color).name().toUpper());
        if (OnChange) OnChange();
    }
};

// Paints Style with the same routine as the list rows. Setting Style does not repaint; the caller
// has to call update().
class TBrushPreview : public QWidget {
public:
    explicit TBrushPreview(QWidget* parent) : QWidget(parent) { setMinimumSize(120, 48); }
    TPartsBrushStyle Style;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        PaintLook(p, rect(), Style);
        p.setPen(ListColor(Style.FontColor));
        p.drawText(rect().adjusted(3, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, PartsColorItemLabel(3));
    }
};

// FList refers to the list FOwnList holds, so FOwnList has to stay declared before FList. Build
// comes first because it creates the line edit that supplies the default list's path.
TSetPartsColorForm::TSetPartsColorForm(QWidget* parent, ISetPartsColorHost* host)
    : QDialog(parent), FHost(host), FOwnList(std::make_unique<TPartsColorListModel>()), FList(*FOwnList) {
    Build();
    ButtonedEdit->setText(StoredDefaultColorList(Store()));
    SetDefaultColor();
}

// FOwnList stays null here and FList is the caller's object, which must outlive the dialog. Its
// looks are kept: the stored path is put in the line edit but no file is loaded.
TSetPartsColorForm::TSetPartsColorForm(QWidget* parent, ISetPartsColorHost& host, TPartsColorListModel& list)
    : QDialog(parent), FHost(&host), FList(list) {
    Build();
    ButtonedEdit->setText(StoredDefaultColorList(Store()));
    FEdit = FList;
    ShowList();
}

void TSetPartsColorForm::Build() {
    setObjectName(QStringLiteral("SetPartsColorForm"));
    setWindowTitle(tr("部材の色分けリスト"));
    setModal(true);
    SetFormFont(this);
    BuildControls();
}

TSetPartsColorForm::~TSetPartsColorForm() = default;

// Reads the path from the new host's store and loads the default list again, which replaces both
// FList and FEdit and so drops unsaved edits.
void TSetPartsColorForm::SetHost(ISetPartsColorHost& host) {
    FHost = &host;
    ButtonedEdit->setText(StoredDefaultColorList(Store()));
    SetDefaultColor();
}

// Loads into FList first and copies the result to FEdit, so both start equal. The path comes from
// the line edit, which must therefore be filled before the call.
void TSetPartsColorForm::SetDefaultColor() {
    FList.SetDefaultSource(ButtonedEdit->text(), DefaultColorListFallbackFiles());
    FList.SetDefaultColor([this](const QString& m) { Report(m); });
    FEdit = FList;
    ShowList();
}

void TSetPartsColorForm::BuildControls() {
    auto* root = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    root->addLayout(body);

    ColorListBox = new QListWidget(this);
    ColorListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ColorListBox->setUniformItemSizes(true);
    // The delegate is bound to FEdit, not FList, so the rows show uncommitted edits.
    ColorListBox->setItemDelegate(new TColorListDelegate(FEdit, ColorListBox));
    ColorListBox->setMinimumSize(240, 390);
    connect(ColorListBox, &QListWidget::currentRowChanged, this, [this](int row) { ItemClicked(row); });
    body->addWidget(ColorListBox, 1);

    auto* side = new QVBoxLayout;
    body->addLayout(side);
    auto* editors = new QFormLayout;
    side->addLayout(editors);
    BackColorColorBox = new TColorButton(this);
    BrushStyleComboBox = new QComboBox(this);
    // Entries are added in style order, so an entry's index is its style less one; EditorStyle and
    // SetEditorStyle rely on this.
    for (int style = bsClear; style <= bsDiagCross; ++style) {
        QPixmap icon(48, 14);
        icon.fill(palette().color(QPalette::Base));
        QPainter p(&icon);
        p.setPen(palette().color(QPalette::Text));
        p.setBrush(QBrush(palette().color(QPalette::PlaceholderText),
                          QtBrushStyle(static_cast<TBrushStyle>(style))));
        // In the 48 by 14 icon this gives a 43 by 11 rectangle at (2, 1). Its outline covers 44 by
        // 12 pixels, leaving 2 free at each side and 1 above and below.
        p.drawRect(icon.rect().adjusted(2, 1, -3, -2));
        BrushStyleComboBox->addItem(QIcon(icon), QString());
    }
    BrushStyleComboBox->setIconSize(QSize(48, 14));
    BrushStyleColorColorBox = new TColorButton(this);
    FontColorColorBox = new TColorButton(this);
    PenColorBox = new TColorButton(this);
    editors->addRow(tr("背景色："), BackColorColorBox);
    editors->addRow(tr("模様："), BrushStyleComboBox);
    editors->addRow(tr("模様色："), BrushStyleColorColorBox);
    editors->addRow(tr("文字色："), FontColorColorBox);
    editors->addRow(tr("枠色："), PenColorBox);
    BrushStyleSumplePaintBox = new TBrushPreview(this);
    editors->addRow(tr("プレビュー："), BrushStyleSumplePaintBox);

    const auto button = [this](const QString& text, void (TSetPartsColorForm::*action)()) {
        auto* b = new QPushButton(text, this);
        // A dialog's push buttons would otherwise become the default while focused, and Enter
        // would press them instead of OK.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    AddSpeedButton = button(tr("追加(&A)"), &TSetPartsColorForm::AddSpeedButtonClick);
    ModifySpeedButton = button(tr("変更(&M)"), &TSetPartsColorForm::ModifySpeedButtonClick);
    DeleteSpeedButton = button(tr("削除(&D)"), &TSetPartsColorForm::DeleteSpeedButtonClick);
    MoveUpSpeedButton = button(tr("上移動(&U)"), &TSetPartsColorForm::MoveUpSpeedButtonClick);
    MoveDownSpeedButton = button(tr("下移動(&D)"), &TSetPartsColorForm::MoveDownSpeedButtonClick);
    OpenSpeedButton = button(tr("開く...(&O)"), &TSetPartsColorForm::OpenSpeedButtonClick);
    SaveSpeedButton = button(tr("保存...(&S)"), &TSetPartsColorForm::SaveSpeedButtonClick);
    LoadDefaultSpeedButton = button(tr("初期値へ(&L)"), &TSetPartsColorForm::LoadDefaultSpeedButtonClick);
    auto* edits = new QHBoxLayout;
    for (QPushButton* b : {AddSpeedButton, ModifySpeedButton, DeleteSpeedButton})
        edits->addWidget(b);
    side->addLayout(edits);
    auto* moves = new QHBoxLayout;
    for (QPushButton* b : {MoveUpSpeedButton, MoveDownSpeedButton})
        moves->addWidget(b);
    side->addLayout(moves);
    auto* files = new QHBoxLayout;
    for (QPushButton* b : {OpenSpeedButton, SaveSpeedButton, LoadDefaultSpeedButton})
        files->addWidget(b);
    side->addLayout(files);
    side->addStretch(1);

    root->addWidget(new QLabel(tr("初期値にする部材色リスト ファイルを指定:"), this));
    auto* fileRow = new QHBoxLayout;
    ButtonedEdit = new QLineEdit(this);
    BrowseButton = new QToolButton(this);
    BrowseButton->setText(QStringLiteral("..."));
    connect(BrowseButton, &QToolButton::clicked, this, &TSetPartsColorForm::BrowseButtonClick);
    fileRow->addWidget(ButtonedEdit, 1);
    fileRow->addWidget(BrowseButton);
    root->addLayout(fileRow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKButton = new QPushButton(OkButtonText(), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(CancelButtonText(), this);
    connect(OKButton, &QPushButton::clicked, this, &TSetPartsColorForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TSetPartsColorForm::CancelButtonClick);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    root->addLayout(buttons);

    // Takes the look from all the editors at once, so one handler serves the four colour buttons
    // and the pattern box. It is attached before the starting colours are set, so that these
    // already reach the preview.
    const auto preview = [this] {
        BrushStyleSumplePaintBox->Style = EditorStyle();
        BrushStyleSumplePaintBox->update();
    };
    for (TColorButton* b : {BackColorColorBox, BrushStyleColorColorBox, FontColorColorBox, PenColorBox})
        b->OnChange = preview;
    connect(BrushStyleComboBox, &QComboBox::currentIndexChanged, this, preview);
    BackColorColorBox->SetColor(SystemColor(5));
    BrushStyleColorColorBox->SetColor(SystemColor(15));
    FontColorColorBox->SetColor(SystemColor(8));
    PenColorBox->SetColor(SystemColor(8));
    BrushStyleComboBox->setCurrentIndex(0);
}

TPartsBrushStyle TSetPartsColorForm::EditorStyle() const {
    TPartsBrushStyle s;
    s.Back = BackColorColorBox->Color;
    s.BrushColor = BrushStyleColorColorBox->Color;
    s.FontColor = FontColorColorBox->Color;
    s.PenColor = PenColorBox->Color;
    // Turns the index back into a style: index 3 gives style 4. With nothing selected the index is
    // -1, which is raised to 0 and gives the first style.
    s.Style = static_cast<TBrushStyle>(std::max(0, BrushStyleComboBox->currentIndex()) + 1);
    return s;
}

void TSetPartsColorForm::SetEditorStyle(const TPartsBrushStyle& s) {
    BackColorColorBox->SetColor(s.Back);
    FontColorColorBox->SetColor(s.FontColor);
    BrushStyleColorColorBox->SetColor(s.BrushColor);
    PenColorBox->SetColor(s.PenColor);
    // A style outside the offered range leaves the pattern box as it was, while the colours are
    // still taken over.
    if (s.Style >= bsClear && s.Style <= bsDiagCross) BrushStyleComboBox->setCurrentIndex(s.Style - 1);
}

// Rebuilds the rows after FEdit has changed and makes the given row current; -1, or a row past the
// end, leaves none current. Signals are blocked meanwhile, so ItemClicked does not run and the
// editors keep what the user has set.
void TSetPartsColorForm::ShowList(int current) {
    ColorListBox->blockSignals(true);
    ColorListBox->clear();
    for (int i = 0; i < FEdit.Count(); ++i)
        ColorListBox->addItem(QString());
    if (current >= 0 && current < FEdit.Count()) {
        ColorListBox->setCurrentRow(current);
    }
    ColorListBox->blockSignals(false);
    ColorListBox->viewport()->update();
}

void TSetPartsColorForm::ItemClicked(int row) {
    // The row is -1 when the list widget has no current item; the editors then keep their look.
    if (row < 0 || row >= FEdit.Count()) return;
    SetEditorStyle(FEdit.Items()[static_cast<std::size_t>(row)]);
}

void TSetPartsColorForm::AddSpeedButtonClick() {
    FEdit.Add(EditorStyle());
    ShowList(FEdit.Count() - 1);
}

void TSetPartsColorForm::ModifySpeedButtonClick() {
    const int row = ColorListBox->currentRow();
    // Without a current row, -1 is passed on. The rows are rebuilt only if the model reports a
    // change, so a refusal keeps the selection.
    if (FEdit.Modify(row, EditorStyle())) ShowList(row);
}

void TSetPartsColorForm::DeleteSpeedButtonClick() {
    // The selected rows are gathered and removed in one call, because removing them one at a time
    // would shift the numbers of the rows below. Afterwards no row is current.
    std::vector<int> rows;
    for (const QModelIndex& i : ColorListBox->selectionModel()->selectedRows())
        rows.push_back(i.row());
    FEdit.Delete(rows);
    ShowList();
}

void TSetPartsColorForm::MoveUpSpeedButtonClick() {
    // The model returns the row to select, so the selection follows the moved look and the button
    // can be pressed repeatedly.
    ShowList(FEdit.MoveUp(ColorListBox->currentRow()));
}

void TSetPartsColorForm::MoveDownSpeedButtonClick() {
    ShowList(FEdit.MoveDown(ColorListBox->currentRow()));
}

QString TSetPartsColorForm::Folder() const {
    TSettingsIniFile* ri = Store();
    return ri ? ri->ReadString(SavedDir, PartsColorListIdent, QString()) : QString();
}

void TSetPartsColorForm::SetFolder(const QString& file) {
    // Stores the directory without the file name, for the next file dialog to start in.
    if (TSettingsIniFile* ri = Store())
        ri->WriteString(SavedDir, PartsColorListIdent, QFileInfo(file).absolutePath());
}

// Asks for a file and returns an empty string on cancel, which the callers treat as nothing to do.
// ChooseFile, when set, replaces both file dialogs.
QString TSetPartsColorForm::Choose(const QString& title, bool save) {
    QString file;
    if (ChooseFile) {
        file = ChooseFile(title, Folder(), save);
    } else if (save) {
        // Saving uses a dialog object because the static helper cannot set a default suffix: a
        // typed name "red" becomes "red.ColorList".
        QFileDialog d(this, title, Folder(), Filter());
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setDefaultSuffix(QStringLiteral("ColorList"));
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) file = d.selectedFiles().front();
    } else {
        file = QFileDialog::getOpenFileName(this, title, Folder(), Filter());
    }
    raise();
    activateWindow();
    return file;
}

void TSetPartsColorForm::Report(const QString& text) const {
    if (FHost) FHost->Report(text);
}

void TSetPartsColorForm::OpenSpeedButtonClick() {
    const QString file = Choose(OpenListTitle(), false);
    if (file.isEmpty()) return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        Report(tr("ファイルを開けません: %1").arg(file));
        return;
    }
    // Reading one byte past the limit tells a file of exactly 16777216 bytes, which passes, from a
    // longer one, without loading the rest of it.
    const QByteArray bytes = f.read(MaxListFileSize + 1);
    if (bytes.size() > MaxListFileSize) {
        Report(ColorListProblemText(TColorListProblem::NotAColorList));
        return;
    }
    if (FEdit.OpenFile(bytes.toStdString(), [this](const QString& m) { Report(m); })) ShowList();
    // The folder is remembered even if the contents were refused, but not if the file could not be
    // opened or was too large.
    SetFolder(file);
}

void TSetPartsColorForm::SaveSpeedButtonClick() {
    const QString file = Choose(tr("部材色リストファイルの保存"), true);
    if (file.isEmpty()) return;
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves an existing list file intact.
    QSaveFile f(file);
    const std::string bytes = SaveColorList(FEdit.Items());
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes.data(), static_cast<qint64>(bytes.size())) < 0 ||
        !f.commit()) {
        Report(tr("ファイルに保存できません: %1").arg(file));
        return;
    }
    SetFolder(file);
}

void TSetPartsColorForm::LoadDefaultSpeedButtonClick() {
    // Uses the path now in the line edit, even if not yet stored, and changes FEdit alone, so
    // Cancel still undoes it.
    FEdit.SetDefaultColor(ButtonedEdit->text(), DefaultColorListFallbackFiles(),
                          [this](const QString& m) { Report(m); });
    ShowList();
}

void TSetPartsColorForm::BrowseButtonClick() {
    const QString file = Choose(OpenListTitle(), false);
    if (file.isEmpty()) return;
    // Cancelling keeps the present path, but a choice that is not an existing file empties it.
    ButtonedEdit->setText(QFileInfo(file).isFile() ? file : QString());
}

// The order matters: a path that names no file is cleared before it is stored, and FList takes the
// edited looks before ColourSheets, which colours from it. Accepting comes last and hides the
// dialog.
void TSetPartsColorForm::OKButtonClick() {
    if (!QFileInfo(ButtonedEdit->text()).isFile()) ButtonedEdit->clear();
    if (TSettingsIniFile* ri = Store()) ri->WriteString(Option, DefaultColorListIdent, ButtonedEdit->text());
    FList.Assign(FEdit.Items());
    FList.SetDefaultSource(ButtonedEdit->text(), DefaultColorListFallbackFiles());
    if (FHost) FHost->ColourSheets();
    accept();
}

void TSetPartsColorForm::CancelButtonClick() {
    reject();
}

void TSetPartsColorForm::showEvent(QShowEvent* event) {
    // Starts from the committed list each time, which discards what a cancelled session left in
    // FEdit.
    FEdit = FList;
    ShowList();
    // A first show without a stored place keeps the place beside the main window.
    if (TSettingsIniFile* ri = Store();
        ri && ri->ValueExists(QStringLiteral("Position"), QStringLiteral("SetPartsColorFormLeft")))
        ReadWindowPosition(*ri, this, QStringLiteral("SetPartsColorForm"), true);
    QDialog::showEvent(event);
}

void TSetPartsColorForm::hideEvent(QHideEvent* event) {
    // Runs however the dialog was closed, so the position is kept after Cancel as well.
    if (TSettingsIniFile* ri = Store()) WriteWindowPosition(*ri, this, QStringLiteral("SetPartsColorForm"));
    QDialog::hideEvent(event);
}

} // namespace tvm
