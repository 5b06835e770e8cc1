#include "app/ExitCodes.h"

#include <gtest/gtest.h>
#include <thread>

namespace tvm {
namespace {

TEST(ExitCodes, EachCodeOnceLastReportedIsTheStatus) {
    TExitCodes codes;
    EXPECT_EQ(codes.ExitCode(), 0);
    EXPECT_TRUE(codes.IsEmpty());
    codes.AddExitCode(52);
    codes.AddExitCode(52);
    codes.AddExitCode(31);
    EXPECT_EQ(codes.Codes(), (std::vector<int>{52, 31}));
    EXPECT_EQ(codes.ExitCode(), 31);
    codes.AddExitCode(52); // already listed, still becomes the status
    EXPECT_EQ(codes.Codes(), (std::vector<int>{52, 31}));
    EXPECT_EQ(codes.ExitCode(), 52);
    codes.AddExitCode(0); // not listed, but reported
    EXPECT_EQ(codes.ExitCode(), 0);
    codes.AddExitCode(-3);
    EXPECT_EQ(codes.ExitCode(), -3);
    EXPECT_EQ(codes.Codes(), (std::vector<int>{52, 31}));
    codes.SortAscending();
    EXPECT_EQ(codes.Codes(), (std::vector<int>{31, 52}));
    codes.Append(141);
    codes.Append(141);
    EXPECT_EQ(codes.Codes(), (std::vector<int>{31, 52, 141}));
    EXPECT_EQ(codes.ExitCode(), -3); // Append leaves the status
    codes.Clear();
    EXPECT_TRUE(codes.IsEmpty());
}

TEST(ExitCodes, ProcessStatusKeepsCodesBelow256) {
    const std::pair<int, int> cases[] = {{0, 0}, {11, 11}, {255, 255}, {256, 255}, {350, 255}, {-1, 255}};
    for (auto [code, status] : cases)
        EXPECT_EQ(ProcessExitStatus(code), status) << code;
}

TEST(ExitCodes, SafeAgainstConcurrentReports) {
    TExitCodes codes;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&codes, t] {
            for (int i = 0; i < 2000; ++i)
                codes.AddExitCode(1 + (i + t) % 50);
        });
    }
    for (std::thread& t : threads)
        t.join();
    std::vector<int> list = codes.Codes();
    EXPECT_EQ(list.size(), 50u);
    std::sort(list.begin(), list.end());
    EXPECT_EQ(std::unique(list.begin(), list.end()), list.end());
    EXPECT_GE(codes.ExitCode(), 1);
    EXPECT_LE(codes.ExitCode(), 50);
}

TEST(ExitCodes, Messages) {
    EXPECT_EQ(GetExitCodeMessage(1), QStringLiteral("内部エラーが発生しました."));
    EXPECT_EQ(GetExitCodeMessage(11), QStringLiteral("強制終了されました."));
    EXPECT_EQ(GetExitCodeMessage(113), QStringLiteral("無効なデータです. : /PartsPanel= "));
    EXPECT_EQ(GetExitCodeMessage(201), QStringLiteral("無効な値です: /Encoding="));
    EXPECT_EQ(GetExitCodeMessage(221), QStringLiteral("エラーコードリストの出力ができませんでした."));
    EXPECT_EQ(GetExitCodeMessage(340), QStringLiteral("無効な値 /PrinterPaperSize="));
    for (int code : {0, 2, 141, 214, 250, 350, 999, -11})
        EXPECT_EQ(GetExitCodeMessage(code), QString()) << code;
}

} // namespace
} // namespace tvm
