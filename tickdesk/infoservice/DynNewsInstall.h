// What the ticker puts in place at start-up: the page frame's hooks that make the docked
// ticker in the status bar and remove every ticker at the main window's close.
#pragma once

void InstallDynNewsServices();
