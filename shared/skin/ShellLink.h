// Links that controls open with the shell: only web and mail addresses, since a label's or a
// log's text may come from a server or a file.
#pragma once

bool IsOpenableLink(const char* text);
// The shell's "open" verb in a normal window.
void ShellOpenLink(const char* text);
