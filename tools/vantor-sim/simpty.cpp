#include "simpty.h"

#include "simlink.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

// Pseudo-terminals are a POSIX facility (Linux, macOS, the BSDs). Elsewhere the simulator
// serves its relay only, and --pty says why it cannot.
#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace vsim {

PtyPort::PtyPort(QObject* parent) : QObject(parent) {}

#ifdef Q_OS_UNIX

PtyPort::~PtyPort() {
  if (!link_.isEmpty())
    QFile::remove(link_);
  if (master_ >= 0)
    ::close(master_);
}

bool PtyPort::open(QString* error) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    *error = QStringLiteral("cannot open a pseudo-terminal: ") +
             QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  const char* name = ::ptsname(master_);
  if (!name) {
    *error = QStringLiteral("cannot name the pseudo-terminal");
    return false;
  }
  path_ = QString::fromLocal8Bit(name);
  // Raw mode on both ends: no echo, no line editing, no CR/LF translation, so every byte
  // passes as it would on a serial line.
  termios tio{};
  if (::tcgetattr(master_, &tio) == 0) {
    ::cfmakeraw(&tio);
    ::tcsetattr(master_, TCSANOW, &tio);
  }
  const int slave = ::open(name, O_RDWR | O_NOCTTY);
  if (slave >= 0) {
    if (::tcgetattr(slave, &tio) == 0) {
      ::cfmakeraw(&tio);
      ::tcsetattr(slave, TCSANOW, &tio);
    }
    ::close(slave);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &PtyPort::readable);
  return true;
}

bool PtyPort::link(const QString& linkPath, QString* error) {
  QFile::remove(linkPath);
  if (!QFile::link(path_, linkPath)) {
    *error = QStringLiteral("cannot create the link ") + linkPath;
    return false;
  }
  link_ = linkPath;
  return true;
}

void PtyPort::attach(LinkSession* session) {
  session_ = session;
  connect(session, &LinkSession::write, this, &PtyPort::writeAll);
}

void PtyPort::readable() {
  char buf[512];
  for (;;) {
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n > 0) {
      if (session_)
        session_->feed(QByteArray(buf, n));
      continue;
    }
    if (n < 0 && errno == EIO) {
      // Nobody has the device open (any more): wait a little instead of spinning.
      notifier_->setEnabled(false);
      QTimer::singleShot(100, this, [this] { notifier_->setEnabled(true); });
    }
    break;
  }
}

void PtyPort::writeAll(const QByteArray& bytes) {
  qsizetype done = 0;
  int waits = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
    if (n <= 0) {
      // A full buffer drains when the other end reads; give it a moment, not forever.
      if (n < 0 && errno == EAGAIN && ++waits < 200) {
        ::usleep(1000);
        continue;
      }
      return; // nobody listening: the bytes are lost, as on a cable with no one attached
    }
    done += n;
  }
}

#else

PtyPort::~PtyPort() = default;

bool PtyPort::open(QString* error) {
  *error = QStringLiteral("pseudo-terminals are not available on this system: use --relay");
  return false;
}

bool PtyPort::link(const QString&, QString* error) {
  *error = QStringLiteral("pseudo-terminals are not available on this system");
  return false;
}

void PtyPort::attach(LinkSession* session) {
  session_ = session;
}

void PtyPort::readable() {}

void PtyPort::writeAll(const QByteArray&) {}

#endif

} // namespace vsim
