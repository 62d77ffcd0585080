#pragma once

// Everything a client of the display-control library uses.
#include "lumictl/DisplayFunctioner.h"
#include "lumictl/Displayer.h"
#include "lumictl/LumictlEntry.h"
#include "lumictl/MCCSSets.h"
#include "lumictl/ScalarControlSet.h"
#include "lumictl/ScalarTypes.h"
