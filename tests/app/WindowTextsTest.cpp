// The texts of every window as the user meets them, in each language the program ships: each
// accelerator picks one control of what is shown together, English texts carry their accelerator
// on a letter of the word, and no text is wider than the control that shows it.
#include "QtTestSupport.h"
#include "RecordingMessages.h"
#include "SolvedWindow.h"
#include "app/Language.h"
#include "app/ProjectFiles.h"
#include "app/widgets/DocumentCommands.h"
#include "app/widgets/HelpCommands.h"
#include "app/widgets/OptionForm.h"
#include "app/widgets/ProgramWindows.h"
#include "app/widgets/TavelmorinMain.h"
#include "platform/Printer.h"
#include "platform/SettingsStore.h"
#include "platform/ZipArchive.h"
#include "results/widgets/LayoutView.h"
#include "results/widgets/PrintDialog.h"
#include "results/widgets/PrintPreViewForm.h"
#include "results/widgets/PrintSetUpForm.h"
#include "results/widgets/PrinterSetupDialog.h"
#include "results/widgets/ResultPane.h"
#include "results/widgets/SetPartsColorForm.h"
#include "sheets/widgets/CreateRandomDataForm.h"
#include "sheets/widgets/FindDialogs.h"
#include "sheets/widgets/SheetPropertyForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace tvm {
namespace {

QString Shown(QString text) {
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
}

// "Export (&E)...": the Japanese form of an accelerator, which English does not use.
bool EndsInParenthesisedLetter(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("\\((&?)[A-Za-z0-9]\\)\\s*(\\.\\.\\.|…)?\\s*:?\\s*$"));
    return form.match(text).hasMatch();
}

QString Accelerator(const QString& text) {
    const QKeySequence key = QKeySequence::mnemonic(text);
    return key.isEmpty() ? QString() : key.toString(QKeySequence::PortableText).toUpper();
}

// The user's language for the windows made while it lives, installed as the program installs it.
class TLanguageInForce {
public:
    explicit TLanguageInForce(bool english) {
        SetLocaleOverrideL(english ? QStringLiteral("ENU") : QStringLiteral("JA"));
        FShown = InstallUserInterfaceLanguage(test::TestApplication(), true, {},
                                              {QStringLiteral(TAVELMORIN_BUILD_DIR)});
    }
    ~TLanguageInForce() {
        for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
    QString Shown() const { return FShown; }

private:
    QString FShown;
};

// The application font for the windows made while it lives.
class TFontInForce {
public:
    explicit TFontInForce(int pointSize) : FOld(QApplication::font()) {
        if (pointSize <= 0) return;
        QFont f = FOld;
        f.setPointSize(pointSize);
        QApplication::setFont(f);
    }
    ~TFontInForce() { QApplication::setFont(FOld); }

private:
    QFont FOld;
};

// The main window and every dialog the program shows, as the program makes them; with a board
// font size, the lists, views and status bar take that size as the options set it.
class TWindows {
public:
    explicit TWindows(const QStringList& args = {QStringLiteral("tavelmorin")}, int boardPointSize = 0) {
        if (boardPointSize > 0)
            TSettingsIniFile().WriteInteger(QStringLiteral("Option\\Font"), QStringLiteral("Size"),
                                            boardPointSize);
        FProgram = std::make_unique<TProgramWindows>(args, &Messages);
        Main = &FProgram->Main();
        Main->show();
        FOwned.emplace_back(new TCreateRandomDataForm(*Main->Sheets(), Main));
        FOwned.emplace_back(new TAboutBox(Messages, Browser, *Main->RI(), Main));
        FOwned.emplace_back(new TPrinterSetupDialog(Printer(), Main));
        FOwned.emplace_back(new TPrintDialog(Printer(), 3, Main));
    }
    std::vector<QWidget*> Dialogs() {
        TMainDialogs& dialogs = FProgram->Dialogs();
        std::vector<QWidget*> all{&dialogs.OptionForm(),         &dialogs.SheetPropertyForm(),
                                  dialogs.PrintSetUpForm(),      dialogs.PrintPreViewForm(),
                                  dialogs.PartsColorForm(),      Main->Finds()->FindDialog(),
                                  Main->Finds()->ReplaceDialog()};
        for (const auto& d : FOwned)
            all.push_back(d.get());
        return all;
    }

