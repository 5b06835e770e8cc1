#include "platform/widgets/WindowPosition.h"

#include "QtTestSupport.h"
#include "platform/SettingsStore.h"

#include <QFontDatabase>
#include <QWidget>
#include <gtest/gtest.h>

namespace tvm {
namespace {

class WindowPositionTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::TestApplication();
        Desktop = DesktopRect();
        ASSERT_GT(Desktop.width(), 200);
        ASSERT_GT(Desktop.height(), 200);
    }
    test::TFreshConfig Config;
    TSettingsIniFile RI{Config.Path()};
    QRect Desktop;
    const QString Position = QStringLiteral("Position");
};

TEST_F(WindowPositionTest, WriteAndReadPlaceAndSize) {
    QWidget w;
    w.setGeometry(40, 50, 160, 120);
    WriteWindowPosition(RI, &w, QStringLiteral("FindDigForm"));
    EXPECT_EQ(RI.ReadInteger(Position, QStringLiteral("FindDigFormLeft"), -1), 40);
    EXPECT_EQ(RI.ReadInteger(Position, QStringLiteral("FindDigFormTop"), -1), 50);
    EXPECT_EQ(RI.ReadInteger(Position, QStringLiteral("FindDigFormWidth"), -1), 160);
    EXPECT_EQ(RI.ReadInteger(Position, QStringLiteral("FindDigFormHeight"), -1), 120);

    QWidget r;
    r.setGeometry(0, 0, 100, 90);
    ReadWindowPosition(RI, &r, QStringLiteral("FindDigForm"), true); // place only
    EXPECT_EQ(r.pos(), QPoint(40, 50));
    EXPECT_EQ(r.size(), QSize(100, 90));
    ReadWindowPosition(RI, &r, QStringLiteral("FindDigForm"), false);
    EXPECT_EQ(r.size(), QSize(160, 120));

    QWidget s;
    s.resize(70, 80);
    ReadWindowSize(RI, &s, QStringLiteral("Unknown")); // defaults: the current size
    EXPECT_EQ(s.size(), QSize(70, 80));
}

TEST_F(WindowPositionTest, SmallWindowsAreNotRemembered) {
    for (QSize size : {QSize(30, 100), QSize(100, 30), QSize(31, 31)}) {
        QWidget w;
        w.setMinimumSize(1, 1);
        w.setGeometry(5, 5, size.width(), size.height());
        WriteWindowPosition(RI, &w, QStringLiteral("X"));
        EXPECT_EQ(RI.ValueExists(Position, QStringLiteral("XLeft")), size.width() > 30 && size.height() > 30)
            << size.width() << "x" << size.height();
    }
}

TEST_F(WindowPositionTest, StoredPlaceIsPulledOntoTheDesktop) {
    struct Case {
        int left, top, width, height;
        QPoint want;
    };
    const int dw = Desktop.width();
    const int dh = Desktop.height();
    const Case cases[] = {
        {-50, -20, 100, 100, QPoint(0, 0)},
        {dw - 50, dh - 10, 100, 100, QPoint(dw - 100, dh - 100)},
        {10, 10, dw + 200, 100, QPoint(0, 10)}, // wider than the desktop: left 0
    };
    for (const Case& c : cases) {
        RI.WriteInteger(Position, QStringLiteral("Left"), c.left);
        RI.WriteInteger(Position, QStringLiteral("Top"), c.top);
        RI.WriteInteger(Position, QStringLiteral("Width"), c.width);
        RI.WriteInteger(Position, QStringLiteral("Height"), c.height);
        QWidget w;
        ReadWindowPosition(RI, &w, QString(), false);
        EXPECT_EQ(w.pos(), c.want) << c.left << "," << c.top;
        EXPECT_EQ(w.width(), c.width);
    }
}

TEST_F(WindowPositionTest, FormFontIsTheUserInterfaceFont) {
    QWidget w;
    QFont f = w.font();
    f.setPointSize(13);
    w.setFont(f);
    SetFormFont(&w);
    EXPECT_EQ(w.font().family(), UIFontName());
    EXPECT_EQ(w.font().pointSize(), 13);
    const QStringList families = QFontDatabase::families();
    bool anyPreferred = false;
    for (const char* name : {"Yu Gothic UI", "Meiryo UI", "MS UI Gothic", "Tahoma"}) {
        if (families.contains(QString::fromLatin1(name), Qt::CaseInsensitive)) {
            EXPECT_EQ(UIFontName(), QString::fromLatin1(name));
            anyPreferred = true;
            break;
        }
    }
    if (!anyPreferred && families.contains(QStringLiteral("Noto Sans CJK JP"), Qt::CaseInsensitive)) {
        EXPECT_EQ(UIFontName(), QStringLiteral("Noto Sans CJK JP"));
    }
}

} // namespace
} // namespace tvm
