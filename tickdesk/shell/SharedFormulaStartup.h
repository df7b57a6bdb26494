// The formula objects the charts and the formula library share: built once at start-up, before
// any page frame, and made the maps this program's formula engine resolves names in. The main
// frame answers the library's "Compile Data" 0 with them.
#pragma once

// Builds the shared formula objects (entry 7, the column groups, stays null until the page
// frame fills it), registers the built-in functions into their function map and points the
// engine at the three maps; the formula image strip becomes the shared icon list of the display
// settings. Calling it again changes nothing.
void InstallSharedFormulaObjects();
