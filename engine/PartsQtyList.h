// Pieces per part row on one layout: a small map kept as a sorted array,
// held inline up to a few rows, so that copying a layout allocates nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <utility>

namespace tvm {

// Items stay in strictly ascending row order, which the searches and both comparisons rely on;
// iterators expose the row, so writing to it can break that order. FData points either at FInline
// or at a heap array this object owns. An insertion shifts items or moves them to a new array, so
// references and iterators from before it must not be used afterwards.
class TPartsQtyList {
public:
    using key_type = std::int32_t;
    using mapped_type = std::uint32_t;
    using value_type = std::pair<std::int32_t, std::uint32_t>;
    using size_type = std::size_t;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    TPartsQtyList() = default;
    // Goes through operator[], so the items may come in any order and the last of a repeated row
    // wins.
    TPartsQtyList(std::initializer_list<value_type> items) {
        for (const value_type& item : items)
            (*this)[item.first] = item.second;
    }
    // The map already runs in ascending row order, so items are appended without a search.
    TPartsQtyList(const std::map<key_type, mapped_type>& items) { // NOLINT: implicit on purpose
        Reserve(items.size());
        for (const auto& [row, count] : items)
            FData[FSize++] = {row, count};
    }
    TPartsQtyList(const TPartsQtyList& other) { Assign(other); }
    TPartsQtyList(TPartsQtyList&& other) noexcept { Take(other); }
    TPartsQtyList& operator=(const TPartsQtyList& other) {
        if (this != &other) {
            // Emptied before Assign so that a growing Reserve has no old items to carry over; an
            // array that is large enough is reused.
            FSize = 0;
            Assign(other);
        }
        return *this;
    }
    TPartsQtyList& operator=(TPartsQtyList&& other) noexcept {
        if (this != &other) {
            // Frees an own heap array first, because Take overwrites FData without looking at it.
            Release();
            Take(other);
        }
        return *this;
    }
    ~TPartsQtyList() { Release(); }

    iterator begin() { return FData; }
    iterator end() { return FData + FSize; }
    const_iterator begin() const { return FData; }
    const_iterator end() const { return FData + FSize; }
    size_type size() const { return FSize; }
    bool empty() const { return FSize == 0; }
    // Keeps the array and its capacity for the next fill.
    void clear() { FSize = 0; }

    const_iterator find(key_type row) const {
        const_iterator at = LowerBound(row);
        return at != end() && at->first == row ? at : end();
    }
    iterator find(key_type row) {
        iterator at = const_cast<iterator>(LowerBound(row));
        return at != end() && at->first == row ? at : end();
    }
    size_type count(key_type row) const { return find(row) != end() ? 1 : 0; }
    const mapped_type& at(key_type row) const {
        const_iterator it = find(row);
        if (it == end()) throw std::out_of_range("TPartsQtyList::at");
        return it->second;
    }
    // The row's count, a new entry of 0 when the row is not listed.
    mapped_type& operator[](key_type row) {
        // Held as an index, not a pointer, since Reserve may move the items to another array.
        std::size_t i = static_cast<std::size_t>(LowerBound(row) - FData);
        if (i < FSize && FData[i].first == row) return FData[i].second;
        Reserve(FSize + 1);
        // Shifts the tail from the back because source and target overlap: inserting 4 into rows
        // 2, 5, 9 gives i = 1, and 9 then 5 move up one.
        std::move_backward(FData + i, FData + FSize, FData + FSize + 1);
        FData[i] = {row, 0};
        ++FSize;
        return FData[i].second;
    }

    friend bool operator==(const TPartsQtyList& a, const TPartsQtyList& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const TPartsQtyList& a, const std::map<key_type, mapped_type>& b) {
        // The sizes are checked first because this form of std::equal takes no end for the map and
        // would run past it.
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
                   return x.first == y.first && x.second == y.second;
               });
    }

private:
    static constexpr std::size_t kInline = 12;

    const_iterator LowerBound(key_type row) const {
        // Bisects from 17 items on and scans shorter lists; both ways yield the first item whose
        // row is not below the one sought, or end().
        if (FSize > 16)
            return std::lower_bound(begin(), end(), row,
                                    [](const value_type& v, key_type k) { return v.first < k; });
        const_iterator at = FData;
        while (at != end() && at->first < row)
            ++at;
        return at;
    }
    bool IsInline() const { return FData == FInline; }
    void Reserve(std::size_t n) {
        if (n <= FCapacity) return;
        // At least doubles, so a 13th item takes the capacity from 12 to 24 and repeated
        // insertions rarely copy.
        const std::size_t capacity = std::max(n, std::size_t{FCapacity} * 2);
        auto* data = new value_type[capacity];
        std::copy(FData, FData + FSize, data);
        // Must follow the copy, as it frees the old heap array; it leaves FSize alone, so the
        // count still holds for the new array.
        Release();
        FData = data;
        FCapacity = static_cast<std::uint32_t>(capacity);
    }
    void Release() {
        if (!IsInline()) delete[] FData;
        FData = FInline;
        FCapacity = kInline;
    }
    // Copies into this list, which is empty.
    void Assign(const TPartsQtyList& other) {
        Reserve(other.FSize);
        std::copy(other.FData, other.FData + other.FSize, FData);
        FSize = other.FSize;
    }
    // Takes over the other's items; this list holds none and is inline.
    void Take(TPartsQtyList& other) {
        if (other.IsInline()) {
            // Inline items live inside the other object and have to be copied; only a heap array
            // can change owner by pointer.
            std::copy(other.FData, other.FData + other.FSize, FData);
        } else {
            FData = other.FData;
            FCapacity = other.FCapacity;
            other.FData = other.FInline;
            other.FCapacity = kInline;
        }
        FSize = other.FSize;
        other.FSize = 0;
    }

    // While inline, this points into the object itself, so a memberwise copy would refer to the
    // other object's storage; hence the hand-written copies and moves.
    value_type* FData = FInline;
    std::uint32_t FSize = 0;
    std::uint32_t FCapacity = kInline;
    value_type FInline[kInline];
};

} // namespace tvm
