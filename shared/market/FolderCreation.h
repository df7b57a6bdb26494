// Creating folders on the way to a file.
#pragma once

// Creates the folder (a trailing backslash is allowed): with allLevels every missing level
// after a drive or "\\server\share\" prefix (1, or 0 when a level cannot be made), else only
// the last one (1 whatever the outcome). An existing folder is left alone and answers 1.
int CreateFolderPath(const char* path, bool allLevels);