    test::TRecordingMessages Messages;
    TDesktopBrowser Browser{nullptr};

private:
    std::unique_ptr<TProgramWindows> FProgram;
    // Go before the program's windows.
    std::vector<std::unique_ptr<QWidget>> FOwned;

public:
    TMainForm* Main = nullptr;
};

// A text the user reads on a window, with the control that shows it.
struct TShownText {
    QString Text;
    QString Control;
};

QString Describe(const QWidget* w) {
    return QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
}

// The texts with accelerators of what the window shows now.
std::vector<TShownText> AcceleratedTexts(QWidget* window) {
    std::vector<TShownText> texts;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window)) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            texts.push_back({b->text(), Describe(w)});
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->buddy() && l->textFormat() != Qt::RichText) texts.push_back({l->text(), Describe(w)});
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            texts.push_back({g->title(), Describe(w)});
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i)) texts.push_back({t->tabText(i), Describe(w)});
        } else if (auto* m = qobject_cast<QMenuBar*>(w)) {
            for (QAction* a : m->actions())
                if (a->isVisible()) texts.push_back({a->text(), Describe(w)});
        }
    }
    return texts;
}

// Lets the windows apply what they posted (fonts set on the first idle, layouts asked for).
void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Each page of every tab and stack of the window in turn, with the rest as it is.
void ForEachPage(QWidget* window, const std::function<void(const QString&)>& check) {
    check(QStringLiteral("as shown"));
    for (QStackedWidget* stack : window->findChildren<QStackedWidget*>()) {
        if (stack->window() != window || !stack->isVisibleTo(window)) continue;
        const int was = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            if (i == was) continue;
            stack->setCurrentIndex(i);
            Settle();
            check(Describe(stack) + QStringLiteral(" page ") + QString::number(i));
        }
        stack->setCurrentIndex(was);
    }
}

std::string Where(const QWidget* window, const QString& view) {
    return (Describe(window) + QStringLiteral(" (") + view + u')').toStdString();
}

// The Japanese texts as the program is specified to word them share these accelerators; they are kept as
// worded (the key then moves between the controls). Every other shared accelerator is a fault.
const std::vector<QStringList>& KeptJapaneseSharing() {
    static const std::vector<QStringList> kept{
        {QStringLiteral("削除(&D)"), QStringLiteral("行の削除(&D)")},
        {QStringLiteral("エクスポート(&E)..."), QStringLiteral("図を画像ファイルへエクスポート(&E)...")},
        {QStringLiteral("&1次元："), QStringLiteral("&1: ")},
        {QStringLiteral("&2次元："), QStringLiteral("&2: ")},
        {QStringLiteral("部材・資材番号の表示(&N)"), QStringLiteral("表示しない(&N)")},
        {QStringLiteral("ドライブとフォルダも表示(&F)"), QStringLiteral("フォント(&F)...")},
        {QStringLiteral("ヘッダー・フッター(&H)"), QStringLiteral("ヘルプ(&H)")},
        {QStringLiteral("削除(&D)"), QStringLiteral("下移動(&D)")},
        {QStringLiteral("コメント(&D)"), QStringLiteral("下へ(&D)")},
        {QStringLiteral("横方向優先(&H)"), QStringLiteral("ヘルプ(&H)")},
        {QStringLiteral("すべて可(&R)"), QStringLiteral("板またがり減少探索(&R)"),
         QStringLiteral("右(&R): ")},
    };
    return kept;
}

void ExpectUniqueAccelerators(const std::vector<TShownText>& texts, const std::string& where, bool japanese) {
    std::map<QString, QStringList> users, shown;
    for (const TShownText& t : texts) {
        const QString key = Accelerator(t.Text);
        if (key.isEmpty()) continue;
        users[key] << Shown(t.Text) + QStringLiteral(" [") + t.Control + u']';
        shown[key] << t.Text;
    }
    for (const auto& [key, names] : users) {
        if (names.size() == 1) continue;
        const QStringList& sharing = shown[key];
        const bool kept =
            japanese && std::any_of(KeptJapaneseSharing().begin(), KeptJapaneseSharing().end(),
                                    [&](const QStringList& k) {
                                        return std::all_of(sharing.begin(), sharing.end(),
                                                           [&](const QString& t) { return k.contains(t); });
                                    });
        EXPECT_TRUE(kept) << where << ": " << key.toStdString() << " picks "
                          << names.join(QStringLiteral(", ")).toStdString();
    }
}

