// Length and number texts in all four length formats at every precision, and the option values
// of a command line applied to a sheet (Booleans, lengths, precision).
#include "FuzzSupport.h"
#include "app/CmdLineOptions.h"
#include "app/CommandLine.h"
#include "engine/LengthValue.h"
#include "sheets/Precision.h"
#include "sheets/Sheet.h"

#include <cstdlib>
#include <limits>

using namespace tvm;

namespace {

void ParseEveryWay(std::string_view text) {
    static const TFormatSettings settings[] = {InvariantFormatSettings(), {",", "."}, {",", " "}};
    const struct {
        TLengthFormat Format;
        std::int32_t First, Last;
    } formats[] = {{ftDecimals, -1, 19},
                   {ftFeetDecimalInches, -1, 19},
                   {ftFractionalInches, 0, 130},
                   {ftFeetFractionalInches, 0, 130}};
    for (const TFormatSettings& fs : settings) {
        for (const auto& f : formats) {
            for (std::int32_t p = f.First; p <= f.Last; ++p) {
                if (f.Format >= ftFractionalInches && p > 2 && !IsInchDenominator(p) && p != 3 && p != 130)
                    continue;
                for (const bool negativeOK : {false, true}) {
                    std::int64_t wide = 0;
                    std::int32_t narrow = 0;
                    const bool wideOK = TryStrToLengthValue64Fmt(text, f.Format, p, fs, wide, negativeOK);
                    const bool narrowOK = TryStrToLengthValueFmt(text, f.Format, p, fs, narrow, negativeOK);
                    // The 32-bit reading is the 64-bit one within its range.
                    const bool fits = wideOK && wide >= std::numeric_limits<std::int32_t>::min() &&
                                      wide <= std::numeric_limits<std::int32_t>::max();
                    if (narrowOK != fits || (narrowOK && narrow != wide)) std::abort();
                    if (!negativeOK && wideOK && wide < 0) std::abort();
                    if (wideOK) (void)LengthValueToStr(wide, f.Format, p, fs, "0.###");
                }
                (void)StrToPrecision(std::string(text), f.Format, fs);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    if (size <= 256) ParseEveryWay(bytes);
    TCommandLine line({QStringLiteral("tavelmorin")}, QStringLiteral("tavelmorin"));
    line.CMDParamLine =
        QStringLiteral("tavelmorin ") + QString::fromUtf8(bytes.data(), static_cast<qsizetype>(size));
    TSheet sheet;
    TCmdLineContext context;
    TCmdLineProgramOptions program;
    ApplySheetOptions(line, sheet, context, program, [](int code) {
        if (code <= 0) std::abort();
    });
    (void)TextToBool(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(size)));
    return 0;
}
