/*
 * Defines the shared words, starting with the written version and non-loading mode.
 */
#include "tickdesk/pageviews/PageFile.h"

WORD PageFileVersion = kPageFileVersion;
int PageOpenMode = 1;