// Every menu the window can show: the menu bar's, their submenus and the context menus.
std::vector<QMenu*> Menus(QWidget& window) {
    std::vector<QMenu*> menus;
    std::function<void(QMenu*)> add = [&](QMenu* m) {
        if (!m || std::find(menus.begin(), menus.end(), m) != menus.end()) return;
        menus.push_back(m);
        for (QAction* a : m->actions())
            add(a->menu());
    };
    if (auto* mainWindow = qobject_cast<QMainWindow*>(&window))
        for (QAction* a : mainWindow->menuBar()->actions())
            add(a->menu());
    for (QMenu* m : window.findChildren<QMenu*>())
        add(m);
    return menus;
}

// The items of the layout view's context menu, which it makes when asked.
std::vector<TShownText> LayoutPopupTexts(TMainForm& main) {
    std::vector<TShownText> texts;
    QTimer::singleShot(0, [&texts] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator()) texts.push_back({a->text(), a->objectName()});
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), QPoint(5, 5));
    QCoreApplication::sendEvent(main.ResultPane().LayoutView(), &event);
    return texts;
}

// The English translation source the language file is made from.
struct TTranslation {
    QString Context;
    QString Source;
    QString English;
};

std::vector<TTranslation> EnglishTranslations() {
    std::vector<TTranslation> all;
    QFile ts(QStringLiteral(TAVELMORIN_SOURCE_DIR "/app/translations/tavelmorin_en.ts"));
    EXPECT_TRUE(ts.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&ts);
    TTranslation t;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto text = [&xml] { return xml.readElementText(QXmlStreamReader::SkipChildElements); };
        if (xml.name() == QLatin1String("name")) t.Context = text();
        if (xml.name() == QLatin1String("source")) t.Source = text();
        if (xml.name() == QLatin1String("translation")) {
            t.English = text();
            all.push_back(t);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
    return all;
}

struct TLanguageCase {
    const char* Name;
    bool English;
};

// The windows in one language, without printers.
class TLanguageFixture {
protected:
    void Use(bool english) {
        test::TestApplication();
        qputenv("CUPS_SERVER", "127.0.0.1:1");
        Language = std::make_unique<TLanguageInForce>(english);
        ASSERT_EQ(Language->Shown(), english ? QStringLiteral("ENU") : QStringLiteral("JPN"));
    }
    void Leave() {
        Language.reset();
        qunsetenv("CUPS_SERVER");
    }
    test::TFreshConfig Config;
    std::unique_ptr<TLanguageInForce> Language;
};

class WindowTextsTest : public ::testing::TestWithParam<TLanguageCase>, protected TLanguageFixture {
protected:
    void SetUp() override { Use(GetParam().English); }
    void TearDown() override { Leave(); }
};

class EnglishWindowTextsTest : public ::testing::Test, protected TLanguageFixture {
protected:
    void SetUp() override { Use(true); }
    void TearDown() override { Leave(); }
};

TEST_P(WindowTextsTest, EachAcceleratorPicksOneItemOfItsMenu) {
    TWindows windows({QStringLiteral("tavelmorin"), QStringLiteral("/DebugMode")});
    std::vector<QWidget*> all = windows.Dialogs();
    all.insert(all.begin(), windows.Main);
    int checked = 0;
    for (QWidget* window : all) {
        for (QMenu* menu : Menus(*window)) {
            std::vector<TShownText> texts;
            for (QAction* a : menu->actions())
                if (a->isVisible() && !a->isSeparator()) texts.push_back({a->text(), a->objectName()});
            ExpectUniqueAccelerators(
                texts,
                (Describe(window) + QStringLiteral(" menu ") +
                 (menu->objectName().isEmpty() ? Shown(menu->title()) : menu->objectName()))
                    .toStdString(),
                !GetParam().English);
            ++checked;
        }
    }
    EXPECT_GE(checked, 8) << "the menu bar's menus and the context menus";
    test::SolveOnWindow(*windows.Main, {"A,600,400,6", "B,300,300,3"}, {"S,1200,800,3,"});
    const std::vector<TShownText> popup = LayoutPopupTexts(*windows.Main);
    EXPECT_GE(popup.size(), 7u) << "the layout view's context menu";
    ExpectUniqueAccelerators(popup, "layout view menu", !GetParam().English);
}

// A box says what failed in the user's language; the system's own wording of the reason waits
// under its details.
TEST_P(WindowTextsTest, TheSaveErrorBoxSpeaksOneLanguage) {
    TWindows windows;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("no folder/plan.tvmx"));
    EXPECT_FALSE(windows.Main->Documents()->FileSaveAsAccept(file));
    ASSERT_EQ(windows.Messages.Records.size(), 1u);
    const test::TRecordingMessages::TRecord& box = windows.Messages.Records[0];
    EXPECT_EQ(box.Icon, TMessageIcon::Error);
    const QString headline = GetParam().English ? QStringLiteral("The file could not be saved.")
                                                : QStringLiteral("保存できませんでした.");
    EXPECT_EQ(box.Text.toStdString(),
              (headline + QStringLiteral("\r\n") + QDir::toNativeSeparators(file)).toStdString());
    EXPECT_FALSE(box.Details.isEmpty());
}

