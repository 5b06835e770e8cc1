// Entry point for turning 1D cutting patterns into layouts:
// TPanelSaw::LineQtyToCutLayout builds a bar's chain of cuts.
#pragma once

#include "engine/CutTree.h"
#include "engine/RectPacking.h"
