/*
 * Shows a small frameless window with the program's icon and name in the middle of the primary
 * screen. Its constructor also applies the stored visual style to the whole application, which
 * affects the windows made later. The caller starts Timer; when it fires, the window closes and
 * thereby deletes itself, so it has to be made with new.
 */
#include "app/widgets/SplashForm.h"

#include "app/Version.h"
#include "platform/SettingsStore.h"
#include "platform/widgets/WindowPosition.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStyleFactory>

namespace tvm {

namespace {

// The stored visual style: "Windows" keeps the platform's own style, another
// name selects that Qt style when it exists.
void ApplyStoredStyle(const QString& name) {
    const QString style = name.trimmed();
    if (style.isEmpty() || style.compare(QLatin1String("Windows"), Qt::CaseInsensitive) == 0) return;
    for (const QString& key : QStyleFactory::keys()) {
        // The stored name may differ in case, so the factory's own spelling is used. A name
        // without a match leaves the style unchanged.
        if (key.compare(style, Qt::CaseInsensitive) == 0) {
            QApplication::setStyle(QStyleFactory::create(key));
            return;
        }
    }
}

} // namespace

TSplashForm::TSplashForm()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    Timer = new QTimer(this);
    Timer->setInterval(500);
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, this, [this] {
        Timer->stop();
        close();
    });

    {
        const TSettingsIniFile store;
        ApplyStoredStyle(store.ReadString(QStringLiteral("Option"), QStringLiteral("VCLStyle"),
                                          QStringLiteral("Windows")));
    }
    SetFormFont(this);

    // Designed at 192 pixels per inch; Qt's logical pixels are at 96.
    auto* layout = new QHBoxLayout(this);
    ProgramIcon = new QLabel(this);
    ProgramIcon->setFixedSize(26, 26);
    ProgramIcon->setScaledContents(true);
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull()) ProgramIcon->setPixmap(icon.pixmap(52, 52));
    ProductName = new QLabel(QString::fromUtf8(ProductNameText), this);
    QFont font = ProductName->font();
    font.setPixelSize(14);
    ProductName->setFont(font);
    layout->addWidget(ProgramIcon);
    layout->addWidget(ProductName, 1);
    setFixedSize(163, 47);
    // Needs the fixed size set above: on a 1920 by 1080 screen at the origin, (959, 539) less (81,
    // 23) puts the corner at (878, 516).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

} // namespace tvm