TEST_P(WindowTextsTest, TheOpenErrorBoxesSpeakOneLanguage) {
    const bool english = GetParam().English;
    const QString openError = english ? QStringLiteral("An error occurred while opening the file.")
                                      : QStringLiteral("ファイルオープン時にエラーが発生しました.");
    const QString invalid =
        english ? QStringLiteral("Invalid file format.") : QStringLiteral("無効なファイル形式です.");
    const QString again =
        english ? QStringLiteral("The sheet must be solved again.") : QStringLiteral("再計算が必要です.");
    const std::string brokenSheet = "<?xml version=\"1.0\"?><Tavelmorin><Parts>";
    QTemporaryDir dir;
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        QString Text; // %1: the file
    } cases[] = {
        {"plan.tvmx", "not an archive\n", openError + QStringLiteral("\r\n%1")},
        {"sheets.tvmx",
         QByteArray::fromStdString(
             BuildZipArchive({{FileHeaderEntryName, FileHeaderText(0)}, {"Sheet1.xml", brokenSheet}})),
         openError + QStringLiteral("\r\n%1\r\n") + invalid},
        {"sheet.xml", QByteArray::fromStdString(brokenSheet),
         again + QStringLiteral("\r\n") + invalid + QStringLiteral("\n%1")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TWindows windows;
        const QString file = dir.filePath(QString::fromLatin1(c.Name));
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.Bytes);
        }
        windows.Main->Documents()->FileOpenAccept(file);
        ASSERT_EQ(windows.Messages.Records.size(), 1u);
        const test::TRecordingMessages::TRecord& box = windows.Messages.Records[0];
        EXPECT_EQ(box.Icon, TMessageIcon::Error);
        EXPECT_EQ(box.Text.toStdString(), c.Text.arg(file).toStdString());
        EXPECT_FALSE(box.Details.isEmpty()) << "the reason in the reader's words";
    }
}

