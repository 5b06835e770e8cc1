#include "app/ExitCodes.h"

#include <QCoreApplication>
#include <algorithm>

namespace tvm {

void TExitCodes::AddExitCode(int Code) {
    const std::lock_guard<std::mutex> guard(FLock);
    if (Code > 0 && std::find(FList.begin(), FList.end(), Code) == FList.end()) FList.push_back(Code);
    FExitCode.store(Code);
}

void TExitCodes::Append(int Code) {
    const std::lock_guard<std::mutex> guard(FLock);
    if (Code > 0 && std::find(FList.begin(), FList.end(), Code) == FList.end()) FList.push_back(Code);
}

std::vector<int> TExitCodes::Codes() const {
    const std::lock_guard<std::mutex> guard(FLock);
    return FList;
}

bool TExitCodes::IsEmpty() const {
    const std::lock_guard<std::mutex> guard(FLock);
    return FList.empty();
}

void TExitCodes::SortAscending() {
    const std::lock_guard<std::mutex> guard(FLock);
    std::sort(FList.begin(), FList.end());
}

void TExitCodes::Clear() {
    const std::lock_guard<std::mutex> guard(FLock);
    FList.clear();
}

QString GetExitCodeMessage(int Code) {
    const char* text = nullptr;
    switch (Code) {
    case 1:
        text = QT_TRANSLATE_NOOP("ExitCode", "内部エラーが発生しました.");
        break;
    case 11:
        text = QT_TRANSLATE_NOOP("ExitCode", "強制終了されました.");
        break;
    case 31:
        text = QT_TRANSLATE_NOOP("ExitCode", "配置できなかった部材があります.");
        break;
    case 51:
        text = QT_TRANSLATE_NOOP("ExitCode", "無効な値です: /Problem=");
        break;
    case 52:
        text = QT_TRANSLATE_NOOP("ExitCode", "無効な値です: /D=");
        break;
    case 53:
        text = QT_TRANSLATE_NOOP("ExitCode", "無効な値です: /K=");
        break;
    case 54:
        text = QT_TRANSLATE_NOOP("ExitCode", "無効な値です: /R=");
        break;
    case 56:
        text = QT_TRANSLATE_NOOP("ExitCode", "無効な値です: /CutTableLength=");
        break;
    case 58:
        text = QT_TRANSLATE_NOOP("ExitCode", "無効な値です: /P");
        break;
    case 59:
        text = QT_TRANSLATE_NOOP("ExitCode", "無効な値です: /LengthFormat");
        break;
    case 60:
        text = QT_TRANSLATE_NOOP("ExitCode", "無効な値です: /Precision");
        break;
    case 61:
        text = QT_TRANSLATE_NOOP("ExitCode", "無効な値です: /ConvergenceJudgmentTime");
        break;
    case 100:
        text = QT_TRANSLATE_NOOP("ExitCode", "ファイルオープン時にエラーが発生しました.");
        break;
    case 111:
        text = QT_TRANSLATE_NOOP("ExitCode", "ファイルが存在しません. : /PartsPanel=");
        break;
    case 112:
        text = QT_TRANSLATE_NOOP("ExitCode", "リストの一部に範囲外の値があります. : /PartsPanel=");
        break;
    case 113:
        text = QT_TRANSLATE_NOOP("ExitCode", "無効なデータです. : /PartsPanel= ");
        break;
    case 121:
        text = QT_TRANSLATE_NOOP("ExitCode", "ファイルが存在しません. : /StocksPanel=");
        break;
    case 122:
        text = QT_TRANSLATE_NOOP("ExitCode", "リストの一部に範囲外の値があります. : /StocksPanel=");
        break;
    case 123:
        text = QT_TRANSLATE_NOOP("ExitCode", "無効なデータです. : /StocksPanel= /FirstUsageStocksPanel=");
        break;
    case 131:
        text = QT_TRANSLATE_NOOP("ExitCode", "ファイルが存在しません. : /FirstUsageStocksPanel=");
        break;
    case 132:
        text = QT_TRANSLATE_NOOP("ExitCode", "リストの一部に範囲外の値があります. : /FirstUsageStocksPanel=");
        break;
    case 201:
        text = QT_TRANSLATE_NOOP("ExitCode", "無効な値です: /Encoding=");
        break;
    case 211:
        text = QT_TRANSLATE_NOOP("ExitCode", "配置済み部材データの出力ができませんでした.");
        break;
    case 212:
        text = QT_TRANSLATE_NOOP("ExitCode", "配置済資材データの出力ができませんでした.");
        break;
    case 213:
        text = QT_TRANSLATE_NOOP("ExitCode", "残材データの出力ができませんでした.");
        break;
    case 221:
        text = QT_TRANSLATE_NOOP("ExitCode", "エラーコードリストの出力ができませんでした.");
        break;
    case 231:
        text = QT_TRANSLATE_NOOP(
            "ExitCode", "無効な値 部材の向き /PartsLayout= (LeftTop, LeftBottom, RightTop, RightBottom)");
        break;
    case 241:
        text = QT_TRANSLATE_NOOP("ExitCode", "無効なプリンタ名 /PrinterName=");
        break;
    case 242:
        text = QT_TRANSLATE_NOOP("ExitCode", "プリンタの指定ができません.");
        break;
    case 243:
        text = QT_TRANSLATE_NOOP("ExitCode", "無効な値 /PrinterOrientation= (poPortrait, poLandscape)");
        break;
    case 244:
        text = QT_TRANSLATE_NOOP("ExitCode", "印刷向きが設定できません.");
        break;
    case 245:
        text = QT_TRANSLATE_NOOP("ExitCode", "無効な値 /PrinterCopies=");
        break;
    case 246:
        text = QT_TRANSLATE_NOOP("ExitCode", "印刷部数の設定ができません.");
        break;
    case 247:
        text = QT_TRANSLATE_NOOP("ExitCode", "印刷でエラーが発生しました.");
        break;
    case 301:
        text = QT_TRANSLATE_NOOP("ExitCode", "無効な値 /PrintColumns=");
        break;
    case 302:
        text = QT_TRANSLATE_NOOP("ExitCode", "無効な値 /PrintUnit=");
        break;
    case 303:
        text = QT_TRANSLATE_NOOP("ExitCode", "無効な値 /PrintBetweenColumn=");
        break;
    case 304:
        text = QT_TRANSLATE_NOOP("ExitCode", "無効な値 /PrintTopMargin=");
        break;
    case 305:
        text = QT_TRANSLATE_NOOP("ExitCode", "無効な値 /PrintBottomMargin=");
        break;
    case 306:
        text = QT_TRANSLATE_NOOP("ExitCode", "無効な値 /PrintLeftMargin=");
        break;
    case 307:
        text = QT_TRANSLATE_NOOP("ExitCode", "無効な値 /PrintRightMargin=");
        break;
    case 331:
        text = QT_TRANSLATE_NOOP("ExitCode", "無効な値 /PrintFontSize=");
        break;
    case 340:
        text = QT_TRANSLATE_NOOP("ExitCode", "無効な値 /PrinterPaperSize=");
        break;
    default:
        return {};
    }
    return QCoreApplication::translate("ExitCode", text);
}

int ProcessExitStatus(int Code) {
    return Code >= 0 && Code <= 255 ? Code : 255;
}

} // namespace tvm
