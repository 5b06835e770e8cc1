#include "app/DocumentFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tvm {
namespace {

TEST(DocumentFilesTest, KindsByExtensionInAnyLetterCase) {
    const struct {
        const char* File;
        TDocumentKind Kind;
    } cases[] = {
        {"/p/a.tvmx", TDocumentKind::Project},   {"/p/a.TVMX", TDocumentKind::Project},
        {"a.Xml", TDocumentKind::SheetDocument}, {"a.tvmp", TDocumentKind::LegacyProject},
        {"a.CSV", TDocumentKind::ListFile},      {"a.txt", TDocumentKind::ListFile},
        {"a.TEXT", TDocumentKind::ListFile},     {"a.tvmx.bak", TDocumentKind::Other},
        {"tvmx", TDocumentKind::Other},          {"/p.tvmx/a", TDocumentKind::Other},
        {"a.tvmbat", TDocumentKind::Other},      {"a.", TDocumentKind::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentKindOf(QString::fromLatin1(c.File)), c.Kind) << c.File;
}

TEST(DocumentFilesTest, DropActions) {
    const QString project = QStringLiteral("/p/a.tvmx"), list = QStringLiteral("/p/l.csv");
    EXPECT_EQ(DropActionOf({project}, true), TDropAction::Ignored);
    EXPECT_EQ(DropActionOf({list}, true), TDropAction::Ignored);
    EXPECT_EQ(DropActionOf({}, false), TDropAction::Ignored);
    EXPECT_EQ(DropActionOf({project, list}, false), TDropAction::TooManyFiles);
    EXPECT_EQ(DropActionOf({project}, false), TDropAction::OpenDocument);
    EXPECT_EQ(DropActionOf({QStringLiteral("/p/s.XML")}, false), TDropAction::OpenDocument);
    EXPECT_EQ(DropActionOf({QStringLiteral("/p/old.tvmp")}, false), TDropAction::OpenDocument);
    EXPECT_EQ(DropActionOf({QStringLiteral("/p/l.Text")}, false), TDropAction::LoadList);
    EXPECT_EQ(DropActionOf({QStringLiteral("/p/picture.png")}, false), TDropAction::NotImportable);
}

TEST(DocumentFilesTest, DropTargets) {
    const QRect stock(0, 0, 100, 60), firstUsage(0, 64, 100, 40);
    const QPoint overStock(50, 30), overFirstUsage(50, 80), elsewhere(300, 300);
    using T = TDropTarget;
    const struct {
        const char* Why;
        T Active;
        QPoint Point;
        bool MemoShown;
        T Target;
    } cases[] = {
        {"parts frame takes it wherever", T::Parts, overFirstUsage, false, T::Parts},
        {"stock active, over first usage", T::Stock, overFirstUsage, false, T::FirstUsageStock},
        {"first usage active, over stock", T::FirstUsageStock, overStock, false, T::Stock},
        {"stock active, over neither", T::Stock, elsewhere, false, T::Stock},
        {"first usage active, over neither", T::FirstUsageStock, elsewhere, false, T::FirstUsageStock},
        {"memo page", T::None, overStock, true, T::Memo},
        {"a result page takes nothing", T::None, overStock, false, T::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DropTargetOf(c.Active, c.Point, stock, firstUsage, c.MemoShown), c.Target) << c.Why;
}

TEST(DocumentFilesTest, ProjectsAreSavedUnderTheProjectExtension) {
    EXPECT_EQ(ProjectSaveName(QStringLiteral("/p/name.tvmx")), QStringLiteral("/p/name.tvmx"));
    EXPECT_EQ(ProjectSaveName(QStringLiteral("/p/name.TvMx")), QStringLiteral("/p/name.TvMx"));
    EXPECT_EQ(ProjectSaveName(QStringLiteral("/p/name.txt")), QStringLiteral("/p/name.txt.tvmx"));
    EXPECT_EQ(ProjectSaveName(QStringLiteral("/p/name")), QStringLiteral("/p/name.tvmx"));
    EXPECT_EQ(ProjectSaveName(QStringLiteral("/p.tvmx/name")), QStringLiteral("/p.tvmx/name.tvmx"));
}

TEST(DocumentFilesTest, SaveQuestionAskedOnlyForEditedWork) {
    int asked = 0, saved = 0;
    int answer = saYes;
    bool saveWorks = true;
    const auto ask = [&] {
        ++asked;
        return answer;
    };
    const auto save = [&] {
        ++saved;
        return saveWorks;
    };
    EXPECT_EQ(AskFileSave({true, false, false}, ask, save), saNotAsked);
    EXPECT_EQ(AskFileSave({false, true, true}, ask, save), saNotAsked); // saving disabled (a run)
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(AskFileSave({true, false, true}, ask, save), saYes); // the memo alone counts
    EXPECT_EQ(saved, 1);
    answer = saNo;
    EXPECT_EQ(AskFileSave({true, true, false}, ask, save), saNo);
    answer = saCancel;
    EXPECT_EQ(AskFileSave({true, true, false}, ask, save), saCancel);
    EXPECT_EQ(saved, 1);
    // Yes with a save that fails or whose name dialog is cancelled keeps the work: Cancel.
    answer = saYes;
    saveWorks = false;
    EXPECT_EQ(AskFileSave({true, true, false}, ask, save), saCancel);
    EXPECT_EQ(saved, 2);
    EXPECT_EQ(asked, 4);
}

TEST(DocumentFilesTest, OpenProblems) {
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("a.tvmx"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(OpenProblem(file).has_value());
    EXPECT_TRUE(OpenProblem(dir.path()).has_value());
    EXPECT_TRUE(OpenProblem(QStringLiteral("/dev/zero")).has_value());
    EXPECT_TRUE(OpenProblem(QDir(dir.path()).filePath(QStringLiteral("gone.tvmx"))).has_value());
    if (::geteuid() != 0) {
        ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::WriteOwner));
        EXPECT_TRUE(OpenProblem(file).has_value());
    }
    // The texts differ, so the user learns what is wrong.
    EXPECT_NE(*OpenProblem(dir.path()), *OpenProblem(QStringLiteral("/dev/zero")));
}

} // namespace
} // namespace tvm
