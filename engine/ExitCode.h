#pragma once
// The exit codes a run records. Each positive code is listed once; the code
// reported last is the process's exit code.

namespace tvm {

enum TExitCode : int {
    ecNone = 0,
    ecInternalError = 1,
    ecStopped = 11,
    ecUnplacedParts = 31,
    // Refused values of the command line's sheet options.
    ecProblem = 51,
    ecPrecisionD = 52,
    ecKerf = 53,
    ecRotation = 54,
    ecMaxCutLength = 56,
    ecSmallSourcePriority = 58,
    ecLengthFormat = 59,
    ecPrecision = 60,
    ecConvergenceTime = 61,
    ecFileOpen = 100,
    // The three lists: file missing, rows out of range, list unusable by the solver.
    ecPartsMissing = 111,
    ecPartsOutOfRange = 112,
    ecPartsInvalid = 113,
    ecStocksMissing = 121,
    ecStocksOutOfRange = 122,
    ecStocksInvalid = 123,
    ecFirstUsageMissing = 131,
    ecFirstUsageOutOfRange = 132,
    ecSheetNameTooLong = 141,
    ecEncoding = 201,
    // Result files that could not be written.
    ecPartsData = 211,
    ecStocksData = 212,
    ecRemnantsData = 213,
    ecTextReport = 214,
    ecErrorLog = 221,
    ecPartsLayout = 231,
    // Printing under "Print".
    ecPrinterName = 241,
    ecPrinterChoice = 242,
    ecPrinterOrientation = 243,
    ecOrientationSetting = 244,
    ecPrinterCopies = 245,
    ecCopiesSetting = 246,
    ecPrinting = 247,
    ecPlacementRemnants = 250,
    ecPrintColumns = 301,
    ecPrintUnit = 302,
    ecPrintBetweenColumn = 303,
    ecPrintTopMargin = 304,
    ecPrintBottomMargin = 305,
    ecPrintLeftMargin = 306,
    ecPrintRightMargin = 307,
    ecPrintFontSize = 331,
    ecPrinterPaperSize = 340,
    ecConfigFile = 350,
};

} // namespace tvm
