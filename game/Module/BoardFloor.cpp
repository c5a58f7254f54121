/*
 * Registers the component's move count for reflection and declares it passive to the progress
 * model.
 */
#include "game/Module/BoardFloor.h"

#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"

KEYHOLE_REFLECT(BoardFloor, engine::Component, FIELD(iFewestMoves))

static const bool kBoardFloorProgress = ProgressModel::DeclarePassive<BoardFloor>();
