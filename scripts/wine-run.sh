#!/usr/bin/env bash
# Runs one Windows program under Wine (CTest's emulator): wine-run.sh prog.exe [args...]
# Uses the running wineserver and display when the test script started them, else its own.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
own_x=0
if [ -z "${DISPLAY:-}" ]; then zq_start_xvfb || exit 1; own_x=1; fi
zq_init_prefix
"$WINE" "$@"
rc=$?
# ZQ_WINE_END=kill ends the Wine server of its own display at once (a desktop window that
# outlives its program would keep it waiting).
if [ $own_x -eq 1 ]; then
  if [ "${ZQ_WINE_END:-}" = kill ]; then "$WINESERVER" -k; else "$WINESERVER" -w; fi
  zq_stop_xvfb
fi
exit $rc
