// The cross-market tools the page frame opens: the joint A/B/H analysis (30019), the A/H
// comparison's place in the push list (28792 opens it through the frame's services) and the
// arbitrage dialog's formula and page (30268).
#pragma once

void InstallCrossMarketTools();
