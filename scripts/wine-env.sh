# Sourced by the scripts that run Windows programs: the private Wine prefix, the locale,
# the font substitutes, and an X display.
# ZQ_BUILD_DIR names the build folder that holds the prefix (default: build/ of the checkout).
ZQ_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
: "${ZQ_BUILD_DIR:=$ZQ_ROOT/build}"
export WINEPREFIX="${ZQ_WINEPREFIX:-$ZQ_BUILD_DIR/wineprefix}"
export WINEDEBUG=-all
export WINEARCH=win64
export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
# China time. A POSIX zone string, because the C run-time inside Wine does not read zone names:
# with "Asia/Shanghai" it would compute UTC while the Windows API says UTC+8.
export TZ=CST-8
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
[ -x "$WINESERVER" ] || WINESERVER=/usr/lib/wine/wineserver

zq_start_xvfb() {
  # Starts Xvfb on a free display when none is set; ZQ_XVFB_PID tells who owns it.
  if [ -n "${DISPLAY:-}" ]; then return 0; fi
  local n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  ZQ_XVFB_PID=$!
  export DISPLAY=":$n"
  local i
  for i in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && return 0
    sleep 0.05
  done
  echo "Xvfb did not start on :$n" >&2
  return 1
}

zq_stop_xvfb() {
  if [ -n "${ZQ_XVFB_PID:-}" ]; then
    kill "$ZQ_XVFB_PID" 2>/dev/null || true
    wait "$ZQ_XVFB_PID" 2>/dev/null || true
    unset ZQ_XVFB_PID DISPLAY
  fi
}

zq_init_prefix() {
  # Creates the prefix once (Wine's own set-up), then applies our settings when they are newer
  # than the prefix's: the CJK font substitutes, and no crash dialog, so that a trap in a test
  # prints a backtrace and ends the program instead of waiting for a click.
  local version=2
  if [ "$(cat "$WINEPREFIX/.zq-ready" 2>/dev/null)" = "$version" ]; then return 0; fi
  mkdir -p "$WINEPREFIX"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    WINEDLLOVERRIDES="mscoree,mshtml=" "$WINE" wineboot -i >/dev/null 2>&1 || true
  fi
  local reg="$WINEPREFIX/zq-settings.reg" font="WenQuanYi Zen Hei"
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n'
    for f in "宋体" "SimSun" "新宋体" "NSimSun" "黑体" "SimHei" "楷体_GB2312" "KaiTi_GB2312" "MS Shell Dlg" "MS Shell Dlg 2" "Tahoma"; do
      printf '"%s"="%s"\r\n' "$f" "$font"
    done
    printf '\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug]\r\n"Auto"="1"\r\n'
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n"ShowCrashDialog"=dword:00000000\r\n'
  } | iconv -f UTF-8 -t UTF-16 > "$reg"
  "$WINE" regedit /S "$reg" >/dev/null 2>&1
  "$WINESERVER" -w
  echo "$version" > "$WINEPREFIX/.zq-ready"
}
