// The block dialogs the page frame opens: installed at start-up.
#pragma once

// The frame's one dialog of the blocks that hold a stock (command 30255) and the page views'
// add-to-block dialog (seam AddToBlockDialog).
void InstallBlockDialogServices();
