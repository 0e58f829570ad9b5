# Whether the window program can open its window here: an X server that
# DISPLAY names and that accepts connections, or a Wayland compositor that
# WAYLAND_DISPLAY names, with Qt's Wayland plugin (qt6-wayland) installed.
# Sourced by ./run, not run.

# Sets QT_QPA_PLATFORM=wayland when only the compositor is there, since Qt
# would otherwise look for an X server first.
tavrix_display_reachable() {
  if [ -n "${DISPLAY:-}" ] && tavrix_x_server_reachable "$DISPLAY"; then
    return 0
  fi
  if [ -n "${WAYLAND_DISPLAY:-}" ] && tavrix_wayland_reachable "$WAYLAND_DISPLAY" &&
    dpkg-query -W -f='${Status}' qt6-wayland 2>/dev/null | grep -q 'install ok installed'; then
    export QT_QPA_PLATFORM=wayland
    return 0
  fi
  return 1
}

# DISPLAY is [host]:number[.screen]. A local server listens on the socket
# /tmp/.X11-unix/X<number>, or only on its abstract twin (listed in
# /proc/net/unix with a leading @); a remote one, such as ssh's forwarding,
# on TCP port 6000 + number.
tavrix_x_server_reachable() {
  local host=${1%:*} rest=${1##*:}
  local number=${rest%%.*}
  [[ "$number" =~ ^[0-9]+$ ]] || return 1
  if [ -z "$host" ] || [ "$host" = unix ]; then
    [ -S "/tmp/.X11-unix/X$number" ] ||
      grep -q " @/tmp/.X11-unix/X$number\$" /proc/net/unix 2>/dev/null
  else
    timeout 2 bash -c "exec 3<>/dev/tcp/$host/$((6000 + number))" 2>/dev/null
  fi
}

# WAYLAND_DISPLAY is a socket name in XDG_RUNTIME_DIR, or an absolute path.
tavrix_wayland_reachable() {
  case "$1" in
    /*) [ -S "$1" ] ;;
    *) [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -S "$XDG_RUNTIME_DIR/$1" ] ;;
  esac
}
