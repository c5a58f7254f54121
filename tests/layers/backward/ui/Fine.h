#pragma once

// A UI header that includes downwards only: allowed.
#include "engine/core/Object.h"
#include "engine/render/Painter.h"
