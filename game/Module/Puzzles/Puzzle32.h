#pragma once

#include "game/Module/Puzzles/Puzzle13.h"

/// The self-sorting row with books on a shelf.
class Puzzle32 : public Puzzle13 {};
