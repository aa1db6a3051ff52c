/*
 * Reads one line from standard input. Echo can be switched off for the read by a guard object that
 * sets terminal attributes on Unix and the console mode on Windows. onTerminal reports whether
 * standard input and standard error are both terminals.
 */
#include "consoleinput.h"

#include <cstdio>
#include <string>

#if defined(Q_OS_UNIX)
#include <termios.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <io.h>
#include <windows.h>
#endif

namespace {

// Echo off for as long as it lives; restores what was there before.
class EchoOff {
public:
  EchoOff() {
#if defined(Q_OS_UNIX)
    // When standard input is not a terminal, this call fails and the guard does nothing, including
    // in its destructor.
    active_ = tcgetattr(STDIN_FILENO, &saved_) == 0;
    if (active_) {
      termios quiet = saved_;
      quiet.c_lflag &= ~tcflag_t(ECHO);
      // TCSAFLUSH also discards input typed before echo went off.
      tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
#elif defined(Q_OS_WIN)
    input_ = GetStdHandle(STD_INPUT_HANDLE);
    active_ = GetConsoleMode(input_, &saved_) != 0;
    if (active_)
      SetConsoleMode(input_, saved_ & ~DWORD(ENABLE_ECHO_INPUT));
#endif
  }
  ~EchoOff() {
    if (!active_)
      return;
#if defined(Q_OS_UNIX)
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
#elif defined(Q_OS_WIN)
    SetConsoleMode(input_, saved_);
#endif
    // The user's Enter was not echoed, so a newline is written to keep later output off the
    // prompt's line.
    std::fputc('\n', stderr);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

private:
  bool active_ = false;
#if defined(Q_OS_UNIX)
  termios saved_{};
#elif defined(Q_OS_WIN)
  HANDLE input_ = nullptr;
  DWORD saved_ = 0;
#endif
};

std::string readRawLine() {
  std::string line;
  int c;
  // Reading stops at a newline or at end of input. At end of input, whatever was read so far is
  // returned, possibly empty.
  while ((c = std::getchar()) != EOF && c != '\n')
    line.push_back(char(c));
  // A Windows console ends lines with CR LF.
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  return line;
}

} // namespace

bool onTerminal() {
#if defined(Q_OS_UNIX)
  return isatty(STDIN_FILENO) && isatty(STDERR_FILENO);
#elif defined(Q_OS_WIN)
  return _isatty(_fileno(stdin)) && _isatty(_fileno(stderr));
#else
  return false;
#endif
}

QString readConsoleLine(bool echo) {
  if (echo)
    return QString::fromLocal8Bit(readRawLine().c_str());
  // The guard lives until the return, so echo comes back only after the line has been read.
  EchoOff quiet;
  return QString::fromLocal8Bit(readRawLine().c_str());
}
