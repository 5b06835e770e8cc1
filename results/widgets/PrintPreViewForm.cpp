/*
 * Shows composed print pages one at a time, with paging, zoom and fitting to the window, and keeps
 * the view settings between sessions. PreViewDraw composes the document through the host and
 * remembers a key of its inputs, which PagesCurrent later compares with a fresh one. ShowViewPage
 * puts the page at ViewPage into the image and updates buttons and caption, while SetRatio alone
 * places the page and its shadow. PageView decides whether a resize refits the page or leaves the
 * user's zoom. FBusy guards the document: while it is set, composing, printing and closing are
 * refused.
 */
#include "results/widgets/PrintPreViewForm.h"

#include "platform/DrawingPlayer.h"
#include "platform/SettingsStore.h"
#include "platform/widgets/WindowPosition.h"
#include "results/PrintText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace tvm {

namespace {

// The section holding the zoom ratio and the window state. Reading and writing must use the same
// section and key names, or stored values are not found again.
const QString Position = QStringLiteral("Position");
constexpr const char* kHelpPage = "print-printsetup-jp.html";

} // namespace

TPrintPageView::TPrintPageView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Image"));
}

// The drawing is played into the whole widget rectangle, so zooming needs nothing but a new
// geometry. Without a page the sheet stays white.
void TPrintPageView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (Page) PlayDrawing(p, *Page, QRectF(rect()));
}

// The host may be null here and given later through SetHost; the handlers therefore test FHost
// when they run and not when they are connected.
TPrintPreViewForm::TPrintPreViewForm(QWidget* parent, IPrintPreViewHost* host)
    : QDialog(parent), FHost(host) {
    setObjectName(QStringLiteral("PrintPreViewForm"));
    setWindowTitle(PreviewTitle());
    setModal(true);
    resize(720, 800);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QToolButton(ToolBar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        ToolBar->addWidget(b);
        return b;
    };
    PrintBtn = button("PrintBtn", tr("印刷"));
    PrinterSetBtn = button("PrinterSetBtn", tr("ﾍﾟｰｼﾞ設定"));
    ToolBar->addSeparator();
    FirstPageBtn = button("FirstPageBtn", tr("先頭"));
    PriorPageBtn = button("PriorPageBtn", tr("前"));
    NextPageBtn = button("NextPageBtn", tr("次"));
    LastPageBtn = button("LastPageBtn", tr("最終"));
    ToolBar->addSeparator();
    ZoomDownBtn = button("ZoomDownBtn", tr("縮小"));
    ZoomUpBtn = button("ZoomUpBtn", tr("拡大"));
    PageWholeBtn = button("PageWholeBtn", tr("全体"));
    PageWidthBtn = button("PageWidthBtn", tr("幅"));
    // A click on a checkable button toggles it by itself, so a second click on a checked one would
    // uncheck it. The click handlers set the state of both buttons explicitly for that reason.
    PageWholeBtn->setCheckable(true);
    PageWidthBtn->setCheckable(true);
    ToolBar->addSeparator();
    CloseBtn = button("CloseBtn", tr("閉じる"));
    layout->addWidget(ToolBar);

    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    // The scroll area must not size the canvas itself, because SetRatio computes the canvas size
    // from the page and the viewport.
    ScrollBox->setWidgetResizable(false);
    // Created without a parent; setWidget below hands its ownership to the scroll area.
    auto* canvas = new QWidget;
    canvas->setObjectName(QStringLiteral("PageArea"));
    // The page's shadow below and to the right of it.
    Shape2 = new QWidget(canvas);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setAutoFillBackground(true);
    QPalette shadow = Shape2->palette();
    shadow.setColor(QPalette::Window, QColor(116, 116, 116));
    Shape2->setPalette(shadow);
    Image = new TPrintPageView(canvas);
    ScrollBox->setWidget(canvas);
    // Wheel events over the page reach eventFilter through this, ahead of the scroll area's own
    // handling.
    ScrollBox->viewport()->installEventFilter(this);
    layout->addWidget(ScrollBox, 1);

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

    connect(PrintBtn, &QToolButton::clicked, this, [this] {
        if (FHost && !FBusy) FHost->Print();
    });
    connect(PrinterSetBtn, &QToolButton::clicked, this, [this] {
        if (FHost && !FBusy) FHost->PageSetUp();
    });
    connect(FirstPageBtn, &QToolButton::clicked, this, &TPrintPreViewForm::FirstPageBtnClick);
    connect(PriorPageBtn, &QToolButton::clicked, this, &TPrintPreViewForm::PriorPageBtnClick);
    connect(NextPageBtn, &QToolButton::clicked, this, &TPrintPreViewForm::NextPageBtnClick);
    connect(LastPageBtn, &QToolButton::clicked, this, &TPrintPreViewForm::LastPageBtnClick);
    connect(ZoomDownBtn, &QToolButton::clicked, this, &TPrintPreViewForm::ZoomDownBtnClick);
    connect(ZoomUpBtn, &QToolButton::clicked, this, &TPrintPreViewForm::ZoomUpBtnClick);
    connect(PageWholeBtn, &QToolButton::clicked, this, &TPrintPreViewForm::PageWholeBtnClick);
    connect(PageWidthBtn, &QToolButton::clicked, this, &TPrintPreViewForm::PageWidthBtnClick);
    connect(CloseBtn, &QToolButton::clicked, this, &QDialog::close);
    SetFormFont(this);
    if (TSettingsIniFile* RI = FHost ? FHost->Store() : nullptr)
        FRatio = RI->ReadFloat(Position, QStringLiteral("PrintPreviewRatio"), 0.25);
    // With no document yet, this puts the form into its empty state: paging buttons off, page and
    // shadow hidden.
    ShowViewPage();
}

