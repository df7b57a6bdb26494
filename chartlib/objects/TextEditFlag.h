// The program's one text-edit flag: set when a text box opens its in-place editor, so that
// the page frame drops the next character message (the key that opened the editor).
#pragma once

void SetTextEditFlag(int value);
int GetTextEditFlag();
// Clears the flag and says whether it was set: the character handler's test.
bool TakeTextEditFlag();
