// The live money-flow snapshot: every quote with money-flow figures that the stock table
// shows is kept as the one block of data\RYSS\RY.css, and copied into the top page's shared
// numbers while the top page shows today's money flow.
#pragma once
#include "chartlib/quotepanels/MoneyFlowBlock.h"
#include "platform/classlib/String.h"

// The top page's 16 shared numbers (per class: amount A and B in units, count A and B) and
// its flag; kept here until the top page takes them.
struct SharedMoneyFlow {
    bool showsToday = false;
    float numbers[16] = {};
};
SharedMoneyFlow& GetSharedMoneyFlow();

// "RY.css" in the "RYSS\" folder of the data folder.
CString GetMoneyFlowSnapshotPath();
// Stores the block; 1 when the file holds it now. The file is written aside and moved over
// the old one, so a failure leaves the old block whole. A folder that cannot be made is
// told once a run in a message box, later in the run log; the table fills either way.
int SaveMoneyFlowSnapshot(const MoneyFlowBlock& block);

// Tests: what shows the folder message (a message box by default); null restores it. Also
// forgets that the message was shown.
using SnapshotMessage = void (*)(const char* text);
void SetSnapshotMessage(SnapshotMessage show);

// Who hears of every stored block (the top pages, which show it while they show today); null
// for none. Set by the pages' side of the program.
using LiveMoneyFlowListener = void (*)(const MoneyFlowBlock& block);
void SetLiveMoneyFlowListener(LiveMoneyFlowListener listener);
