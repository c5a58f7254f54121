#include "game/Check/ReachBoards.h"
bool ReachBoards::Check(engine::Component&, BoardReport&) {
    return false;
}