TPrintPreViewForm::~TPrintPreViewForm() = default;

// Reads the ratio again, since a form constructed without a host had no settings store to read it
// from.
void TPrintPreViewForm::SetHost(IPrintPreViewHost& host) {
    FHost = &host;
    if (TSettingsIniFile* RI = FHost->Store())
        FRatio = RI->ReadFloat(Position, QStringLiteral("PrintPreviewRatio"), 0.25);
}

// The key covers the page set-up, the printer's device data and the sheets. A printer without
// device data counts as default data, so the key can still be computed.
QByteArray TPrintPreViewForm::Fingerprint() const {
    if (!FHost) return {};
    const auto device = FHost->ThePrinter().DeviceData();
    return CompositionKey(FHost->SetUp(), device.value_or(TPrinterDeviceData{}), FHost->Sheets());
}

// The test for pages comes first: without a host the fingerprint is empty and would equal the
// cleared key of a form that has composed nothing. It also spares computing the key when there are
// no pages.
bool TPrintPreViewForm::PagesCurrent() const {
    return !FDocument.Pages.empty() && Fingerprint() == FComposedFor;
}

// FBusy stops the paths that do not go through the tool bar, such as Esc and the window's close
// button; disabling the tool bar covers the buttons.
void TPrintPreViewForm::SetBusy(bool busy) {
    FBusy = busy;
    ToolBar->setEnabled(!busy);
}

// Composes the pages anew and shows them. When busy, without a host or without a printer it
// returns early and leaves the present pages alone.
void TPrintPreViewForm::PreViewDraw() {
    if (FBusy || !FHost) return;
    IPrinter& printer = FHost->ThePrinter();
    if (printer.PrinterCount() == 0) return;
    const QString caption = windowTitle();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetBusy(true);
    FHost->Busy(true);
    // The old pages and their key go before composing starts, so a failure leaves an empty preview
    // and not pages that no longer match the settings.
    FDocument = {};
    FComposedFor.clear();
    // Undoes the busy state on both the normal and the failing path. The override cursor is a
    // stack in Qt, so the one pushed above must be popped exactly once.
    const auto restore = [&] {
        SetBusy(false);
        FHost->Busy(false);
        Image->setVisible(!FDocument.Pages.empty());
        ShowViewPage();
        if (FDocument.Pages.empty()) setWindowTitle(PreviewTitle());
        QApplication::restoreOverrideCursor();
        ProgressBarPanel->hide();
    };
    try {
        if (const auto device = printer.DeviceData()) {
            const TPrintSetUpModel& setUp = FHost->SetUp();
            // One list of sheets serves both the composition and the key below, so the key
            // describes exactly what was composed.
            const std::vector<TPrintSheetEntry> sheets = FHost->Sheets();
            FDocument = ComposePrintDocument(*FHost, setUp, sheets, *device, QDateTime::currentDateTime());
            if (!FDocument.Pages.empty()) {
                // The viewed page is carried over from the previous document, which may have had
                // more pages than the new one.
                ViewPage = KeepPageInDocument(ViewPage, static_cast<int>(FDocument.Pages.size()));
                FComposedFor = CompositionKey(setUp, *device, sheets);
            }
        }
    } catch (...) {
        // The busy state has to end before the exception leaves, or the form could neither be
        // closed nor used. The caption is set after this call because ShowViewPage, called inside
        // it, also sets the title.
        restore();
        setWindowTitle(caption);
        throw;
    }
    restore();
    // The paper size may have changed with the printer, so the placement is computed again from
    // the current device data.
    ApplyPageView();
}

