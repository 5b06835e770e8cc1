// The project container (".tvmx"): a ZIP archive with an INI header entry and one sheet document per tab.
#pragma once

#include "app/LayoutProgress.h"
#include "platform/AtomicFile.h"
#include "platform/ZipArchive.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tvm {

// A sheet document that cannot be read (not well-formed, wrong root, ...). Text says so in the
// user's language; Details, where given, is the parser's or the system's own wording.
class ESheetDocumentError : public std::runtime_error {
public:
    explicit ESheetDocumentError(const std::string& text, const std::string& details = {})
        : std::runtime_error(details.empty() ? text : text + "\n" + details), FText(text), FDetails(details) {
    }
    const std::string& Text() const { return FText; }
    const std::string& Details() const { return FDetails; }

private:
    std::string FText;
    std::string FDetails;
};

// What the container needs of the main window.
class IProjectContainerHost {
public:
    virtual ~IProjectContainerHost() = default;

    virtual int TabCount() const = 0;
    virtual std::string TabCaption(int tabIndex) const = 0;
    virtual bool TabHasSheet(int tabIndex) const = 0;
    // GetSumPanelSawCount of the tab's sheet.
    virtual int SumPanelSawCount(int tabIndex) const = 0;
    // The tab's sheet document (SaveToXML into memory).
    virtual std::string SaveSheetDocument(int tabIndex) = 0;

    // Appends a new sheet and its tab, makes it the active sheet, reads document into it and sets the
    // tab caption from the sheet's name. When the document cannot be read the new sheet and tab are
    // removed again and ESheetDocumentError (or another exception) is thrown.
    virtual void AppendSheetFromDocument(std::string_view document) = 0;
    // Appends the sheet "Sheet1" (the untitled first sheet) when no tab exists, selected and active.
    virtual void AppendDefaultSheet() = 0;
    // Sets every sheet's TabIndex to its tab's position.
    virtual void RenumberTabIndexes() = 0;
    // Selects the tab and makes its sheet the active sheet.
    virtual void ActivateTab(int tabIndex) = 0;
    virtual void SuspendTabDrawing(bool suspend) = 0;
    virtual void SetProgressLabel(const std::string& text) = 0;

    // A failed open: a message box with an error icon, or exit code 100 under "Run". details: the
    // reason in the words of the code that failed, which the box keeps under its details.
    virtual void ReportOpenFailure(const std::string& message, const std::string& details = {}) = 0;

    virtual TLayoutProgress& Progress() = 0;
    virtual ILayoutProgressView& ProgressView() = 0;
};

inline constexpr const char* FileHeaderEntryName = "FileHeader.ini";

// Limits on what reading a container may allocate.
TZipReadLimits ProjectReadLimits();

// Entry names for the sheets: the caption followed by ".xml", with '/', '\\', ':', control characters
// and ".." replaced, made distinct without regard to letter case.
std::vector<std::string> SheetEntryNames(const std::vector<std::string>& captions);

// The header entry's text and its reading (0 when the value is missing or not an integer).
std::string FileHeaderText(long long totalSumPanelSawCount);
long long ReadTotalSumPanelSawCount(std::string_view iniText);

// Writes the project when fileName's extension is ".tvmx" (any letter case); any other name writes
// nothing. The container is built in memory and replaces the file only when complete; failures throw
// and leave an existing file untouched. flush as for AtomicWriteFile.
void SaveToFile(IProjectContainerHost& host, const std::filesystem::path& fileName,
                TWriteFlush flush = TWriteFlush::ToDisk);

// Appends the container's sheets after the existing tabs. Returns false after reporting a failure
// (the file is not a readable archive, holds no sheet, or a sheet document cannot be read); the
// sheets read intact stay with their results, the first tab is then active, and a project left without
// a tab gets "Sheet1".
// The progress text while a project opens.
std::string OpeningFileText();
bool LoadFromZipFile(IProjectContainerHost& host, const std::filesystem::path& fileName);

} // namespace tvm
