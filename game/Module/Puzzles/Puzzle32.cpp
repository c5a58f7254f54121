/*
 * Registers Puzzle32 for reflection and progress; its behaviour is all inherited from Puzzle13.
 */
#include "game/Module/Puzzles/Puzzle32.h"

#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"

KEYHOLE_REFLECT(Puzzle32, Puzzle13)

static const bool kPuzzle32Progress = ProgressModel::DeclareSolvedWhenReached<Puzzle32>();
