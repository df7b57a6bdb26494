// Which of the program's function-local statics have been built: each notes its function's
// name the moment it is built, so a start-up check can tell that one never reached was never
// built (and so has nothing to release).
#pragma once

void NoteLocalStaticBuilt(const char* function);
bool WasLocalStaticBuilt(const char* function);
