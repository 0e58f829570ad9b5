/*
 * Finds out whether a display server answers by opening a stream connection and closing it at
 * once, with nothing sent. displayProblem reads the environment and hands each name to the parser
 * for its kind, which turns it into socket addresses for connects. No state is kept between calls.
 */
#include "app/display_check.hpp"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace tavrix::app {
namespace {

bool connects(int family, const sockaddr* address, socklen_t length) {
  const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool connected = connect(fd, address, length) == 0;
  close(fd);
  return connected;
}

// A local socket by path; abstract when the path starts with "@".
bool unixSocketAccepts(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path must leave room for a closing NUL in the zeroed array; a longer one is refused, not cut
  // to another name. The path must not be empty, since its first byte is read below.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  if (path[0] == '@') address.sun_path[0] = '\0';
  // Counts the path's bytes only: in an abstract name trailing zeros would count as part of the
  // name.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
  return connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length);
}

// An X display "[host]:number[.screen]": a local socket (abstract first, as
// X servers listen on both) or TCP port 6000 + number on the host.
bool x11ServerAccepts(std::string_view display) {
  // The last colon splits the name, so a host with colons stays whole: "::1:0" gives host "::1"
  // and number "0".
  const std::size_t colon = display.rfind(':');
  if (colon == std::string_view::npos) return false;
  std::string host(display.substr(0, colon));
  std::string number(display.substr(colon + 1));
  number = number.substr(0, number.find('.'));
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
  if (host.empty() || host == "unix") {
    const std::string path = "/tmp/.X11-unix/X" + number;
    return unixSocketAccepts("@" + path) || unixSocketAccepts(path);
  }
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // Display "host:10.0" leaves number "10", hence port 6010.
  const std::string port = std::to_string(6000 + std::atoi(number.c_str()));
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return false;
  bool accepted = false;
  // A host can have several addresses; the first that accepts ends the search.
  for (const addrinfo* a = found; a && !accepted; a = a->ai_next)
    accepted = connects(a->ai_family, a->ai_addr, a->ai_addrlen);
  freeaddrinfo(found);
  return accepted;
}

// A Wayland display: a socket path, relative to XDG_RUNTIME_DIR unless it
// is absolute.
bool waylandServerAccepts(std::string_view display) {
  std::string path(display);
  if (path[0] != '/') {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    path = std::string(runtime) + "/" + path;
  }
  return unixSocketAccepts(path);
}

// Makes an unset variable look like an empty one, so callers test only for empty.
std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::optional<std::string> displayProblem() {
  if (!environment("QT_QPA_PLATFORM").empty()) return std::nullopt;
  const std::string_view x11 = environment("DISPLAY");
  const std::string_view wayland = environment("WAYLAND_DISPLAY");
  // One server that answers is enough, so a stale name in the other variable does no harm.
  if (!wayland.empty() && waylandServerAccepts(wayland)) return std::nullopt;
  if (!x11.empty() && x11ServerAccepts(x11)) return std::nullopt;
  if (x11.empty() && wayland.empty())
    return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
  std::string named;
  if (!x11.empty()) named = "DISPLAY (" + std::string(x11) + ")";
  if (!wayland.empty())
    named += (named.empty() ? "" : " or ") + std::string("WAYLAND_DISPLAY (") +
             std::string(wayland) + ")";
  return "cannot connect to the display named by " + named;
}

}  // namespace tavrix::app
