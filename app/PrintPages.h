// The printed pages as the program composes them, with or without its windows: the options that
// the composition reads, the colouring of a sheet's result, the sheets to print and one sheet's
// pages.
#pragma once

#include "results/PartsColorList.h"
#include "results/PrintComposition.h"
#include "results/PrintPreViewModel.h"
#include "results/PrintSetUp.h"

#include <QSize>
#include <QString>
#include <vector>

namespace tvm {

class IMessageService;
class TOptionsModel;
class TPrintSetUpModel;
class TSheetBook;

// The options of the options dialog that the print pages read.
TPrintComposeOptions PrintComposeOptions(const TOptionsModel& options, const QString& langExt);
// The options' minimum remnant sizes, as texts, for the result grids and the printed pages.
TMinRemnantTexts MinRemnantTexts(const TOptionsModel& options);

// Colours the shown result of a sheet from the list by the options' mode; a list without the
// three fixed looks is first replaced by the default list.
void ColourSheet(TSheet* sheet, TPartsColorListModel& list, const TOptionsModel& options);

// The tabs in tab order, each printable when marked for printing and holding layouts.
std::vector<TPrintSheetEntry> PrintSheetEntries(const TSheetBook& book);
// The tabs as the page setup lists them, each with whether it holds layouts.
std::vector<TPrintSheetChoice> PrintSheetChoices(const TSheetBook& book);

// The pages of a sheet for the page setup on a paper (0.1 mm). When the page setup cannot lay out
// a page there are none, and the reason goes to messages with the printing code.
TPrintPages ComposeSheetPages(const TSheet& sheet, const TPrintSetUpModel& setUp, QSize paper,
                              const TPrintComposeOptions& options, IMessageService& messages);

} // namespace tvm
