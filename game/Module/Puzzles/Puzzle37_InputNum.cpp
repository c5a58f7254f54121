/*
 * Exposes the button's digit to reflection; Puzzle37 reads it on a press.
 */
#include "game/Module/Puzzles/Puzzle37_InputNum.h"

#include "engine/reflect/Reflect.h"

KEYHOLE_REFLECT(Puzzle37_InputNum, engine::Component, FIELD(iValue))
