#pragma once

#include "commands.h"

namespace kaliosim {

// commands_lighting.cpp: led, audio, chroma, and the LED section of each monitor.
Area LightingArea();

}  // namespace kaliosim
