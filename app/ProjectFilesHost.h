// The project files' services on the sheet book and the options model; what only the main window can
// do (message boxes, tab colours, fonts, the part colour list) comes in through IProjectFilesWindow.
#pragma once

#include "app/DocumentFiles.h"
#include "app/LegacyReader.h"
#include "app/OptionsModel.h"

#include <memory>
#include <string>

namespace tvm {

class TSettingsIniFile;

// What the program around the book does for the project files. Each call does nothing here; a
// window (or a run without one) overrides what it has.
class IProjectFilesWindow {
public:
    virtual ~IProjectFilesWindow() = default;
    virtual void ShowMessage(const std::string& text, TMessageIcon icon) {
        (void)text;
        (void)icon;
    }
    // The details after the text unless overridden.
    virtual void ShowMessageWithDetails(const std::string& text, const std::string& details,
                                        TMessageIcon icon) {
        ShowMessage(details.empty() ? text : text + "\r\n" + details, icon);
    }
    // After the book's tabs took their sheets' colours.
    virtual void RefreshTabColors() {}
    // The options dialog's OK: applies the options to the program.
    virtual void ApplyOptionDialog() {}
    virtual void ApplyResultFonts(TRectPacking& result) { (void)result; }
    virtual void SetExecutionTime(std::uint32_t milliseconds) { (void)milliseconds; }
    virtual void LoadPartsColorList(std::string_view colorListFile) { (void)colorListFile; }
    virtual void SetDefaultPartsColorList() {}
    virtual void SetPartsStyle(PSheet sheet) { (void)sheet; }
    // The sheet documents' print blocks; none: documents carry none.
    virtual ISheetDocumentBlocks* DocumentBlocks() { return nullptr; }
    // The progress panel of long opens and saves; none: no panel.
    virtual ILayoutProgressView* ProgressView() { return nullptr; }
};

class TProjectFilesHost : public ILegacyProjectHost {
public:
    TProjectFilesHost(TSheetBook& book, TOptionsModel& options, TSettingsIniFile& ri,
                      std::unique_ptr<IProjectFilesWindow> window, std::string exeFileVersion,
                      std::string windowsVersion);

    TSheetBook& Book() override { return FBook; }
    int PartsColorListType() const override { return FOptions.SetPartsColorComboBox; }
    void SetPartsColorListType(int index) override { FOptions.SetPartsColorComboBox = index; }
    int PartsColorListTypeCount() const override { return TOptionsModel::SetPartsColorItems; }
    void SetDescriptionTitle(int number, const std::string& title) override;
    int FigureSortOrderIndex(bool lineMode) const override;
    void WriteOptionSettings() override;
    void RefreshTabColors() override;
    // The six frames take the sheet's kind, rotation setting, end processing and comment count.
    void SetBoardSizeSetFrameMode(PSheet sheet) override;
    void ApplyResultFonts(TRectPacking& result) override;
    void ShowMessage(const std::string& text, TMessageIcon icon) override;
    void ShowMessageWithDetails(const std::string& text, const std::string& details,
                                TMessageIcon icon) override;
    std::string ExeFileVersionText() const override { return FExeFileVersion; }
    std::string WindowsVersionText() const override { return FWindowsVersion; }
    TLayoutProgress& Progress() override { return FProgress; }
    ILayoutProgressView& ProgressView() override;

    void SetPartsAlignment2DIndex(int index) override { FOptions.PartsAlignment2DComboBox = index; }
    void ApplyOptionDialog() override;
    void SetExecutionTime(std::uint32_t milliseconds) override;
    void LoadPartsColorList(std::string_view colorListFile) override;
    void SetDefaultPartsColorList() override;
    void SetPartsStyle(PSheet sheet) override;
    ISheetDocumentBlocks* DocumentBlocks() override { return FWindow->DocumentBlocks(); }

private:
    TSheetBook& FBook;
    TOptionsModel& FOptions;
    TSettingsIniFile& FRI;
    std::unique_ptr<IProjectFilesWindow> FWindow; // never null
    std::string FExeFileVersion;
    std::string FWindowsVersion;
    TLayoutProgress FProgress;
    TNoLayoutProgressView FNoView;
};

// Reads a project, a sheet document or an older project (kind) into the host's book in place of its
// sheets, which the caller has freed; a file that cannot be read whole is reported through the host
// and leaves a default sheet. The caller holds a TTabsBatch of the book over the whole open. Returns
// whether it was read whole.
bool ReadDocumentIntoBook(TProjectFilesHost& host, const QString& name, TDocumentKind kind);

} // namespace tvm
