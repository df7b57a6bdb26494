// The history window's minute trend shows the day it is handed.
#pragma once

void InstallHistoryDaySetter();
