// The program's icon (group icon 10111 and its images) copied out of the running program into
// an ".ico" file, and from an ".ico" file into a program file.
#pragma once

constexpr unsigned kProgramIconGroupId = 10111;

// 1 done; -1 the program file cannot be opened (or the new file not written); -2 the icon
// file cannot be opened or is cut short; -3 no ".rsrc" section; -4 no group icon type; -5 out
// of memory; -6 no icon type (or no icon of an id the group names); -7 no group icon 10111 (or
// one cut short); -8 the icon file's type or image count differs from the group's; -9 an image
// is larger than the one it replaces. The result is written aside: on every error the program
// file is left as it was.
int ReplaceProgramIcon(const char* programFile, const char* iconFile);
// Writes the running program's icon as an ".ico" file (missing folders created, the file
// written aside): 1, or 0 when the program file cannot be read, the resources are missing or
// the target cannot be written.
int ExtractProgramIcon(const char* target);
// As ExtractProgramIcon, from the named program file.
int ExtractProgramIconFrom(const char* programFile, const char* target);
