#pragma once
// The print preview: composes the pages of the sheets marked for printing, writes their headers
// and footers, and shows them one at a time with navigation and zoom. Its pages are what the
// print commands send.

#include "results/PrintPreViewModel.h"

#include <QDialog>

class QFrame;
class QLabel;
class QProgressBar;
class QScrollArea;
class QToolBar;
class QToolButton;

namespace tvm {

class TSettingsIniFile;

// The page image: the shown page played over a white sheet.
class TPrintPageView : public QWidget {
public:
    explicit TPrintPageView(QWidget* parent);
    std::shared_ptr<const TDrawing> Page;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// What the print preview needs of the program besides its pages' sources.
class IPrintPreViewHost : public IPrintDocumentSource {
public:
    // Where the window's place and zoom are stored; null: nowhere.
    virtual TSettingsIniFile* Store() = 0;
    // The page setup dialog ("ﾍﾟｰｼﾞ設定") and the print command ("印刷").
    virtual void PageSetUp() = 0;
    virtual void Print() = 0;
    // Around a composition: the main window's commands off and on again.
    virtual void Busy(bool on) = 0;
    // The online help's page of a dialog.
    virtual void Help(const QString& page) = 0;
};

class TPrintPreViewForm : public QDialog {
    Q_OBJECT
public:
    // Without a host the preview composes nothing until it gets one.
    explicit TPrintPreViewForm(QWidget* parent, IPrintPreViewHost* host = nullptr);
    ~TPrintPreViewForm() override;
    void SetHost(IPrintPreViewHost& host);

    // Composes every page anew and shows page ViewPage. A failure is passed on after the
    // window has been restored.
    void PreViewDraw();
    void ShowViewPage();

    const TPrintDocument& Document() const { return FDocument; }
    const TPrintPages& MetaFileList() const { return FDocument.Pages; }
    // The pages composed for this page setup and these results; false once either changed.
    bool PagesCurrent() const;
    // Printing or composing: the window cannot be closed and no composition starts.
    void SetBusy(bool busy);
    bool Busy() const { return FBusy; }

    TPageView PageView = TPageView::pvWidth;
    double Ratio() const { return FRatio; }
    void SetRatio(double ratio);
    int ViewPage = 0;

    void FirstPageBtnClick();
    void PriorPageBtnClick();
    void NextPageBtnClick();
    void LastPageBtnClick();
    void ZoomDownBtnClick();
    void ZoomUpBtnClick();
    void PageWholeBtnClick();
    void PageWidthBtnClick();

    QToolBar* ToolBar = nullptr;
    QToolButton* PrintBtn = nullptr;
    QToolButton* PrinterSetBtn = nullptr;
    QToolButton* FirstPageBtn = nullptr;
    QToolButton* PriorPageBtn = nullptr;
    QToolButton* NextPageBtn = nullptr;
    QToolButton* LastPageBtn = nullptr;
    QToolButton* ZoomDownBtn = nullptr;
    QToolButton* ZoomUpBtn = nullptr;
    QToolButton* PageWholeBtn = nullptr;
    QToolButton* PageWidthBtn = nullptr;
    QToolButton* CloseBtn = nullptr;
    QScrollArea* ScrollBox = nullptr;
    TPrintPageView* Image = nullptr;
    QWidget* Shape2 = nullptr; // the page's shadow
    QFrame* ProgressBarPanel = nullptr;
    QLabel* ProgressBarLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormClose();
    QSize PageSizePixels() const;
    void ApplyPageView();
    int HalfA() const;

    IPrintPreViewHost* FHost = nullptr;
    TPrintDocument FDocument;
    double FRatio = 0.25;
    bool FBusy = false;
    // What the pages were composed from.
    QByteArray FComposedFor;
    QByteArray Fingerprint() const;
};

} // namespace tvm
