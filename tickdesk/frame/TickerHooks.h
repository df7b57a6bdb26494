// The news ticker lives above the page frame; the frame makes it at its first creation and
// the main window's close removes it, through these hooks that the ticker's code sets.
#pragma once

class CWnd;

// Makes the docked ticker (the status bar as host, the main window as owner); null when none.
using TickerCreateHook = CWnd* (*)();
// Destroys every ticker.
using TickerDestroyHook = void (*)();
void SetTickerHooks(TickerCreateHook create, TickerDestroyHook destroy);

// The ticker made, entered for the answers and as the frame's ticker, and shown or hidden
// by "滚动条是否显示" of section "system" when that value exists. Once per program.
void CreateProgramTicker();
// Every ticker gone (out of the answer list first).
void DestroyProgramTickers();
