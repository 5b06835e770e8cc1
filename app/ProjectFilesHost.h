// The project files' services on the sheet book and the options model; what only the main window can
// do (message boxes, tab colours, fonts, the part colour list) comes in through TProjectFilesWindow.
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
class TProjectFilesWindow {
public:
    virtual ~TProjectFilesWindow() = default;
    virtual void ShowMessage(const std::string& Text, TMessageIcon Icon) {
        (void)Text;
        (void)Icon;
    }
    // The details after the text unless overridden.
    virtual void ShowMessageWithDetails(const std::string& Text, const std::string& Details,
                                        TMessageIcon Icon) {
        ShowMessage(Details.empty() ? Text : Text + "\r\n" + Details, Icon);
    }
    // After the book's tabs took their sheets' colours.
    virtual void RefreshTabColors() {}
    // The options dialog's OK: applies the options to the program.
    virtual void ApplyOptionDialog() {}
    virtual void ApplyResultFonts(TRectPacking& Result) { (void)Result; }
    virtual void SetExecutionTime(std::uint32_t Milliseconds) { (void)Milliseconds; }
    virtual void LoadPartsColorList(std::string_view ColorListFile) { (void)ColorListFile; }
    virtual void SetDefaultPartsColorList() {}
    virtual void SetPartsStyle(PSheet Sheet) { (void)Sheet; }
    // The sheet documents' print blocks; none: documents carry none.
    virtual ISheetDocumentBlocks* DocumentBlocks() { return nullptr; }
    // The progress panel of long opens and saves; none: no panel.
    virtual ILayoutProgressView* ProgressView() { return nullptr; }
};

class TProjectFilesHost : public ILegacyProjectHost {
public:
    TProjectFilesHost(TSheetBook& Book, TOptionsModel& Options, TSettingsIniFile& RI,
                      std::unique_ptr<TProjectFilesWindow> Window, std::string ExeFileVersion,
                      std::string WindowsVersion);

    TSheetBook& Book() override { return FBook; }
    int PartsColorListType() const override { return FOptions.SetPartsColorComboBox; }
    void SetPartsColorListType(int Index) override { FOptions.SetPartsColorComboBox = Index; }
    int PartsColorListTypeCount() const override { return TOptionsModel::SetPartsColorItems; }
    void SetDescriptionTitle(int Number, const std::string& Title) override;
    int FigureSortOrderIndex(bool LineMode) const override;
    void WriteOptionSettings() override;
    void RefreshTabColors() override;
    // The six frames take the sheet's kind, rotation setting, end processing and comment count.
    void SetBoardSizeSetFrameMode(PSheet Sheet) override;
    void ApplyResultFonts(TRectPacking& Result) override;
    void ShowMessage(const std::string& Text, TMessageIcon Icon) override;
    void ShowMessageWithDetails(const std::string& Text, const std::string& Details,
                                TMessageIcon Icon) override;
    std::string ExeFileVersionText() const override { return FExeFileVersion; }
    std::string WindowsVersionText() const override { return FWindowsVersion; }
    TLayoutProgress& Progress() override { return FProgress; }
    ILayoutProgressView& ProgressView() override;

    void SetPartsAlignment2DIndex(int Index) override { FOptions.PartsAlignment2DComboBox = Index; }
    void ApplyOptionDialog() override;
    void SetExecutionTime(std::uint32_t Milliseconds) override;
    void LoadPartsColorList(std::string_view ColorListFile) override;
    void SetDefaultPartsColorList() override;
    void SetPartsStyle(PSheet Sheet) override;
    ISheetDocumentBlocks* DocumentBlocks() override { return FWindow->DocumentBlocks(); }

private:
    TSheetBook& FBook;
    TOptionsModel& FOptions;
    TSettingsIniFile& FRI;
    std::unique_ptr<TProjectFilesWindow> FWindow; // never null
    std::string FExeFileVersion;
    std::string FWindowsVersion;
    TLayoutProgress FProgress;
    TNoLayoutProgressView FNoView;
};

// Reads a project, a sheet document or an older project (Kind) into the host's book in place of its
// sheets, which the caller has freed; a file that cannot be read whole is reported through the host
// and leaves a default sheet. The caller holds a TTabsBatch of the book over the whole open. Returns
// whether it was read whole.
bool ReadDocumentIntoBook(TProjectFilesHost& Host, const QString& Name, TDocumentKind Kind);

} // namespace tvm
