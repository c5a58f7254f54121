/*
 * Registers Puzzle32_Book for reflection, adding nothing to its Puzzle13_Candlestick base.
 */
#include "game/Module/Puzzles/Puzzle32_Book.h"

#include "engine/reflect/Reflect.h"

KEYHOLE_REFLECT(Puzzle32_Book, Puzzle13_Candlestick)
