/*
 * Puts online help, the update check and the about box behind one menu and the F1 key.
 * THelpCommands is a child of the main window and filters the events of that window and of the
 * application, so F1 in a modal dialog and the activation of the main window reach it too. Web
 * addresses are read from the settings at each use and open through one IBrowser, the caller's or
 * a TDesktopBrowser made here. The about box is built once with empty labels and filled each time
 * it is shown.
 */
#include "app/widgets/HelpCommands.h"

#include "app/Version.h"
#include "platform/SettingsStore.h"
#include "platform/widgets/DialogButtons.h"
#include "platform/widgets/DialogHelp.h"
#include "platform/widgets/WindowPosition.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

namespace tvm {
namespace {

// The program logo: a panel cut into parts by guillotine cuts.
QPixmap ProgramLogo() {
    // With the ratio of 2.0 the painter works in 50 x 50 logical units, so the panel from 1 to 49
    // leaves a margin of one unit. The parts stop one unit short of each cut line: the upper ones
    // end at y = 29, the cut runs at y = 30, the lower one starts at y = 31.
    QPixmap logo(100, 100);
    logo.setDevicePixelRatio(2.0); // 100 x 100 at 192 pixels per inch
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRectF panel(1, 1, 48, 48);
    p.fillRect(panel, QColor(0xE8, 0xC8, 0x8C));
    p.fillRect(QRectF(1, 1, 30, 28), QColor(0x4F, 0x86, 0xC6));
    p.fillRect(QRectF(33, 1, 16, 28), QColor(0x6C, 0xB3, 0x6C));
    p.fillRect(QRectF(1, 31, 22, 18), QColor(0xE0, 0x7A, 0x5F));
    p.setPen(QPen(QColor(0x40, 0x30, 0x20), 1.0));
    p.drawRect(panel);
    p.drawLine(QPointF(1, 30), QPointF(49, 30));
    p.drawLine(QPointF(32, 1), QPointF(32, 30));
    p.drawLine(QPointF(24, 30), QPointF(24, 49));
    return logo;
}

// One arg() call fills both %1 places. The address is escaped first, so a & or a quote in it
// cannot end the attribute or be read as markup.
QString LinkText(const QString& address) {
    return QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped());
}

} // namespace

QString AboutVersionText(const QString& productVersion) {
    const double v = ReadVersionNumber(productVersion);
    // A text that gives no positive number is shown as it stands; "0" is tested by itself because
    // its value alone fails v > 0. A value of 3.5 becomes "3.50", or "3,50" where the user's
    // locale has a decimal comma.
    const QString number =
        v > 0 || productVersion == QLatin1String("0") ? QLocale().toString(v, 'f', 2) : productVersion;
    const QString arch = QSysInfo::buildCpuArchitecture();
    const QString family = arch == QLatin1String("x86_64") ? QStringLiteral("x64") : arch;
    return QCoreApplication::translate("THelpCommands", "Version %1 %2").arg(number, family);
}

