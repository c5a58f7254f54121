#pragma once

#include "game/Module/Puzzles/Puzzle13_Candlestick.h"

/// A book of the self-sorting shelf.
class Puzzle32_Book : public Puzzle13_Candlestick {};
