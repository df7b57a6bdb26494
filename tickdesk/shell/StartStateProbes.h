// The start-state check of the whole program: the catalogue's probes of the objects above the
// globals' folder installed, then every probe run.
#pragma once
#include "tickdesk/globals/GlobalCatalogue.h"

void InstallStartStateProbes();
StartStateReport CheckProgramStartState();
