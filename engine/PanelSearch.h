// Greedy placement of one stock panel, strip by strip, with branch copies for
// the single-panel search; the single-panel improvement and the layout count.
#pragma once

#include "engine/StripCandidates.h"

#include <cstdint>

namespace tvm {

class TPanelSaw;

// Part rows tried in one space, by stock panel area div part area.
std::int32_t GetSearchWidth(std::int64_t areaRatio);

// Four strip builds for one part row in one space; true when the list grew.
bool AddArrangements(TPanelSaw& panel, TACList& list, std::int32_t partsIndex, PBoardNode spaceNode,
                     std::int32_t firstPartsIndex, bool startedPartsOnly);

// Drops candidates that repeat their neighbour or a piece held by another one.
void ReduceArrangements(const TPanelSaw& panel, TACList& list);

// One greedy step; true when a strip was placed. targetPartsIndex -1: no target.
bool AutoArrangement(TPanelSaw& panel, bool startedPartsOnly, std::int32_t targetPartsIndex);

// Places strips until none fits.
void Solve(TPanelSaw& panel, std::int32_t targetPartsIndex);

// Places strips of started part rows only, until none fits.
void EliminationUcutPartsSolve(TPanelSaw& panel, std::int32_t targetPartsIndex);

// Re-solves the panel's own pieces on a fresh panel, keeps the better tree,
// fills what is left and counts the layout.
void ReCalc(TPanelSaw& panel);

// Number of stock pieces cut with this layout; books the extra pieces.
void CalcCount(TPanelSaw& panel);

} // namespace tvm
