/*
 * Connects a run to the command line and carries out the end of an unattended run. TAppRunShell
 * answers switch queries from the command line and passes exit codes on to the shared TExitCodes.
 * TUnattendedFinish saves the project, then writes the requested result files, then prints, using
 * the callbacks and builders it was given. A step that fails with a standard exception records its
 * own exit code in the same TExitCodes and the later steps still run.
 */
#include "app/RunServices.h"

#include "app/CommandLine.h"
#include "app/ErrorLog.h"
#include "app/ExitCodes.h"
#include "app/OptionsModel.h"
#include "engine/ExitCode.h"
#include "platform/CommandSwitches.h"
#include "results/ResultFiles.h"
#include "results/ResultLists.h"
#include "sheets/SheetBook.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <exception>
#include <stdexcept>

namespace tvm {

void RequestApplicationEnd() {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

TResultTextOptions ResultTextOptions(const TOptionsModel& options) {
    TResultTextOptions o;
    o.HorizontalCaption = options.HorizontalLabeledEdit.toStdString();
    o.VerticalCaption = options.VerticalLabeledEdit.toStdString();
    o.YieldPerStocks = options.YieldPerStocksCheckBox;
    return o;
}

// The text options are fetched through the function when a report is built, not when the builders
// are made, so option changes in between reach the report.
TResultFileBuilders ResultFileBuilders(std::function<TResultTextOptions()> textOptions) {
    TResultFileBuilders b;
    b.Parts = [](TSheet& sheet) { return SaveToPartsCSVData(sheet); };
    b.Stocks = [](TSheet& sheet) { return SaveToSourcesCSVData(sheet); };
    b.Remnants = [](TSheet& sheet) { return SaveToSpaceCSVData(sheet); };
    b.TextReport = [TextOptions = std::move(textOptions)](TSheet& sheet, const QString& file) {
        return TextReportLines(sheet, file.toStdString(), TextOptions());
    };
    return b;
}

void TAppRunShell::AddExitCode(int code) {
    FCodes.AddExitCode(code);
}

bool TAppRunShell::RunSwitch() const {
    return FCmdLine.HasSwitch(SwitchRun);
}

bool TAppRunShell::AnyExitCode() const {
    return !FCodes.IsEmpty();
}

bool TAppRunShell::PrintSwitch() const {
    return FCmdLine.HasSwitch(SwitchPrint);
}

TUnattendedFinish::TUnattendedFinish(const TCommandLine& cmdLine, TExitCodes& codes, TSheetBook& book,
                                     TUnattendedOutput output)
    : FCmdLine(cmdLine), FCodes(codes), FBook(book), FOutput(std::move(output)) {}

void TUnattendedFinish::Finish(TSheet& active) {
    SaveProject(active);
    WriteResultFiles(active);
    if (FCmdLine.HasSwitch(SwitchPrint)) {
        bool printed = false;
        // A missing print callback, a false return and a standard exception all end as ecPrinting.
        try {
            printed = FOutput.Print && FOutput.Print();
        } catch (const std::exception&) {
            printed = false;
        }
        if (!printed) FCodes.AddExitCode(ecPrinting);
    }
}

void TUnattendedFinish::SaveProject(TSheet& active) {
    const QString save = FCmdLine.GetOptionStr(QStringLiteral("/Save="));
    if (save.isEmpty()) return;
    // Only the part after the last dot counts, in any case: "Plan.v2.TVMX" gives "tvmx". A known
    // extension whose callback is not set ends in the same branch as an unknown one.
    const QString ext = QFileInfo(save).suffix().toLower();
    try {
        if (ext == QLatin1String("tvmx") && FOutput.SaveProject) {
            FOutput.SaveProject(save);
        } else if (ext == QLatin1String("xml") && FOutput.SaveSheetDocument) {
            const auto tab = std::find_if(FBook.Tabs().begin(), FBook.Tabs().end(),
                                          [&active](const TSheetTab& t) { return t.Sheet == &active; });
            FOutput.SaveSheetDocument(save, static_cast<int>(tab - FBook.Tabs().begin()));
        } else {
            FCodes.AddExitCode(ecFileOpen);
        }
    } catch (const std::exception&) {
        FCodes.AddExitCode(ecFileOpen);
    }
}

TSheet* TUnattendedFinish::FirstSheet() const {
    return FBook.Tabs().empty() ? nullptr : FBook.Tabs().front().Sheet;
}

void TUnattendedFinish::WriteResultFiles(TSheet& active) {
    const TTextEncoding encoding = GetOutputEncoding(FCmdLine, FCodes);
    // The names are alternatives for one option; the first with a value wins, so
    // "/SaveStocksData=" goes before "/SaveSourceData=" when both are given.
    auto option = [this](std::initializer_list<const char*> names) {
        for (const char* n : names) {
            const QString v = FCmdLine.GetOptionStr(QString::fromLatin1(n));
            if (!v.isEmpty()) return v;
        }
        return QString();
    };
    using TBuilder = std::function<std::vector<std::string>(TSheet&)>;
    // An empty file name means the file was not asked for and is no error. A missing builder or
    // sheet throws inside the try, so it is recorded under the file's own code just like a failed
    // write.
    auto write = [&](const QString& file, const TBuilder& builder, TSheet* sheet, int code) {
        if (file.isEmpty()) return;
        try {
            if (!builder || !sheet) throw std::runtime_error("no result list");
            if (!WriteResultFile(file, builder(*sheet), encoding)) throw std::runtime_error("not written");
        } catch (const std::exception&) {
            FCodes.AddExitCode(code);
        }
    };
    const TResultFileBuilders& b = FOutput.Builders;
    // Parts and stocks come from the first tab's sheet, remnants and the text report from the
    // active sheet.
    write(option({"/SavePartsData="}), b.Parts, FirstSheet(), ecPartsData);
    write(option({"/SaveStocksData=", "/SaveSourceData="}), b.Stocks, FirstSheet(), ecStocksData);
    write(option({"/SaveRemnantsData=", "/SaveSpaceData="}), b.Remnants, &active, ecRemnantsData);
    const QString report = option({"/SaveTextReport="});
    if (!report.isEmpty()) {
        TBuilder builder;
        // The report builder also needs the file name, so it is wrapped to fit TBuilder. The
        // references it captures live until this method returns, after write has used it.
        if (b.TextReport) builder = [&b, &report](TSheet& sheet) { return b.TextReport(sheet, report); };
        write(report, builder, &active, ecTextReport);
    }
}

} // namespace tvm