TEST_P(WindowTextsTest, TheTitleMarksAnEditedDocument) {
    TWindows windows;
    windows.Main->Sheets()->SetEditedNoRectPackingFree(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(windows.Main->windowTitle().toStdString(),
              GetParam().English ? "Lumen Tascade - Untitled (modified)" : "Lumen Tascade - 無題 -(更新)-");
}

TEST_P(WindowTextsTest, EachAcceleratorPicksOneControlOfWhatIsShown) {
    TWindows windows;
    std::vector<QWidget*> all = windows.Dialogs();
    all.insert(all.begin(), windows.Main);
    for (QWidget* window : all) {
        window->show();
        Settle();
        ForEachPage(window, [&](const QString& view) {
            ExpectUniqueAccelerators(AcceleratedTexts(window), Where(window, view), !GetParam().English);
        });
        // A label shows its accelerator only when it has a control to pick; otherwise the '&' itself.
        for (QLabel* l : window->findChildren<QLabel*>())
            if (l->window() == window && !l->buddy() && l->textFormat() != Qt::RichText) {
                EXPECT_TRUE(Accelerator(l->text()).isEmpty())
                    << Describe(window).toStdString() << ": " << l->text().toStdString();
            }
        if (window != windows.Main) window->hide();
    }
}

// The Japanese texts add the letter in parentheses; English marks a letter of the word.
TEST_F(EnglishWindowTextsTest, AcceleratorsSitOnALetterOfTheWord) {
    TWindows windows;
    std::vector<QWidget*> all = windows.Dialogs();
    all.insert(all.begin(), windows.Main);
    int texts = 0;
    for (QWidget* window : all) {
        auto expect = [&](const QString& text, const QString& control) {
            ++texts;
            EXPECT_FALSE(EndsInParenthesisedLetter(text))
                << Describe(window).toStdString() << ", " << control.toStdString() << ": "
                << text.toStdString();
        };
        for (QMenu* menu : Menus(*window))
            for (QAction* a : menu->actions())
                expect(a->text(), a->objectName());
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (auto* b = qobject_cast<QAbstractButton*>(w)) expect(b->text(), Describe(w));
            if (auto* l = qobject_cast<QLabel*>(w)) expect(l->text(), Describe(w));
            if (auto* g = qobject_cast<QGroupBox*>(w)) expect(g->title(), Describe(w));
            if (auto* t = qobject_cast<QTabBar*>(w))
                for (int i = 0; i < t->count(); ++i)
                    expect(t->tabText(i), Describe(w));
        }
    }
    EXPECT_GT(texts, 300);
    // The texts the windows word only when needed (messages, reports) too.
    const std::vector<TTranslation> translations = EnglishTranslations();
    for (const TTranslation& t : translations)
        EXPECT_FALSE(EndsInParenthesisedLetter(t.English)) << t.English.toStdString();
    EXPECT_GT(translations.size(), 500u);
}

// The texts of what the window shows now that its controls cut short.
QStringList CutTexts(QWidget* window) {
    QStringList cut;
    auto report = [&](const QWidget* w, const QString& text, int has, int needs) {
        cut << Describe(w) + QStringLiteral(" \"") + Shown(text) + QStringLiteral("\" ") +
                   QString::number(has) + QStringLiteral(" < ") + QString::number(needs);
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window)) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty()) continue;
            if (l->wordWrap()) {
                const int needs = l->heightForWidth(l->width());
                if (l->height() < needs) report(l, l->text(), l->height(), needs);
            } else if (l->width() < l->sizeHint().width()) {
                report(l, l->text(), l->width(), l->sizeHint().width());
            }
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (b->text().isEmpty()) continue;
            if (auto* t = qobject_cast<QToolButton*>(b); t && t->toolButtonStyle() == Qt::ToolButtonIconOnly)
                continue;
            if (b->width() < b->sizeHint().width()) report(b, b->text(), b->width(), b->sizeHint().width());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (g->width() < g->minimumSizeHint().width())
                report(g, g->title(), g->width(), g->minimumSizeHint().width());
        } else if (auto* h = qobject_cast<QHeaderView*>(w)) {
            if (h->orientation() != Qt::Horizontal) continue;
            for (int i = 0; i < h->count(); ++i) {
                if (h->isSectionHidden(i)) continue;
                const QString text = h->model()->headerData(i, Qt::Horizontal).toString();
                if (!text.isEmpty() && h->sectionSize(i) < h->sectionSizeHint(i))
                    report(h, text, h->sectionSize(i), h->sectionSizeHint(i));
            }
        }
    }
    return cut;
}

struct TFitCase {
    const char* Name;
    bool English;
    int PointSize; // 0: the default font
};

class FittingTextsTest : public ::testing::TestWithParam<TFitCase>, protected TLanguageFixture {
protected:
    void SetUp() override { Use(GetParam().English); }
    void TearDown() override { Leave(); }
};

