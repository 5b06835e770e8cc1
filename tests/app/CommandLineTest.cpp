/*
 * Checks TCommandLine and the free functions around it: switches such as /Run, options with a
 * value such as /Problem=, the tokenizer for a line of text, and the search for a batch file among
 * the arguments. Arguments come from the process unless CMDParamLine holds text; then that line is
 * split into tokens and hides the process arguments until it is cleared.
 */
#include "app/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tvm {
namespace {

// Argument 0 is the program path, so the tests list just what follows it.
QStringList Args(std::initializer_list<const char*> args) {
    QStringList r{QStringLiteral("/opt/tavelmorin/tavelmorin")};
    for (const char* a : args)
        r << QString::fromUtf8(a);
    return r;
}

// An initializer_list does not own its words. They live as long as the cases array that is
// initialized in place, so a copy of a SwitchCase must not outlive that array.
struct SwitchCase {
    std::initializer_list<const char*> args;
    const char* word;
    bool found;
};

TEST(CommandLine, SwitchesAreWholeWordsAfterSlashOrDash) {
    // The two DebugMode cases check both directions: a switch is found neither by its beginning
    // nor by a longer form of itself.
    const SwitchCase cases[] = {
        {{"/Run"}, "Run", true},
        {{"-run"}, "Run", true},
        {{"/RUN"}, "Run", true},
        {{"Run"}, "Run", false},      // no lead character
        {{"/Running"}, "Run", false}, // whole word only
        {{"/Ru"}, "Run", false},
        {{"--Run"}, "Run", false},
        {{"+Run"}, "Run", false},
        {{"/home/user/Run"}, "Run", false}, // a path is no switch
        {{"/Problem=2D", "x.csv", "-Print"}, "Print", true},
        {{""}, "Run", false},
        {{"/DebugMode"}, "DebugMode3029470", false},
        {{"/DebugMode3029470"}, "DebugMode", false},
    };
    for (const SwitchCase& c : cases) {
        const TCommandLine cmd(Args(c.args));
        EXPECT_EQ(cmd.FindCmdLineSwitchEx(QString::fromUtf8(c.word)), c.found)
            << c.word << " in " << Args(c.args).join(u' ').toStdString();
    }
}

TEST(CommandLine, SwitchLeadCharactersAndCase) {
    const TCommandLine cmd(Args({"/Run", "xPrint"}));
    // The second argument lists the lead characters that count, and the third tells whether letter
    // case is ignored.
    EXPECT_FALSE(cmd.FindCmdLineSwitchEx(QStringLiteral("run"), QStringLiteral("-/"), false));
    EXPECT_TRUE(cmd.FindCmdLineSwitchEx(QStringLiteral("Run"), QStringLiteral("-/"), false));
    EXPECT_FALSE(cmd.FindCmdLineSwitchEx(QStringLiteral("Run"), QStringLiteral("-"), true));
    EXPECT_TRUE(cmd.FindCmdLineSwitchEx(QStringLiteral("Print"), QString(), true)); // any first character
}

struct OptionCase {
    std::initializer_list<const char*> args;
    const char* option;
    const char* value;
};

// The value is the text right behind the matched name, and the = is part of that name. That is why
// /K= does not match /KerfSize=9 and /Problem= does not match /ProblemX=1D. The search ends at the
// first match, even an empty one, so a later /Problem=1D is not read.
TEST(CommandLine, OptionValues) {
    const OptionCase cases[] = {
        {{"/Problem=2D"}, "/Problem=", "2D"},
        {{"/PROBLEM=1d"}, "/Problem=", "1d"}, // value keeps its case
        {{"/problem=Abc"}, "/PROBLEM=", "Abc"},
        {{"-Problem=2D"}, "/Problem=", ""},              // options take "/" only
        {{"/Problem="}, "/Problem=", ""},                // empty reads as absent
        {{"/Problem=", "/Problem=1D"}, "/Problem=", ""}, // the first match stands
        {{"/Problem=1D", "/Problem=2D"}, "/Problem=", "1D"},
        {{"/ProblemX=1D"}, "/Problem=", ""},
        {{"/Prob"}, "/Problem=", ""},
        {{"/ErrorLog=C:\\logs\\a b.txt"}, "/ErrorLog=", "C:\\logs\\a b.txt"},
        {{"/K=3", "/KerfSize=9"}, "/K=", "3"},
        {{"/Name=ÄÖ"}, "/NAME=", "ÄÖ"},
        {{}, "/Problem=", ""},
    };
    for (const OptionCase& c : cases) {
        const TCommandLine cmd(Args(c.args));
        EXPECT_EQ(cmd.GetOptionStr(QString::fromUtf8(c.option)).toStdString(), std::string(c.value))
            << c.option << " in " << Args(c.args).join(u' ').toStdString();
    }
}

TEST(CommandLine, OptionNamesCompareOnlyAsciiLettersWithoutCase) {
    // "ä" and "Ä" differ: only ASCII letters are folded.
    const TCommandLine cmd(Args({"/ä=1"}));
    EXPECT_EQ(cmd.GetOptionStr(QStringLiteral("/Ä=")), QString());
    EXPECT_EQ(cmd.GetOptionStr(QStringLiteral("/ä=")), QStringLiteral("1"));
}

TEST(CommandLine, BatchLineTakesThePlaceOfTheProcessCommandLine) {
    // The two program paths differ on purpose: the process list has /opt/tavelmorin/tavelmorin as
    // argument 0, while a batch line answers index 0 with the second constructor argument,
    // /opt/t/tavelmorin.
    TCommandLine cmd(Args({"/Run", "/Problem=2D", "/ErrorLog=own.txt"}), QStringLiteral("/opt/t/tavelmorin"));
    EXPECT_EQ(cmd.CmdParamCount(), 3);

    cmd.CMDParamLine = QStringLiteral("tavelmorin \"/PartsPanel=C:\\my parts\\p 1.csv\" /run");
    // The count leaves out index 0, so three tokens give 2; an index past the end gives an empty
    // string.
    EXPECT_EQ(cmd.CmdParamCount(), 2);
    EXPECT_EQ(cmd.CmdParamStr(0), QStringLiteral("/opt/t/tavelmorin"));
    EXPECT_EQ(cmd.CmdParamStr(1), QStringLiteral("/PartsPanel=C:\\my parts\\p 1.csv"));
    EXPECT_EQ(cmd.CmdParamStr(2), QStringLiteral("/run"));
    EXPECT_EQ(cmd.CmdParamStr(3), QString());
    EXPECT_TRUE(cmd.HasSwitch(QStringLiteral("Run")));
    EXPECT_EQ(cmd.GetOptionStr(QStringLiteral("/PartsPanel=")), QStringLiteral("C:\\my parts\\p 1.csv"));
    EXPECT_EQ(cmd.GetOptionStr(QStringLiteral("/Problem=")), QString()); // not on the line
    EXPECT_EQ(cmd.GetOptionStr(QStringLiteral("/ErrorLog=")), QString());

    // The first token stands for the program path, even when it is a switch.
    cmd.CMDParamLine = QStringLiteral("/Run /Problem=1D");
    EXPECT_FALSE(cmd.HasSwitch(QStringLiteral("Run")));
    EXPECT_EQ(cmd.CmdParamCount(), 1);

    // An empty line brings the process arguments back, with their own argument 0.
    cmd.CMDParamLine.clear();
    EXPECT_EQ(cmd.GetOptionStr(QStringLiteral("/ErrorLog=")), QStringLiteral("own.txt"));
    EXPECT_EQ(cmd.CmdParamStr(0), QStringLiteral("/opt/tavelmorin/tavelmorin"));
    EXPECT_EQ(cmd.CmdParamStr(4), QString());
}

struct TokenCase {
    const char* line;
    std::vector<const char*> tokens;
};

TEST(CommandLine, TokenizerOnQuotedAndBlankLadenLines) {
    const TokenCase cases[] = {
        {"", {}},
        {"   \t  ", {}},
        {"a b  c", {"a", "b", "c"}},
        {"  \t lead   trail \t ", {"lead", "trail"}},
        {"\"a b\" c", {"a b", "c"}},
        {"x\"a b\"y z", {"xa by", "z"}}, // a quoted run inside a token
        {"/P=\"C:\\a b\\c.csv\" /Run", {"/P=C:\\a b\\c.csv", "/Run"}},
        {"\"\" a", {"a"}}, // an empty pair is skipped
        {"\"\"\"\" a", {"a"}},
        {"  \"\"  \"\" a", {"a"}},
        {"\"unclosed to the end", {"unclosed to the end"}},
        {"a\"\"b", {"ab"}},
        {"tab\there", {"tab", "here"}},
        {"\"a\"\"b\"", {"ab"}},
    };
    for (const TokenCase& c : cases) {
        const QString line = QString::fromUtf8(c.line);
        std::vector<std::string> got;
        QString token;
        qsizetype p = 0;
        // The limit of 20 calls turns a tokenizer that stands still into a failed check rather
        // than an endless loop; the longest case needs four calls.
        for (int guard = 0; guard < 20; ++guard) {
            const qsizetype next = GetCmdToken(line, p, token);
            ASSERT_GE(next, p);
            p = next;
            // An empty token marks the end of the line. A pair of quotes with nothing inside is
            // skipped, not returned, so it cannot be taken for the end.
            if (token.isEmpty()) break;
            got.push_back(token.toStdString());
        }
        EXPECT_EQ(p, line.size()) << c.line;
        std::vector<std::string> want(c.tokens.begin(), c.tokens.end());
        EXPECT_EQ(got, want) << c.line;
    }
}

TEST(CommandLine, TokenPositionIsAfterTheToken) {
    QString token;
    const QString line = QStringLiteral("ab  \"c d\"e f");
    qsizetype p = GetCmdToken(line, 0, token);
    EXPECT_EQ(token, QStringLiteral("ab"));
    // 2 is the blank behind ab; the next call skips the blanks itself.
    EXPECT_EQ(p, 2);
    p = GetCmdToken(line, p, token);
    EXPECT_EQ(token, QStringLiteral("c de"));
    // The quotes are at 4 and 8 and the e at 9, so the position is 10, the blank before f.
    EXPECT_EQ(p, 10);
}

TEST(CommandLine, BatchFileIsTheFirstExistingTvmbatArgument) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The extension is matched without regard to case: .TvmBat counts as well as .tvmbat.
    const QString first = dir.filePath(QStringLiteral("one.TvmBat"));
    const QString second = dir.filePath(QStringLiteral("two.tvmbat"));
    for (const QString& f : {first, second}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString missing = dir.filePath(QStringLiteral("missing.tvmbat"));
    const QString folder = dir.filePath(QStringLiteral("folder.tvmbat"));
    ASSERT_TRUE(QDir().mkpath(folder));

    // Both files exist, so this shows that the first in order wins and that x.txt is passed over.
    const QStringList args{QStringLiteral("prog"), dir.filePath(QStringLiteral("x.txt")), first, second};
    EXPECT_EQ(FindBatchFileArgument(args), first);
    EXPECT_TRUE(IsUnattendedCommandLine(args));
    EXPECT_EQ(FindBatchFileArgument({first}), QString()); // argument 0 is the program
    // A batch argument that is missing or no file is still the batch: its reading records the
    // failure, and the run is unattended (it ends by itself, it never waits in a window).
    EXPECT_EQ(FindBatchFileArgument({QStringLiteral("prog"), missing, first}), missing);
    EXPECT_EQ(FindBatchFileArgument({QStringLiteral("prog"), folder, first}), folder);
    EXPECT_TRUE(IsUnattendedCommandLine({QStringLiteral("prog"), missing, QStringLiteral("/DebugMode")}));
    // /DebugMode alone keeps the program attended; a batch file or a print or run switch makes it
    // unattended.
    EXPECT_FALSE(IsUnattendedCommandLine({QStringLiteral("prog"), QStringLiteral("/DebugMode")}));
    EXPECT_TRUE(IsUnattendedCommandLine({QStringLiteral("prog"), QStringLiteral("-PRINT")}));
    EXPECT_TRUE(IsUnattendedCommandLine({QStringLiteral("prog"), QStringLiteral("/run")}));
}

} // namespace
} // namespace tvm
