/*
 * Checks how a solver run gets its results, failures and end back to the sheets and the main
 * thread. TBookSolverSheet moves a TSheetResults into a sheet, which then owns the objects, while
 * TBookSolverHost answers for the tabs and queues messages sent from another thread. Queued calls
 * run only once the main thread processes its events, so the threading test compares the state
 * before and after that point.
 */
#include "results/SolverRun.h"

#include "FakeSolver.h"
#include "QtTestSupport.h"
#include "sheets/SheetFixture.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <thread>

namespace tvm {
namespace {

class SolverRunTest : public testing::SheetBookTest {
protected:
    // An empty result on the sheet's own options; the tests compare only its address, never its
    // content.
    std::unique_ptr<TRectPacking> Result(PSheet s) {
        return std::make_unique<TRectPacking>(s->Options, TRectPackingThreadListDynArray{});
    }
};

TEST_F(SolverRunTest, ResultsHandedToTheSheetAreOwnedOnce) {
    PSheet s = AddSheet();
    TBookSolverSheet solverSheet(*s);
    TSheetResults r;
    r.RectPackingList.push_back(Result(s));
    r.RectPackingList.push_back(Result(s));
    // The shown result is a plain pointer to an object the list owns. Moving the list leaves its
    // objects where they are, so the pointer must still match the second entry after the
    // hand-over.
    r.RectPacking = r.RectPackingList[1].get();
    r.TrialsCount = 7;
    r.ExecutionTime = 1234;
    solverSheet.SetResults(std::move(r));
    ASSERT_EQ(s->RectPackingList.size(), 2u);
    EXPECT_EQ(s->RectPacking, s->RectPackingList[1].get());
    EXPECT_EQ(s->TrialsCount, 7u);
    EXPECT_EQ(s->ExecutionTime, 1234u);
    EXPECT_TRUE(solverSheet.HasResult());
    Book->RectPackingFreeSub(s); // each object freed once (the sanitizer builds check it)
    EXPECT_EQ(s->RectPacking, nullptr);

    // The second hand-over has no list and sets no time, so the sheet keeps 1234 from the first.
    TSheetResults line;
    line.ProcessNumberPriorityRP = Result(s);
    line.RemnantsLengthPriorityRP = Result(s);
    line.RectPacking = line.RemnantsLengthPriorityRP.get();
    solverSheet.SetResults(std::move(line));
    EXPECT_EQ(s->RectPacking, s->RemnantsLengthPriorityRP.get());
    EXPECT_NE(s->ProcessNumberPriorityRP, nullptr);
    EXPECT_EQ(s->ExecutionTime, 1234u); // no time without a new one

    // Only Single is filled here and RectPacking is not set, so SetResults itself must make the
    // single result the shown one.
    TSheetResults single;
    single.Single = Result(s);
    Book->RectPackingFreeSub(s);
    solverSheet.SetResults(std::move(single));
    EXPECT_NE(s->RectPacking, nullptr);
    EXPECT_EQ(s->RectPacking, s->SingleResult.get());
    EXPECT_TRUE(s->RectPackingList.empty());
}

TEST_F(SolverRunTest, HostSeesTheTabsAsTheyStoodAtTheStart) {
    PSheet a = AddSheet();
    // This tab counts in SheetCount but has no sheet, so index 1 gives null. Index 2 lies past the
    // last tab and gives null as well.
    Book->AppendTab({"empty", 0, nullptr});
    a->Name2 = QString::fromUtf8("18").toStdString();
    test::TRecordingShell shell;
    QObject receiver;
    TBookSolverHost host(*Book, shell, &receiver, {});
    EXPECT_EQ(host.SheetCount(), 2);
    EXPECT_NE(host.Sheet(0), nullptr);
    EXPECT_EQ(host.Sheet(1), nullptr);
    EXPECT_EQ(host.Sheet(2), nullptr);
    EXPECT_EQ(host.GetSheetName(0), GetSheetName(a));
    host.AddExitCode(113);
    EXPECT_EQ(shell.Codes(), std::vector<int>{113});
}

TEST_F(SolverRunTest, FailuresAndTheEndReachTheMainThreadThroughItsQueue) {
    test::TestApplication();
    test::TRecordingShell shell;
    QObject receiver;
    QStringList seen;
    int ended = 0;
    TBookSolverHost host(*Book, shell, &receiver, [&seen](const QString& t, bool stopLabel) {
        seen << t + (stopLabel ? "+label" : "");
    });
    // After the join all five calls have been made, so the empty list below shows that they wait
    // for the event loop.
    std::thread([&host, &ended] {
        host.HandOverFailure({TSolverFailure::Run, true, "boom"});
        host.HandOverFailure({TSolverFailure::Worker, true, "bars"}); // only a worker failure on a 1D sheet
        host.HandOverFailure({TSolverFailure::Worker, false, "panels"});
        // No sheet name is set, which leaves the middle line of the expected text empty. LineMode
        // alone does not bring the label.
        TSolverFailureReport limit;
        limit.Kind = TSolverFailure::ListSizeLimit;
        limit.LineMode = true;
        limit.Limit = 65535;
        host.HandOverFailure(limit);
        host.QueueTermination([&ended] { ++ended; });
    }).join();
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(ended, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, (QStringList{"boom", "bars+label", "panels",
                                 QStringLiteral("部材の数が上限を超えました.\r\n\r\n (Max=65535)")}));
    EXPECT_EQ(ended, 1);
}

TEST(SolverFailureText, TheListOverItsLimitIsWordedWithItsSheet) {
    TSolverFailureReport r;
    r.Kind = TSolverFailure::ListSizeLimit;
    r.Limit = 65535;
    // Both lists share one sentence; only its first word changes with StockList.
    for (const bool stock : {false, true}) {
        r.StockList = stock;
        EXPECT_EQ(SolverFailureText(r, QStringLiteral("Big")),
                  QString(stock ? QStringLiteral("資材") : QStringLiteral("部材")) +
                      QStringLiteral("の数が上限を超えました.\r\nBig\r\n (Max=65535)"));
    }
    // Other failures carry their own text.
    EXPECT_EQ(SolverFailureText({TSolverFailure::Worker, false, "Error.\r\nbad_alloc\r\nstd::bad_alloc"}, {}),
              QStringLiteral("Error.\r\nbad_alloc\r\nstd::bad_alloc"));
}

} // namespace
} // namespace tvm
