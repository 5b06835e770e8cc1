#pragma once
// The sheet and program options of one command line (or batch line), applied
// to the active sheet in their fixed order. Refused values record their exit
// codes and leave the setting as it was.

#include "app/CommandLine.h"
#include "engine/ExitCode.h"
#include "engine/Records.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tvm {

struct TSheet;

// What the options read besides the command line.
struct TCmdLineContext {
    std::int32_t LogicalProcessors = 1;
    QString LangExt = QStringLiteral("JPN");
    // The stored end-processing defaults (section Option\EdgeProcessing).
    QString DefaultEdgeProcessing; // the key's unnamed value; empty reads as False
    QString DefaultProcessedPartLength;
    QString DefaultLengthsChangeAfterProcessing;
    QString DefaultProcessingCost;
    // The first sheet name when "/Material=" is absent.
    std::string DefaultName1 = "Sheet1";
};

// Program-wide settings the options change; unset members stay as they are.
struct TCmdLineProgramOptions {
    std::int32_t ThreadCount = -1;
    std::optional<bool> SwapXY;
    std::optional<std::int32_t> PartsAlignment1D; // item of the 1D alignment combo
    std::optional<std::int32_t> PartsAlignment2D; // item of the 2D alignment combo
    std::optional<bool> ShowPanelNumber;
    std::optional<bool> PlacementRemnants1D; // the 1D result switch: on = longest remnants
};

// A Boolean as text: "True"/"False" in any letter case, or a number (0 is
// false). Nothing for any other text.
std::optional<bool> TextToBool(const QString& text);

// Applies every option of the table to sheet in order and fills program.
// addExitCode receives each refused value's code.
void ApplySheetOptions(const TCommandLine& cmdLine, TSheet& sheet, const TCmdLineContext& context,
                       TCmdLineProgramOptions& program, const std::function<void(int)>& addExitCode);

// The value of the first option of the list that is given ("/A=|/B=": B only
// when A is absent).
QString GetOptionStrOf(const TCommandLine& cmdLine, std::initializer_list<const char*> names);

} // namespace tvm
