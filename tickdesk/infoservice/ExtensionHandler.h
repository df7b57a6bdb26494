// Whether Windows has a program that opens files of a name's type (HKEY_CLASSES_ROOT: the
// extension's class, one of its "\shell" verbs naming "open", that verb's command).
#pragma once

// A file name or an extension beginning with "."; 1 or 0.
int ExtensionHasHandler(const char* name);
