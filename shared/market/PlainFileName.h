// A name taken from a file or a server used as a file name: it must stay one plain name.
#pragma once

// True for a non-empty name without path separators, drive colon, control characters or
// wildcards that is not "." or "..".
bool IsPlainFileName(const char* name);
