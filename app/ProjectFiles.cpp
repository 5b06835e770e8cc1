/*
 * Writes the open sheets into a ZIP container and reads such a container back, reaching the tabs
 * only through the host interface. Saving collects the sheets, gives each a distinct entry name
 * and puts a header with the total layout count in front. Loading goes over the directory twice:
 * first to find the header and the sheet entries, then to turn one entry at a time into a sheet. A
 * sheet that cannot be read does not stop the others, but the open still counts as failed.
 */
#include "app/ProjectFiles.h"

#include "app/ExitCodes.h"
#include "engine/Records.h"
#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <algorithm>
#include <charconv>
#include <set>

namespace tvm {
namespace {

// The context must equal the one in the QT_TRANSLATE_NOOP marks, or the lookup finds no
// translation and returns the source text.
std::string Tr(const char* text) {
    return QCoreApplication::translate("ProjectFiles", text).toStdString();
}

std::string EmptyFile() {
    return Tr(QT_TRANSLATE_NOOP("ProjectFiles", "空のファイルです."));
}

// Only A to Z change, so the bytes of multi-byte characters pass through untouched and the result
// does not depend on the locale.
std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && SameTextAscii(s.substr(s.size() - suffix.size()), suffix);
}

std::string SafeEntryStem(std::string_view caption) {
    std::string s;
    for (char c : caption) {
        const auto u = static_cast<unsigned char>(c);
        s += (u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == ':') ? '_' : c;
    }
    // Each pass turns the second dot of a pair into '_', so the loop ends when no pair is left:
    // "a..b" becomes "a._b".
    for (std::size_t at; (at = s.find("..")) != std::string::npos;)
        s[at + 1] = '_';
    // This also guarantees at least one character, which s.back() below needs.
    if (TrimControls(s).empty()) s = "Sheet";
    // The ".xml" that follows must not make a "..".
    if (s.back() == '.') s.back() = '_';
    return s;
}

// 1 MiB, the most that is read of the header entry.
const std::uint64_t MaxHeaderEntrySize = 1 << 20;

} // namespace

TZipReadLimits ProjectReadLimits() {
    TZipReadLimits limits;
    limits.MaxEntries = 10000;
    limits.MaxEntrySize = std::uint64_t(512) << 20;
    // Far above a real project (a sheet of a million list rows takes some 100 MB), far below memory.
    limits.MaxTotalSize = std::uint64_t(256) << 20;
    return limits;
}

// The names come back in the order and number of the captions, since SaveToFile pairs them by
// index. The captions "A", "a", "A" give "A.xml", "a_2.xml", "A_3.xml": the set holds lower-case
// names, so entries differing only in case cannot overwrite each other when unpacked on Windows.
std::vector<std::string> SheetEntryNames(const std::vector<std::string>& captions) {
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (const std::string& caption : captions) {
        const std::string stem = SafeEntryStem(caption);
        std::string name = stem + ".xml";
        for (int n = 2; taken.count(AsciiLower(name)); ++n)
            name = stem + "_" + std::to_string(n) + ".xml";
        taken.insert(AsciiLower(name));
        names.push_back(name);
    }
    return names;
}

std::string FileHeaderText(long long totalSumPanelSawCount) {
    return "[Header]\r\nTotalSumPanelSawCount=" + std::to_string(totalSumPanelSawCount) + "\r\n";
}

long long ReadTotalSumPanelSawCount(std::string_view iniText) {
    bool inHeader = false;
    while (!iniText.empty()) {
        // Either character ends a line, so CR LF yields an extra empty line, which matches nothing
        // below.
        const std::size_t eol = iniText.find_first_of("\r\n");
        std::string_view line = TrimControls(iniText.substr(0, eol));
        iniText = eol == std::string_view::npos ? std::string_view{} : iniText.substr(eol + 1);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            inHeader = SameTextAscii(TrimControls(line.substr(1, line.size() - 2)), "header");
            continue;
        }
        const std::size_t eq = line.find('=');
        // Keys count only inside the header section, and the first match decides the result, even
        // when its value is unreadable.
        if (!inHeader || eq == std::string_view::npos ||
            !SameTextAscii(TrimControls(line.substr(0, eq)), "totalsumpanelsawcount"))
            continue;
        const std::string_view value = TrimControls(line.substr(eq + 1));
        long long v = 0;
        const char* begin = value.data();
        // std::from_chars does not accept a leading plus sign, so it is stepped over.
        if (!value.empty() && value.front() == '+') ++begin;
        const auto [end, ec] = std::from_chars(begin, value.data() + value.size(), v);
        // The number must fill the whole value: "12" gives 12, while "12x" or an empty value gives
        // 0.
        return ec == std::errc() && end == value.data() + value.size() && begin != end ? v : 0;
    }
    return 0;
}

