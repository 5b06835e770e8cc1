// The sheet document: one sheet with its settings, lists, memo and stored results as XML.
#pragma once

#include "app/LayoutProgress.h"
#include "app/ProjectFiles.h"
#include "engine/NumberFormat.h"
#include "platform/MessageService.h"
#include "platform/SettingsStore.h"
#include "sheets/Sheet.h"
#include "sheets/SheetDocumentBlocks.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tvm {

class TSheetBook;
class TRectPacking;

inline constexpr const char* SheetFileTypeVersion = "3.8";

// Bounds of what a sheet document may make the reader build: markup (elements and attributes) and
// rows of one list.
inline constexpr std::size_t MaxSheetDocumentMarkup = 8'000'000;
inline constexpr std::size_t MaxSheetListRows = 1'000'000;

// What the sheet documents need of the main window besides the sheets: the options dialog's values,
// message boxes, the version texts and the layout progress.
class ISheetXmlHost {
public:
    virtual ~ISheetXmlHost() = default;
    virtual TSheetBook& Book() = 0;

    // The options dialog's part colouring mode (index 0 to PartsColorListTypeCount() - 1).
    virtual int PartsColorListType() const = 0;
    virtual void SetPartsColorListType(int index) = 0;
    virtual int PartsColorListTypeCount() const { return 4; }
    // The options dialog's comment titles (number 1 to 3).
    virtual void SetDescriptionTitle(int number, const std::string& title) = 0;
    // The options dialog's order of layouts within a solution (1D or 2D combo box index).
    virtual int FigureSortOrderIndex(bool lineMode) const = 0;
    // Writes the options dialog's settings to the settings store.
    virtual void WriteOptionSettings() = 0;
    // Colours every tab in its sheet's colour.
    virtual void RefreshTabColors() = 0;
    // Gives the grid frames their column sets from the sheet.
    virtual void SetBoardSizeSetFrameMode(PSheet sheet) = 0;
    // Gives a result read from a document the options dialog's fonts.
    virtual void ApplyResultFonts(TRectPacking& result) = 0;

    virtual void ShowMessage(const std::string& text, TMessageIcon icon) = 0;
    // A message whose details a box shows only when asked to.
    virtual void ShowMessageWithDetails(const std::string& text, const std::string& details,
                                        TMessageIcon icon) {
        ShowMessage(details.empty() ? text : text + "\r\n" + details, icon);
    }
    // The program's version number text ("ProductVersion") and the system's version text.
    virtual std::string ExeFileVersionText() const = 0;
    virtual std::string WindowsVersionText() const = 0;

    virtual TLayoutProgress& Progress() = 0;
    virtual ILayoutProgressView& ProgressView() = 0;

    // The page setup and the part colour list carried by documents with results; without them
    // documents are written without those blocks and read ignoring them.
    virtual ISheetDocumentBlocks* DocumentBlocks() { return nullptr; }
};

// The number of PanelSaw elements SaveToXML writes for a sheet, and for all tabs.
int GetSumPanelSawCount(const TSheet* sheet);
int GetTotalSumPanelSawCount(const TSheetBook& book);

// The document of the sheet of tab tabIndex; empty for a tab without a sheet record. The caller has
// copied the visible grids into the active sheet first. The results are written in the upper-left
// alignment and set back to the options' alignment afterwards, also on failure.
std::string SaveToXML(ISheetXmlHost& host, int tabIndex);
// The same into a file, which is replaced only by a complete document.
void SaveToXML(ISheetXmlHost& host, const std::filesystem::path& fileName, int tabIndex);

// Reads a document into sheet, a new sheet that is the active sheet of its own tab. A document that
// is not well-formed, has another root or lacks the parts or stock list throws ESheetDocumentError;
// stored results that cannot be rebuilt are dropped with a message (exit code 100 under "Run").
// Returns an empty text.
std::string LoadFromXML(ISheetXmlHost& host, std::string_view document, PSheet sheet);
// The same from a file; a file that cannot be read or is no document throws ESheetDocumentError naming it.
std::string LoadFromXML(ISheetXmlHost& host, const std::filesystem::path& fileName, PSheet sheet);

// The project container on the sheet book: every tab's sheet as a document.
class TSheetBookContainerHost : public IProjectContainerHost {
public:
    // The settings written while the container is read or written are saved once, when it goes.
    explicit TSheetBookContainerHost(ISheetXmlHost& host);

    int TabCount() const override;
    std::string TabCaption(int tabIndex) const override;
    bool TabHasSheet(int tabIndex) const override;
    int SumPanelSawCount(int tabIndex) const override;
    std::string SaveSheetDocument(int tabIndex) override;
    void AppendSheetFromDocument(std::string_view document) override;
    void AppendDefaultSheet() override;
    void RenumberTabIndexes() override;
    void ActivateTab(int tabIndex) override;
    void SuspendTabDrawing(bool) override {}
    void SetProgressLabel(const std::string&) override {}
    void ReportOpenFailure(const std::string& message, const std::string& details = {}) override;
    TLayoutProgress& Progress() override { return FHost.Progress(); }
    ILayoutProgressView& ProgressView() override { return FHost.ProgressView(); }

private:
    ISheetXmlHost& FHost;
    TSettingsBatch FSettingsBatch;
};

} // namespace tvm