// Brings image, shadow, buttons and caption in line with FDocument and ViewPage; call it after
// changing either of them.
void TPrintPreViewForm::ShowViewPage() {
    const int count = static_cast<int>(FDocument.Pages.size());
    if (count == 0) {
        for (QToolButton* b : {FirstPageBtn, PriorPageBtn, NextPageBtn, LastPageBtn})
            b->setEnabled(false);
        // Drops the image's page as well, so that nothing of a cleared document is painted later.
        Image->Page.reset();
        Image->hide();
        Shape2->hide();
        setWindowTitle(PreviewTitle());
        return;
    }
    // -1 stands for no page: LastPageBtnClick yields it on an empty document, as 0 - 1. It must
    // not be used as an index.
    if (ViewPage == -1) return;
    ViewPage = KeepPageInDocument(ViewPage, count);
    Image->Page = FDocument.Pages[ViewPage];
    Image->show();
    Shape2->show();
    Image->update();
    // ViewPage counts from 0. With 5 pages, page 0 disables the first two buttons and page 4 the
    // last two; a single page disables all four.
    FirstPageBtn->setEnabled(ViewPage > 0);
    PriorPageBtn->setEnabled(ViewPage > 0);
    NextPageBtn->setEnabled(ViewPage < count - 1);
    LastPageBtn->setEnabled(ViewPage < count - 1);
    setWindowTitle(PreviewCaption(PreviewTitle(), ViewPage, count));
}

void TPrintPreViewForm::FirstPageBtnClick() {
    ViewPage = 0;
    ShowViewPage();
}

void TPrintPreViewForm::PriorPageBtnClick() {
    ViewPage = std::max(ViewPage - 1, 0);
    ShowViewPage();
}

// Held at the last index: with 5 pages, going on from 4 gives min(5, 4) = 4.
void TPrintPreViewForm::NextPageBtnClick() {
    ViewPage = std::min(ViewPage + 1, static_cast<int>(FDocument.Pages.size()) - 1);
    ShowViewPage();
}

void TPrintPreViewForm::LastPageBtnClick() {
    ViewPage = static_cast<int>(FDocument.Pages.size()) - 1;
    ShowViewPage();
}

// The full physical size of the paper as the device reports it. An empty size means there is no
// host or no usable printer, and SetRatio then places nothing.
QSize TPrintPreViewForm::PageSizePixels() const {
    if (!FHost) return {};
    const auto device = FHost->ThePrinter().DeviceData();
    if (!device || !device->Usable()) return {};
    return {device->PhysicalWidth, device->PhysicalHeight};
}

// A small margin that grows with the form's font.
int TPrintPreViewForm::HalfA() const {
    return fontMetrics().horizontalAdvance(QLatin1Char('A')) / 2;
}

// Every zoom and fit ends here. The ratio asked for goes through PlacePreviewPage, and the one it
// returns is stored.
void TPrintPreViewForm::SetRatio(double ratio) {
    const QSize page = PageSizePixels();
    if (page.isEmpty()) {
        FRatio = 0;
        return;
    }
    const QSize client = ScrollBox->viewport()->size();
    const TPreviewPlacement place = PlacePreviewPage(ratio, page, client, HalfA());
    // A page narrower than the viewport needs no horizontal scrolling, so an offset left from a
    // larger zoom is cleared before the page is placed.
    if (place.Image.width() < client.width()) ScrollBox->horizontalScrollBar()->setValue(0);
    Image->setGeometry(place.Image);
    Shape2->setGeometry(place.Shadow);
    Shape2->setVisible(Image->isVisible());
    Image->raise();
    QWidget* area = ScrollBox->widget();
    // The canvas is never smaller than the viewport and otherwise ends half a letter beyond the
    // shadow. With a viewport 700 wide, a shadow ending at 900 and a margin of 4, it becomes 904
    // wide and can be scrolled; a shadow ending at 500 leaves it at 700.
    area->resize(std::max(client.width(), place.Shadow.right() + HalfA()),
                 std::max(client.height(), place.Shadow.bottom() + HalfA()));
    area->setStyleSheet(QString());
    // Stores the ratio really used, so the next zoom step starts from what is on screen.
    FRatio = place.Ratio;
}