void SaveToFile(IProjectContainerHost& host, const std::filesystem::path& fileName, TWriteFlush flush) {
    if (!EndsWithNoCase(fileName.filename().string(), ".tvmx")) return;
    long long total = 0;
    std::vector<int> tabs;
    std::vector<std::string> captions;
    for (int i = 0; i < host.TabCount(); ++i) {
        // Tabs without a sheet are left out. Tabs and captions grow together, so names[k] below
        // belongs to tabs[k].
        if (!host.TabHasSheet(i)) continue;
        total += host.SumPanelSawCount(i);
        tabs.push_back(i);
        captions.push_back(host.TabCaption(i));
    }
    std::vector<TZipEntryData> entries;
    entries.push_back({FileHeaderEntryName, FileHeaderText(total)});
    const std::vector<std::string> names = SheetEntryNames(captions);
    for (std::size_t k = 0; k < tabs.size(); ++k)
        entries.push_back({names[k], host.SaveSheetDocument(tabs[k])});
    AtomicWriteFile(fileName, BuildZipArchive(entries), flush);
}

std::string OpeningFileText() {
    return Tr(QT_TRANSLATE_NOOP("ProjectFiles", "ファイル オープン中..."));
}

bool LoadFromZipFile(IProjectContainerHost& host, const std::filesystem::path& fileName) {
    host.SetProgressLabel(OpeningFileText());
    host.Progress().SumPanelSawCount = 0;
    host.Progress().ProcessedPanelSawCount = 0;
    // Drawing is resumed near the end of the function. The catch blocks keep failures of the
    // reading from leaving early, which would leave it suspended.
    host.SuspendTabDrawing(true);
    const std::string fileText = fileName.string();
    const std::string openError = GetExitCodeMessage(ecFileOpen).toStdString() + "\r\n" + fileText;
    // The message in the user's language; the reason in the words of the code that failed.
    std::string message, details;
    bool ok = true;
    try {
        // The archive's directory is checked before any sheet is made; the entries are then read and
        // made into sheets one at a time, so only one entry's bytes are held at once.
        TZipReader zip(fileName, ProjectReadLimits());
        if (zip.Count() == 0) throw ESheetDocumentError(EmptyFile());
        // Holds entry indexes, not contents. The whole directory is scanned first, so the total is
        // known before the first sheet is made, wherever the header entry lies.
        std::vector<std::uint64_t> documents;
        bool headerSeen = false;
        for (std::uint64_t i = 0; i < zip.Count(); ++i) {
            const std::string name = zip.Name(i);
            if (SameTextAscii(name, FileHeaderEntryName)) {
                // Further header entries are neither read nor taken for sheets.
                if (!headerSeen) {
                    headerSeen = true;
                    const std::string ini = zip.Read(i, MaxHeaderEntrySize);
                    const long long total = ReadTotalSumPanelSawCount(ini);
                    // The progress counter is an int, so a total outside its range counts as 0:
                    // 3000000000 is above 2147483647 and gives 0.
                    host.Progress().SumPanelSawCount =
                        total < 0 || total > 0x7FFFFFFF ? 0 : static_cast<int>(total);
                }
            } else if (EndsWithNoCase(name, ".xml")) {
                documents.push_back(i);
            }
        }
        if (documents.empty()) throw ESheetDocumentError(EmptyFile());
        std::string firstSheetError, firstSheetDetails;
        for (const std::uint64_t i : documents) {
            const std::string doc = zip.Read(i); // a damaged entry ends the open (a failure)
            // The other sheets are still read; the file as a whole counts as failed.
            try {
                host.AppendSheetFromDocument(doc);
            } catch (const ESheetDocumentError& e) {
                // Only the first failure is kept for the message.
                if (firstSheetError.empty()) {
                    firstSheetError = e.Text();
                    firstSheetDetails = e.Details();
                }
            } catch (const std::exception& e) {
                if (firstSheetError.empty()) firstSheetError = e.what();
            }
        }
        if (!firstSheetError.empty()) {
            ok = false;
            message = openError + "\r\n" + firstSheetError;
            details = firstSheetDetails;
        }
    } catch (const ESheetDocumentError& e) {
        ok = false;
        message = e.Text() + "\r\n" + fileText;
        details = e.Details();
    } catch (const std::exception& e) {
        // The archive's and the system's own wording of the failure.
        ok = false;
        message = openError;
        details = e.what();
    }
    // Tabs from before the call count too, so the default sheet appears only when there is nothing
    // at all to show. After a success the sheet appended last stays active.
    if (host.TabCount() == 0)
        host.AppendDefaultSheet();
    else if (!ok)
        host.ActivateTab(0);
    if (!message.empty()) host.ReportOpenFailure(message, details);
    host.SuspendTabDrawing(false);
    host.RenumberTabIndexes();
    return ok;
}

} // namespace tvm
