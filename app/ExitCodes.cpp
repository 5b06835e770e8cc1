#include "app/ExitCodes.h"

#include <QCoreApplication>
#include <algorithm>

namespace tvm {

TExitCodes& ProcessExitCodes() {
    static TExitCodes codes;
    return codes;
}

void TExitCodes::AddExitCode(int code) {
    const std::lock_guard<std::mutex> guard(FLock);
    if (code > 0 && std::find(FList.begin(), FList.end(), code) == FList.end()) FList.push_back(code);
    FExitCode.store(code);
}

void TExitCodes::AddExitCode(int code, const QString& text) {
    {
        const std::lock_guard<std::mutex> guard(FLock);
        if (code > 0) FTexts.try_emplace(code, text);
    }
    AddExitCode(code);
}

QString TExitCodes::Text(int code) const {
    {
        const std::lock_guard<std::mutex> guard(FLock);
        if (auto it = FTexts.find(code); it != FTexts.end()) return it->second;
    }
    return GetExitCodeMessage(code);
}

void TExitCodes::Append(int code) {
    const std::lock_guard<std::mutex> guard(FLock);
    if (code > 0 && std::find(FList.begin(), FList.end(), code) == FList.end()) FList.push_back(code);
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
    FTexts.clear();
}

namespace {

// The text of each code that has one.
struct TExitCodeText {
    TExitCode Code;
    const char* Text;
};
constexpr TExitCodeText kExitCodeTexts[] = {
    {ecInternalError, QT_TRANSLATE_NOOP("ExitCode", "内部エラーが発生しました.")},
    {ecStopped, QT_TRANSLATE_NOOP("ExitCode", "強制終了されました.")},
    {ecUnplacedParts, QT_TRANSLATE_NOOP("ExitCode", "配置できなかった部材があります.")},
    {ecProblem, QT_TRANSLATE_NOOP("ExitCode", "無効な値です: /Problem=")},
    {ecPrecisionD, QT_TRANSLATE_NOOP("ExitCode", "無効な値です: /D=")},
    {ecKerf, QT_TRANSLATE_NOOP("ExitCode", "無効な値です: /K=")},
    {ecRotation, QT_TRANSLATE_NOOP("ExitCode", "無効な値です: /R=")},
    {ecMaxCutLength, QT_TRANSLATE_NOOP("ExitCode", "無効な値です: /CutTableLength=")},
    {ecSmallSourcePriority, QT_TRANSLATE_NOOP("ExitCode", "無効な値です: /P")},
    {ecLengthFormat, QT_TRANSLATE_NOOP("ExitCode", "無効な値です: /LengthFormat")},
    {ecPrecision, QT_TRANSLATE_NOOP("ExitCode", "無効な値です: /Precision")},
    {ecConvergenceTime, QT_TRANSLATE_NOOP("ExitCode", "無効な値です: /ConvergenceJudgmentTime")},
    {ecFileOpen, QT_TRANSLATE_NOOP("ExitCode", "ファイルオープン時にエラーが発生しました.")},
    {ecPartsMissing, QT_TRANSLATE_NOOP("ExitCode", "ファイルが存在しません. : /PartsPanel=")},
    {ecPartsOutOfRange, QT_TRANSLATE_NOOP("ExitCode", "リストの一部に範囲外の値があります. : /PartsPanel=")},
    {ecPartsInvalid, QT_TRANSLATE_NOOP("ExitCode", "無効なデータです. : /PartsPanel= ")},
    {ecStocksMissing, QT_TRANSLATE_NOOP("ExitCode", "ファイルが存在しません. : /StocksPanel=")},
    {ecStocksOutOfRange,
     QT_TRANSLATE_NOOP("ExitCode", "リストの一部に範囲外の値があります. : /StocksPanel=")},
    {ecStocksInvalid,
     QT_TRANSLATE_NOOP("ExitCode", "無効なデータです. : /StocksPanel= /FirstUsageStocksPanel=")},
    {ecFirstUsageMissing, QT_TRANSLATE_NOOP("ExitCode", "ファイルが存在しません. : /FirstUsageStocksPanel=")},
    {ecFirstUsageOutOfRange,
     QT_TRANSLATE_NOOP("ExitCode", "リストの一部に範囲外の値があります. : /FirstUsageStocksPanel=")},
    {ecEncoding, QT_TRANSLATE_NOOP("ExitCode", "無効な値です: /Encoding=")},
    {ecPartsData, QT_TRANSLATE_NOOP("ExitCode", "配置済み部材データの出力ができませんでした.")},
    {ecStocksData, QT_TRANSLATE_NOOP("ExitCode", "配置済資材データの出力ができませんでした.")},
    {ecRemnantsData, QT_TRANSLATE_NOOP("ExitCode", "残材データの出力ができませんでした.")},
    {ecErrorLog, QT_TRANSLATE_NOOP("ExitCode", "エラーコードリストの出力ができませんでした.")},
    {ecPartsLayout,
     QT_TRANSLATE_NOOP("ExitCode",
                       "無効な値 部材の向き /PartsLayout= (LeftTop, LeftBottom, RightTop, RightBottom)")},
    {ecPrinterName, QT_TRANSLATE_NOOP("ExitCode", "無効なプリンタ名 /PrinterName=")},
    {ecPrinterChoice, QT_TRANSLATE_NOOP("ExitCode", "プリンタの指定ができません.")},
    {ecPrinterOrientation,
     QT_TRANSLATE_NOOP("ExitCode", "無効な値 /PrinterOrientation= (poPortrait, poLandscape)")},
    {ecOrientationSetting, QT_TRANSLATE_NOOP("ExitCode", "印刷向きが設定できません.")},
    {ecPrinterCopies, QT_TRANSLATE_NOOP("ExitCode", "無効な値 /PrinterCopies=")},
    {ecCopiesSetting, QT_TRANSLATE_NOOP("ExitCode", "印刷部数の設定ができません.")},
    {ecPrinting, QT_TRANSLATE_NOOP("ExitCode", "印刷でエラーが発生しました.")},
    {ecPrintColumns, QT_TRANSLATE_NOOP("ExitCode", "無効な値 /PrintColumns=")},
    {ecPrintUnit, QT_TRANSLATE_NOOP("ExitCode", "無効な値 /PrintUnit=")},
    {ecPrintBetweenColumn, QT_TRANSLATE_NOOP("ExitCode", "無効な値 /PrintBetweenColumn=")},
    {ecPrintTopMargin, QT_TRANSLATE_NOOP("ExitCode", "無効な値 /PrintTopMargin=")},
    {ecPrintBottomMargin, QT_TRANSLATE_NOOP("ExitCode", "無効な値 /PrintBottomMargin=")},
    {ecPrintLeftMargin, QT_TRANSLATE_NOOP("ExitCode", "無効な値 /PrintLeftMargin=")},
    {ecPrintRightMargin, QT_TRANSLATE_NOOP("ExitCode", "無効な値 /PrintRightMargin=")},
    {ecPrintFontSize, QT_TRANSLATE_NOOP("ExitCode", "無効な値 /PrintFontSize=")},
    {ecPrinterPaperSize, QT_TRANSLATE_NOOP("ExitCode", "無効な値 /PrinterPaperSize=")},
};

} // namespace

QString GetExitCodeMessage(int code) {
    for (const TExitCodeText& e : kExitCodeTexts)
        if (e.Code == code) return QCoreApplication::translate("ExitCode", e.Text);
    return {};
}

QString ExitCodeMessageWith(int code, const QString& detail) {
    QString oneLine = detail;
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
    oneLine = oneLine.trimmed();
    const QString text = GetExitCodeMessage(code);
    if (oneLine.isEmpty()) return text;
    return text.isEmpty() ? oneLine : text + u' ' + oneLine;
}

int ProcessExitStatus(int code) {
    return code >= 0 && code <= 255 ? code : 255;
}

} // namespace tvm
