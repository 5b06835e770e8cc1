// One list grid frame over a recording host: what the frame told the document, with the sheet
// whose settings it reads.
#pragma once

#include "engine/NumberFormat.h"
#include "sheets/ListFrame.h"
#include "sheets/Sheet.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tvm::testing {

class TRecordingFrameHost : public IListFrameHost {
public:
    struct Description {
        int Col, Row;
        std::string Previous;
        bool operator==(const Description&) const = default;
    };
    const TRectPackingOptions* ActiveSheetOptions() const override { return &Sheet.Options; }
    TSettingsIniFile* ColumnOrderStore() override { return nullptr; }
    const TSheet* ActiveSheetRecord() const override { return &Sheet; }
    void ListEdited(bool discardResults) override { Edits.push_back(discardResults); }
    void DescriptionChange(int aCol, int aRow, TBoardSizeSetModel*, const std::string& previous) override {
        Descriptions.push_back({aCol, aRow, previous});
    }
    void ListColumnMoved(TBoardSizeSetModel&, int fromCol, int toCol) override {
        Moves.push_back({fromCol, toCol});
    }

    TSheet Sheet;
    std::vector<bool> Edits; // one entry per ListEdited call: whether results were discarded
    std::vector<Description> Descriptions;
    std::vector<std::pair<int, int>> Moves;
};

using Lines = std::vector<std::string>;
using Table = std::vector<Lines>;

// A parts frame of a 2D sheet with rotation per part: comment, width, height, count, rotation.
class GridFrameTest : public ::testing::Test {
protected:
    GridFrameTest() {
        Host.Sheet.RotateRadioGroupIndex = 2;
        Frame.Max2DXLength = 65000;
        Frame.Max1DXLength = 130000;
        Frame.MaxYLength = 65000;
        Frame.HorizontalSize = "横";
        Frame.VerticalSize = "縦";
        Frame.SetMode(modeCheck);
    }
    ~GridFrameTest() override { SetGlobalFormatSettings(InvariantFormatSettings()); }

    void SetRows(const Table& rows) {
        Frame.Grid.SetRowCount(static_cast<int>(rows.size()));
        for (std::size_t r = 0; r < rows.size(); ++r)
            Frame.Grid.SetRowCells(static_cast<int>(r), rows[r]);
    }
    Table GridRows() const {
        Table rows;
        for (int r = 0; r < Frame.Grid.RowCount(); ++r)
            rows.push_back(Frame.Grid.RowCells(r));
        return rows;
    }
    static TGridRect Cell(int col, int row) { return {col, row, col, row}; }

    TRecordingFrameHost Host;
    TBoardSizeSetModel Frame{"PartsBoardSizeSetFrame", &Host};
};

} // namespace tvm::testing
