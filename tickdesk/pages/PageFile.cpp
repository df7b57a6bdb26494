#include "tickdesk/pages/PageFile.h"

WORD PageFileVersion = kPageFileVersion;
int PageOpenMode = 1;
