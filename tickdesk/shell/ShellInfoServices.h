// The shell's side of the information browser: its flat tool bar and the main-frame test.
#pragma once

void InstallInfoShellServices();
