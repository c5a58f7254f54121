#include "game/Module/Puzzles/Puzzle32.h"

#include "engine/reflect/Reflect.h"

KEYHOLE_REFLECT(Puzzle32, Puzzle13)
