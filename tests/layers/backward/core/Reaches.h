#pragma once

// A core header that reaches up into the UI: the layer check must refuse it.
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