// No label, button, group or column caption is wider than its control, in either language, at the
// default font and at a large one.
TEST_P(FittingTextsTest, NoTextIsCutShort) {
    TFontInForce font(GetParam().PointSize);
    TWindows windows({QStringLiteral("tavelmorin")}, GetParam().PointSize);
    // With a result, so that the result's lists and values show too.
    test::SolveOnWindow(*windows.Main, {"A,600,400,6", "B,300,300,3"}, {"S,1200,800,3,"});
    std::vector<QWidget*> all = windows.Dialogs();
    all.insert(all.begin(), windows.Main);
    int views = 0;
    for (QWidget* window : all) {
        window->show();
        Settle();
        ForEachPage(window, [&](const QString& view) {
            ++views;
            const QStringList cut = CutTexts(window);
            EXPECT_TRUE(cut.isEmpty())
                << Where(window, view) << ":\n  " << cut.join(QStringLiteral("\n  ")).toStdString();
        });
        if (window != windows.Main) window->hide();
    }
    EXPECT_GT(views, 15);
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndFonts, FittingTextsTest,
                         ::testing::Values(TFitCase{"JapaneseDefaultFont", false, 0},
                                           TFitCase{"Japanese14pt", false, 14},
                                           TFitCase{"EnglishDefaultFont", true, 0},
                                           TFitCase{"English14pt", true, 14}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.Name); });

// One thing has one English word wherever it is named.
TEST(EnglishTerms, OneThingHasOneWord) {
    const std::vector<TTranslation> translations = EnglishTranslations();
    ASSERT_GT(translations.size(), 500u);
    // Letter case, a plural "s" and the accelerator follow the place.
    auto word = [](const QString& english) {
        QString w = Shown(english).toLower().trimmed();
        if (w.endsWith(u's')) w.chop(1);
        return w;
    };
    std::map<QString, std::map<QString, QStringList>> bySource;
    for (const TTranslation& t : translations)
        bySource[t.Source][word(t.English)] << t.Context;
    for (const auto& [source, words] : bySource) {
        QStringList all;
        for (const auto& [w, contexts] : words)
            all << w + QStringLiteral(" (") + contexts.join(QStringLiteral(", ")) + u')';
        EXPECT_EQ(words.size(), 1u) << source.toStdString() << ": "
                                    << all.join(QStringLiteral("; ")).toStdString();
    }
    // Texts worded differently in Japanese that say the same.
    const std::vector<QStringList> sameThing{
        {QStringLiteral("配置できなかった部材があります."), QStringLiteral("配置不可能部材があります."),
         QStringLiteral("配置不可能な部材があります.")},
        {QStringLiteral("配置不可能部材"), QStringLiteral("未配置部材")},
    };
    for (const QStringList& sources : sameThing) {
        std::map<QString, QStringList> words;
        for (const QString& source : sources) {
            ASSERT_TRUE(bySource.count(source)) << source.toStdString();
            for (const auto& [w, contexts] : bySource[source])
                words[w] << source;
        }
        EXPECT_EQ(words.size(), 1u) << sources.join(QStringLiteral(", ")).toStdString();
    }
    // The program's sheets are the tabs of a project: a count of pieces or boards (枚) is no "sheet".
    static const QRegularExpression sheet(QStringLiteral("\\bsheets?\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    int counts = 0;
    for (const TTranslation& t : translations) {
        if (!t.Source.contains(u'枚')) continue;
        ++counts;
        EXPECT_FALSE(t.English.contains(sheet)) << t.Source.toStdString() << ": " << t.English.toStdString();
    }
    EXPECT_GE(counts, 4);
    // A range reads with a hyphen in English, not with the wave dash.
    static const QRegularExpression waveRange(QStringLiteral("\\d\\s*[~\u301C\uFF5E]\\s*\\d"));
    for (const TTranslation& t : translations)
        EXPECT_FALSE(t.English.contains(waveRange))
            << t.Source.toStdString() << ": " << t.English.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowTextsTest,
                         ::testing::Values(TLanguageCase{"Japanese", false}, TLanguageCase{"English", true}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.Name); });

} // namespace
} // namespace tvm
