// The edition switch: the server-maintenance operations of the data dialogs exist only in the
// server edition, which this program is not.
#pragma once

// 0 in this program.
int IsServerEdition();
// Tests only: switches the server edition on or off; the previous value comes back.
int SetServerEditionForTests(int edition);
