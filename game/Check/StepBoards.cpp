#include "game/Check/StepBoards.h"
bool StepBoards::Check(engine::Component&, BoardReport&) {
    return false;
}
