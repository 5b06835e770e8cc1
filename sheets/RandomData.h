// Random parts lists for trying the optimiser: size ranges proposed from the active sheet's
// stock and trims, a sample stock row when there is none, and the rows themselves.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace tvm {

class TSheetBook;

// RandomRange(a, b): uniform in [min(a, b), max(a, b)), a itself when a = b.
class IRandomSource {
public:
    virtual ~IRandomSource() = default;
    virtual void Reseed() = 0;
    virtual std::int64_t Range(std::int64_t a, std::int64_t b) = 0;
};

// Seeded from the clock at every Reseed.
class TClockRandomSource : public IRandomSource {
public:
    void Reseed() override;
    std::int64_t Range(std::int64_t a, std::int64_t b) override;

private:
    std::mt19937_64 FEngine{std::random_device{}()};
};

// The edits of the dialog; lengths as texts of the active sheet's format.
struct TRandomDataValues {
    std::string MinX = "1";
    std::string MaxX = "1";
    std::string MinY = "1";
    std::string MaxY = "1";
    std::int32_t MaxAmount = 1; // 1..100000000
    std::int32_t DataCount = 1; // 1..60000
};

inline constexpr std::int32_t kRandomDataMaxRows = 60000;
inline constexpr std::int32_t kRandomDataMaxAmount = 100000000;

class TRandomDataModel {
public:
    TRandomDataModel(TSheetBook& book, IRandomSource& random);

    TRandomDataValues V;

    // The active sheet has a stock row that can be solved with.
    bool HasUsableStock() const;
    // The sample stock size of the active sheet's format, as width and height texts.
    void SampleStockSize(std::string& width, std::string& height) const;
    // The question asked before the sample is entered.
    std::string SampleQuestion() const;
    // Writes the sample stock row (and for 1D end processing its processed twin).
    void EnterSampleStock();
    // New ranges and counts from the stock grid and the trims.
    void UpdateButtonClick();
    // Validates the four ranges first; on a bad one returns false with its index (0 MinX,
    // 1 MaxX, 2 MinY, 3 MaxY; the last failing) emptied, and nothing changed. Then asks
    // mayReplace (the save question; false leaves everything as it was, failedEdit -1) and
    // fills the parts list.
    bool CreateData(int& failedEdit, const std::function<bool()>& mayReplace = {});

private:
    TSheetBook& Book;
    IRandomSource& Random;
};

} // namespace tvm