// Scrolls back to the top left and records the mode, which makes later resizes fit the whole page
// again.
void TPrintPreViewForm::PageWholeBtnClick() {
    ScrollBox->horizontalScrollBar()->setValue(0);
    ScrollBox->verticalScrollBar()->setValue(0);
    PageView = TPageView::pvWhole;
    PageWholeBtn->setChecked(true);
    PageWidthBtn->setChecked(false);
    const int aWidth = fontMetrics().horizontalAdvance(QLatin1Char('A'));
    SetRatio(WholePageRatio(PageSizePixels(), ScrollBox->viewport()->size(), aWidth));
}

void TPrintPreViewForm::PageWidthBtnClick() {
    ScrollBox->horizontalScrollBar()->setValue(0);
    ScrollBox->verticalScrollBar()->setValue(0);
    PageView = TPageView::pvWidth;
    PageWholeBtn->setChecked(false);
    PageWidthBtn->setChecked(true);
    const int aWidth = fontMetrics().horizontalAdvance(QLatin1Char('A'));
    const QSize page = PageSizePixels();
    // The ratio is tried with the full width first. If a page 3000 high gets 0.3, it is 900 high;
    // in a viewport 800 high that brings the bar, so with a bar 17 wide the final ratio is
    // computed for 17 less. A bar already visible has taken its width from the viewport, hence the
    // test.
    QSize client = ScrollBox->viewport()->size();
    // A page taller than the window brings the vertical scroll bar, which takes its width.
    if (!ScrollBox->verticalScrollBar()->isVisible() && !page.isEmpty() &&
        page.height() * PageWidthRatio(page, client, aWidth) > client.height())
        client.rwidth() -= ScrollBox->verticalScrollBar()->sizeHint().width();
    SetRatio(PageWidthRatio(page, client, aWidth));
}

// Keeps the relative scroll position, which must be read before SetRatio changes the scroll
// ranges. A value of 150 in a range of 300 is 0.5; if the range shrinks to 240, the new value is
// 120. A range of 0 has nothing to scroll and counts as 0, which avoids dividing by it.
void TPrintPreViewForm::ZoomDownBtnClick() {
    QScrollBar* h = ScrollBox->horizontalScrollBar();
    QScrollBar* v = ScrollBox->verticalScrollBar();
    const double fx = h->maximum() > 0 ? static_cast<double>(h->value()) / h->maximum() : 0;
    const double fy = v->maximum() > 0 ? static_cast<double>(v->value()) / v->maximum() : 0;
    // Leaving the fitting modes keeps the next resize from overriding the chosen zoom.
    PageView = TPageView::pvCustom;
    PageWholeBtn->setChecked(false);
    PageWidthBtn->setChecked(false);
    SetRatio(FRatio * 0.9);
    h->setValue(qRound(h->maximum() * fx));
    v->setValue(qRound(v->maximum() * fy));
}

// Works as ZoomDownBtnClick does, with kZoomStep as the factor.
void TPrintPreViewForm::ZoomUpBtnClick() {
    QScrollBar* h = ScrollBox->horizontalScrollBar();
    QScrollBar* v = ScrollBox->verticalScrollBar();
    const double fx = h->maximum() > 0 ? static_cast<double>(h->value()) / h->maximum() : 0;
    const double fy = v->maximum() > 0 ? static_cast<double>(v->value()) / v->maximum() : 0;
    PageView = TPageView::pvCustom;
    PageWholeBtn->setChecked(false);
    PageWidthBtn->setChecked(false);
    SetRatio(FRatio * kZoomStep);
    h->setValue(qRound(h->maximum() * fx));
    v->setValue(qRound(v->maximum() * fy));
}

