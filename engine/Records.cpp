/*
 * Orders and searches lists of sized rows, with the text helpers that this order and other
 * comparisons use. The sort walks a chain of keys and stops at the first that differs, while the
 * searches bisect on area and width alone, so they need rows already sorted by those two. The
 * caller supplies the comparison for comment cells, and just the sign of its result counts. No
 * state is kept between calls.
 */
#include "engine/Records.h"

#include "engine/SafeSort.h"

#include <algorithm>

namespace tvm {

namespace {

// Changes A to Z alone, independent of the locale; other bytes pass through.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

int Sign(int v) {
    return (v > 0) - (v < 0);
}

template <class T> int CompareDescending(T a, T b) {
    return a > b ? -1 : (a < b ? 1 : 0);
}

// Keys 1 and 2 of the list order: area, then width, both larger first.
int CompareAreaWidth(const TSize& a, const TSize& b) {
    if (const int c = CompareDescending(Area(a), Area(b))) return c;
    return CompareDescending(a.cx, b.cx);
}

int CompareComments(const std::vector<std::string>& a, const std::vector<std::string>& b,
                    const TTextCompare& compareText) {
    if (a.size() == b.size()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (const int c = Sign(compareText(TrimControls(a[i]), TrimControls(b[i])))) return c;
        return 0;
    }
    // With unequal cell counts the shared cells decide first; if they tie, the shorter list comes
    // first, so this path never returns 0.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (const int c = Sign(compareText(a[i], b[i]))) return c;
    return a.size() < b.size() ? -1 : 1;
}

// First position whose row is not larger than `probe` under keys 1 and 2.
std::size_t LowerBound(std::span<const TBoard> rows, const TSize& probe) {
    std::size_t lo = 0;
    std::size_t hi = rows.size();
    while (lo < hi) {
        // Rows before lo are larger than the probe and rows from hi on are not; the loop ends when
        // the two meet.
        const std::size_t mid = lo + (hi - lo) / 2;
        if (CompareAreaWidth(rows[mid].Size, probe) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

} // namespace

bool SameTextAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

double SumPartsQtyEstimate(double s) {
    // For s = 100 this is about 20.50 + 3.11 = 23.61; the square term dominates for large
    // quantities.
    return 0.002050163380282 * (s * s) + 0.03110047887324 * s;
}

int CompareTextOrdinal(std::string_view a, std::string_view b) {
    return Sign(a.compare(b));
}

std::string_view TrimControls(std::string_view s) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    // The cast keeps bytes from 0x80 up, as in UTF-8 text, from turning negative where char is
    // signed and being trimmed. Text of blanks alone gives an empty view.
    while (begin < end && static_cast<unsigned char>(s[begin]) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(s[end - 1]) <= 0x20)
        --end;
    return s.substr(begin, end - begin);
}

int CompareBoards(const TBoard& a, const TBoard& b, const TTextCompare& compareText) {
    if (const int c = CompareAreaWidth(a.Size, b.Size)) return c;
    if (const int c = CompareDescending(a.CanRotate, b.CanRotate)) return c;
    if (const int c = CompareDescending(a.ProcessedEnd, b.ProcessedEnd)) return c;
    if (const int c = CompareDescending(a.Count, b.Count)) return c;
    // Negated because the smaller list index comes first, unlike the keys above.
    if (const int c = -CompareDescending(a.ListIndex, b.ListIndex)) return c;
    return CompareComments(a.Comment, b.Comment, compareText);
}

void BoardDynArraySort(TBoardDynArray& rows, const TTextCompare& compareText) {
    SafeStableSort(rows, [&compareText](const TBoard& a, const TBoard& b) {
        return CompareBoards(a, b, compareText) < 0;
    });
}

bool BoardListFind(std::span<const TBoard> parts, TSize probe, std::int32_t& index) {
    const std::size_t pos = LowerBound(parts, probe);
    const bool found = pos < parts.size() && CompareAreaWidth(parts[pos].Size, probe) == 0;
    // Areas 90, 60, 40 with a probe of area 50 give pos = 2 and index 1. A probe below every row
    // yields the last row, and an empty list yields 0, which is then no valid row.
    index = pos == 0 ? 0 : static_cast<std::int32_t>(pos - 1);
    return found;
}

std::int32_t BoardListFind(std::span<const TBoard> rows, const TBoard& row) {
    const std::size_t pos = LowerBound(rows, row.Size);
    // Equal area and nonzero width imply equal height, so testing this one row is enough; among
    // repeated sizes it is the first.
    if (pos < rows.size() && rows[pos].Size == row.Size) return static_cast<std::int32_t>(pos);
    return -1;
}

bool SameTrimmedStrings(std::span<const std::string> a, std::span<const std::string> b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (TrimControls(a[i]) != TrimControls(b[i])) return false;
    return true;
}

} // namespace tvm
