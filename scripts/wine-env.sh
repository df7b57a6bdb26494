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
  # Starts Xvfb when no display is set; ZQ_XVFB_PID tells who owns it. Xvfb picks a free display
  # itself (-displayfd), so runs side by side never race for one number.
  if [ -n "${DISPLAY:-}" ]; then return 0; fi
  local out n="" i
  out="$(mktemp /tmp/zq-xvfb.XXXXXX)"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out" >/dev/null 2>&1 &
  ZQ_XVFB_PID=$!
  for i in $(seq 1 200); do
    n="$(head -n1 "$out" 2>/dev/null)"
    [ -n "$n" ] && [ -e "/tmp/.X11-unix/X$n" ] && break
    n=""
    kill -0 "$ZQ_XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$out"
  if [ -z "$n" ]; then
    echo "Xvfb did not start" >&2
    unset ZQ_XVFB_PID
    return 1
  fi
  export DISPLAY=":$n"
}

zq_stop_xvfb() {
  if [ -n "${ZQ_XVFB_PID:-}" ]; then
    kill "$ZQ_XVFB_PID" 2>/dev/null || true
    wait "$ZQ_XVFB_PID" 2>/dev/null || true
    unset ZQ_XVFB_PID DISPLAY
  fi
}

# The test programs whose windows no window manager is asked to look after: each was run whole
# that way (a case that passed only thanks to the 2 s waits was mended first).
ZQ_UNMANAGED_PROGRAMS="classlib_tests.exe tickdesk_settings_tests.exe tickdesk_shell_tests.exe tickdesk_tools_tests.exe
  commlib_tests.exe formula_screening_tests.exe tickdesk_frame_tests.exe formula_manager_tests.exe
  tickdesk_info_tests.exe"

zq_init_prefix() {
  # Creates the prefix once (Wine's own set-up), then applies our settings when they are newer
  # than the prefix's: the CJK font substitutes, and no crash dialog, so that a trap in a test
  # prints a backtrace and ends the program instead of waiting for a click. A lock keeps two
  # processes from setting up one fresh prefix at once.
  # The list of unmanaged programs is part of the version: a prefix set up with another list
  # is set up again.
  local version
  version="5 $(echo $ZQ_UNMANAGED_PROGRAMS)"
  if [ "$(cat "$WINEPREFIX/.zq-ready" 2>/dev/null)" = "$version" ]; then return 0; fi
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [ "$(cat "$WINEPREFIX/.zq-ready" 2>/dev/null)" = "$version" ]; then exit 0; fi
    zq_setup_prefix "$version"
  ) 9>"$WINEPREFIX.lock"
}

zq_setup_prefix() {
  local version=$1
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    WINEDLLOVERRIDES="mscoree,mshtml=" "$WINE" wineboot -i >/dev/null 2>&1 || true
  fi
  # The Sharp face: the plain one draws no '-' at 12 pixels (the dialogs' 9-point 宋体), so a
  # negative figure would show without its sign.
  local reg="$WINEPREFIX/zq-settings.reg" font="WenQuanYi Zen Hei Sharp"
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n'
    for f in "宋体" "SimSun" "新宋体" "NSimSun" "黑体" "SimHei" "楷体_GB2312" "KaiTi_GB2312" "MS Shell Dlg" "MS Shell Dlg 2" "Tahoma"; do
      printf '"%s"="%s"\r\n' "$f" "$font"
    done
    printf '\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug]\r\n"Auto"="1"\r\n'
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n"ShowCrashDialog"=dword:00000000\r\n'
    # No window manager runs on the virtual display: hiding a window that a manager would look
    # after makes the X11 driver wait 2 s for one each time (every dialog that closes).
    # The list as it stands: a program taken off it is managed again.
    printf '\r\n[-HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults]\r\n'
    for program in $ZQ_UNMANAGED_PROGRAMS; do
      printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\%s\\X11 Driver]\r\n"Managed"="N"\r\n' "$program"
    done
  } | iconv -f UTF-8 -t UTF-16 > "$reg"
  if ! "$WINE" regedit /S "$reg" >/dev/null 2>&1; then
    echo "importing the prefix settings failed" >&2
    return 1
  fi
  "$WINESERVER" -w
  # regedit's exit code is not enough: the values must be in the saved registry.
  if ! grep -q '"ShowCrashDialog"=dword:00000000' "$WINEPREFIX/user.reg" ||
     ! grep -q 'WenQuanYi Zen Hei Sharp' "$WINEPREFIX/system.reg" ||
     ! grep -q '^"Managed"="N"' "$WINEPREFIX/user.reg"; then
    echo "the prefix settings are missing from the registry after the import" >&2
    return 1
  fi
  echo "$version" > "$WINEPREFIX/.zq-ready"
}

# ccache (the compilers' launcher, see the top CMakeLists.txt): paths relative to the checkout
# and no working folder in the hash, so that other build folders and clones hit the same objects;
# the sloppiness lets it cache files built with the precompiled headers (cmake/ZqPch.cmake).
export CCACHE_BASEDIR="$ZQ_ROOT" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