TAboutBox::TAboutBox(IMessageService& messages, IBrowser& browser, const TSettingsIniFile& ri,
                     QWidget* parent)
    : QDialog(parent), FMessages(messages), FBrowser(browser), FRI(ri) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QCoreApplication::translate("THelpCommands", "バージョン情報"));
    setModal(true);
    SetFormFont(this);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("ProgramIcon"));
    logo->setPixmap(ProgramLogo());
    logo->setAlignment(Qt::AlignTop);

    ProductName = new QLabel(this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont big = ProductName->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    ProductName->setFont(big);
    VersionNumLabel = new QLabel(this);
    VersionNumLabel->setObjectName(QStringLiteral("VersionNumLabel"));
    Copyright = new QLabel(this);
    Copyright->setObjectName(QStringLiteral("Copyright"));
    WebSiteLabel = new QLabel(this);
    WebSiteLabel->setObjectName(QStringLiteral("WebSiteLabel"));
    WebSiteLabel->setTextFormat(Qt::RichText);
    // Links are kept from opening by themselves, so a click arrives at linkActivated and goes
    // through FBrowser, with messages through FMessages.
    WebSiteLabel->setOpenExternalLinks(false);
    connect(WebSiteLabel, &QLabel::linkActivated, this, [this](const QString& link) {
        OpenInternetAddress(FMessages, FBrowser, link, NoSiteAddressText());
    });
    SupportMailLabel = new QLabel(this);
    SupportMailLabel->setObjectName(QStringLiteral("SupportMailLabel"));
    SupportMailLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* texts = new QVBoxLayout;
    for (QLabel* l : {ProductName, VersionNumLabel, Copyright, WebSiteLabel, SupportMailLabel})
        texts->addWidget(l);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(logo);
    top->addSpacing(12);
    top->addLayout(texts, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(OkButtonText(), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // The dialog follows its size hint, so it adapts when showEvent fills the labels or hides the
    // two address lines.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TAboutBox::showEvent(QShowEvent* event) {
    ProductName->setText(QString::fromUtf8(ProductNameText));
    Copyright->setText(GetVersionInfo(QStringLiteral("LegalCopyright")));
    VersionNumLabel->setText(AboutVersionText(GetVersionInfo(QStringLiteral("ProductVersion"))));
    // Read at every showing because the box is reused: an address changed in the settings appears
    // the next time the box opens.
    const TInternetAddresses addresses = TInternetAddresses::Read(FRI);
    WebSiteLabel->setText(LinkText(addresses.WebSite));
    WebSiteLabel->setVisible(IsOpenableAddress(addresses.WebSite));
    SupportMailLabel->setText(addresses.SupportMail);
    SupportMailLabel->setVisible(!addresses.SupportMail.isEmpty());
    QDialog::showEvent(event);
    // Done after the base class has handled the event, so that no control starts out focused.
    // Enter still presses OK, which is the default button.
    if (QWidget* focus = focusWidget()) focus->clearFocus();
}

bool TDesktopBrowser::OpenUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

void TDesktopBrowser::BringToFront() {
    // Without a window there is nothing to bring forward. Otherwise raise() changes the stacking
    // order and activateWindow() asks for the keyboard focus; neither does the other's work.
    if (!FWindow) return;
    FWindow->raise();
    FWindow->activateWindow();
}

// The initialisers lean on the declaration order in the class: FOwnBrowser is made first, and only
// when browser is null, then FBrowser is bound to one of the two, then FVersionCheck receives it.
// Moving FBrowser above FOwnBrowser would bind it through an empty pointer.
THelpCommands::THelpCommands(QMainWindow& main, TSettingsIniFile& ri, const IUserPresence& presence,
                             IMessageService& messages, IBrowser* browser)
    : QObject(&main), FMain(main), FRI(ri), FPresence(presence), FMessages(messages),
      FOwnBrowser(browser ? nullptr : std::make_unique<TDesktopBrowser>(&main)),
      FBrowser(browser ? *browser : *FOwnBrowser),
      FVersionCheck(new TVersionCheck(ri, messages, FBrowser, this)) {
    setObjectName(QStringLiteral("HelpCommands"));
    auto action = [&](const char* name, const char* text) {
        auto* a = new QAction(QCoreApplication::translate("THelpCommands", text), &main);
        a->setObjectName(QString::fromLatin1(name));
        // Adding the action to the window makes its shortcut work even while no visible menu holds
        // it.
        main.addAction(a);
        return a;
    };
    HelpOn = action("HelpOn", QT_TRANSLATE_NOOP("THelpCommands", "ヘルプ(&H)..."));
    HelpOn->setShortcut(QKeySequence::HelpContents);
    HelpOn->setShortcutContext(Qt::ApplicationShortcut);
    HelpVersionCheckAction =
        action("HelpVersionCheckAction", QT_TRANSLATE_NOOP("THelpCommands", "最新バージョンをチェック(&V)"));
    HelpAbout = action("HelpAbout", QT_TRANSLATE_NOOP("THelpCommands", "バージョン情報(&A)"));
    connect(HelpOn, &QAction::triggered, this, &THelpCommands::HelpOnExecute);
    connect(HelpVersionCheckAction, &QAction::triggered, this, [this] {
        // Disabled before the check starts, so that a Finished signal sent during the call can
        // still enable the action again; in the other order it would stay grey.
        HelpVersionCheckAction->setEnabled(false);
        FVersionCheck->CheckLatestVersion(true);
    });
    // Running() is asked because Finished alone does not decide: while a check is still under way
    // the command stays disabled.
    connect(FVersionCheck, &TVersionCheck::Finished, this,
            [this] { HelpVersionCheckAction->setEnabled(!FVersionCheck->Running()); });
    connect(HelpAbout, &QAction::triggered, this, &THelpCommands::HelpAboutExecute);

    FMenu = new QMenu(QCoreApplication::translate("THelpCommands", "ヘルプ(&H)"), &main);
    FMenu->setObjectName(QStringLiteral("HelpMenu"));
    FMenu->addAction(HelpOn);
    FMenu->addSeparator();
    FMenu->addAction(HelpVersionCheckAction);
    FMenu->addSeparator();
    FMenu->addAction(HelpAbout);

    main.installEventFilter(this);
    // Key presses in a dialog do not pass through the main window, so the application itself is
    // filtered as well.
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

THelpCommands::~THelpCommands() {
    FMain.removeEventFilter(this);
    // The application object may already be gone when the window is destroyed late, hence the
    // test.
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void THelpCommands::HelpOnExecute() {
    // A dialog with help of its own answers for itself.
    if (auto* dialog = dynamic_cast<IDialogHelp*>(QApplication::activeModalWidget())) {
        // Without a modal widget the cast gives null, and a dialog may also return no button; both
        // cases fall through to the online help.
        if (QAbstractButton* button = dialog->DialogHelpButton()) {
            button->click();
            return;
        }
    }
    OpenInternetAddress(FMessages, FBrowser, TInternetAddresses::Read(FRI).OnlineHelp, NoHelpAddressText());
}

void THelpCommands::HelpAboutExecute() {
    // Made on first use and kept as a child of the main window, which deletes it.
    if (!FAboutBox) FAboutBox = new TAboutBox(FMessages, FBrowser, FRI, &FMain);
    FAboutBox->exec();
}

bool THelpCommands::eventFilter(QObject* watched, QEvent* event) {
    // F1 in a modal dialog, where the main window's shortcut does not reach.
    if (event->type() == QEvent::KeyPress && QApplication::activeModalWidget() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 && watched->isWidgetType()) {
        // Only delivery to a widget counts: Qt first sends the key to the native window object,
        // which is no widget, and that pass is let through. Returning true then keeps the dialog
        // from handling the same F1 again.
        HelpOnExecute();
        return true;
    }
    if (watched == &FMain && event->type() == QEvent::WindowActivate && FMain.isVisible() &&
        !FPresence.Unattended())
        FVersionCheck->AutomaticCheck();
    return QObject::eventFilter(watched, event);
}

} // namespace tvm