// The fitting modes derive a new ratio from the current viewport; the custom mode places the page
// again with the stored one.
void TPrintPreViewForm::ApplyPageView() {
    if (PageView == TPageView::pvWhole)
        PageWholeBtnClick();
    else if (PageView == TPageView::pvWidth)
        PageWidthBtnClick();
    else
        SetRatio(FRatio);
}

void TPrintPreViewForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Reading the settings then would discard what the user has changed since opening.
    if (event->spontaneous()) return;
    if (TSettingsIniFile* RI = FHost ? FHost->Store() : nullptr) {
        ReadWindowPosition(*RI, this, QStringLiteral("PrintPreview"), false);
        const int state = RI->ReadInteger(Position, QStringLiteral("PrintPreviewWindowState"), 0);
        // FormClose also stores 1 for a minimized window; that value is not acted on, so the form
        // does not open minimized.
        if (state == 2) setWindowState(Qt::WindowMaximized);
        const int view = RI->ReadInteger(QStringLiteral("Print\\Preview"), QStringLiteral("PageView"), 2);
        // 1 is the whole page, 2 the page width and also the default, and other numbers mean
        // custom. FormClose writes the enum's own integer, so renumbering TPageView would change
        // the meaning of stored settings.
        PageView = view == 1 ? TPageView::pvWhole : view == 2 ? TPageView::pvWidth : TPageView::pvCustom;
    }
    // Lets pending layout and resize events run first, because the fit below depends on the
    // viewport's final size.
    QApplication::processEvents();
    ApplyPageView();
}

// Centres the progress panel while it is shown, e.g. a panel 200 wide in a form 720 wide goes to x
// = 260, and refits the page unless the zoom is custom.
void TPrintPreViewForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (ProgressBarPanel->isVisible())
        ProgressBarPanel->move((width() - ProgressBarPanel->width()) / 2,
                               (height() - ProgressBarPanel->height()) / 2);
    if (isVisible() && PageView != TPageView::pvCustom) ApplyPageView();
}

bool TPrintPreViewForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ScrollBox->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        QScrollBar* v = ScrollBox->verticalScrollBar();
        // The delta is used directly as pixels: a usual wheel notch of 120 moves the page by 120,
        // and turning away from the user scrolls up. The scroll bar holds the value within its
        // range.
        v->setValue(v->value() - wheel->angleDelta().y());
        // Returning true consumes the event; otherwise the scroll area would scroll a second time.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TPrintPreViewForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        if (FHost) FHost->Help(QString::fromLatin1(kHelpPage));
        return;
    }
    QDialog::keyPressEvent(event);
}

// Goes through close() so that closeEvent runs and the settings are saved; QDialog's own reject
// would only hide the dialog.
void TPrintPreViewForm::reject() {
    // Esc closes, except while pages are composed or printed.
    if (!FBusy) close();
}

void TPrintPreViewForm::closeEvent(QCloseEvent* event) {
    // The page list must stay while it is composed or printed.
    if (FBusy) {
        event->ignore();
        return;
    }
    FormClose();
    QDialog::closeEvent(event);
    // Hides the dialog and ends its modal loop. The base closeEvent relies on reject(), which is
    // overridden here to call close() again, so it does not finish the dialog by itself.
    QDialog::done(QDialog::Rejected);
}

void TPrintPreViewForm::FormClose() {
    if (TSettingsIniFile* RI = FHost ? FHost->Store() : nullptr) {
        // A maximized or minimized window does not overwrite the stored position, so the last
        // normal one remains for the next opening.
        if (!isMaximized() && !isMinimized()) WriteWindowPosition(*RI, this, QStringLiteral("PrintPreview"));
        RI->WriteFloat(Position, QStringLiteral("PrintPreviewRatio"), FRatio);
        RI->WriteInteger(QStringLiteral("Print\\Preview"), QStringLiteral("PageView"),
                         static_cast<int>(PageView));
        RI->WriteInteger(Position, QStringLiteral("PrintPreviewWindowState"),
                         isMaximized()   ? 2
                         : isMinimized() ? 1
                                         : 0);
    }
    // Releases the pages and their key, so PagesCurrent is false until PreViewDraw runs again.
    // ViewPage is kept, which lets a form shown again return to the same page.
    FDocument = {};
    FComposedFor.clear();
    ShowViewPage();
}

} // namespace tvm
