// Creating folders on the way to a file.
#pragma once

// Creates the folder (a trailing backslash is allowed): with allLevels every missing level,
// else only the last one. 1 when the folder exists afterwards, 0 when a level cannot be made.
int CreateFolderPath(const char* path, bool allLevels);
