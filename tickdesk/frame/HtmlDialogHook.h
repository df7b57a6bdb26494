// The HTML command dialog, which lives above the page frame: the frame's command 30021 opens
// it through this.
#pragma once

using HtmlDialogOpener = void (*)(int nCmdShow);
void SetHtmlDialogOpener(HtmlDialogOpener opener);
// False when nothing is installed (nothing opened).
bool OpenHtmlDialog(int nCmdShow);
