#pragma once

// Where passwords live: the operating system's keychain, never the settings, an
// exported configuration or the debug log. SecretStore is the small interface the
// program uses; KeychainSecretStore talks to the keychain through QtKeychain,
// MemorySecretStore keeps values in memory (tests, and the run-only fallback), and
// SessionSecretStore falls back to memory for this run when no keychain answers.

#include <QHash>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class SecretStore {
public:
  enum class Status { Ok, NotFound, Unavailable };
  struct Result {
    Status status = Status::NotFound;
    QString value;
  };

  virtual ~SecretStore() = default;
  virtual Result read(const QString& name) = 0;
  // Ok or Unavailable.
  virtual Status write(const QString& name, const QString& value) = 0;
  // Ok (also when nothing was kept under name) or Unavailable.
  virtual Status remove(const QString& name) = 0;
};

class MemorySecretStore : public SecretStore {
public:
  Result read(const QString& name) override;
  Status write(const QString& name, const QString& value) override;
  Status remove(const QString& name) override;

  // Tests switch this off to play a session without a keychain.
  bool available = true;
  QHash<QString, QString> values;
};

class KeychainSecretStore : public SecretStore {
public:
  // service names the program's entries in the keychain.
  explicit KeychainSecretStore(const QString& service,
                               std::chrono::milliseconds limit = std::chrono::seconds(60));

  Result read(const QString& name) override;
  Status write(const QString& name, const QString& value) override;
  Status remove(const QString& name) override;

private:
  QString service_;
  std::chrono::milliseconds limit_;
};

class SessionSecretStore : public SecretStore {
public:
  // onFallback is called once, the first time a password can only be kept for this run.
  SessionSecretStore(std::unique_ptr<SecretStore> keychain, std::function<void()> onFallback);

  Result read(const QString& name) override;
  Status write(const QString& name, const QString& value) override;
  Status remove(const QString& name) override;

  // True once the keychain failed to answer; from then on only memory is used.
  bool isFallingBack() const { return unavailable_; }

private:
  void keepForThisRun(const QString& name, const QString& value);

  std::unique_ptr<SecretStore> keychain_;
  std::function<void()> onFallback_;
  MemorySecretStore session_;
  bool unavailable_ = false;
  bool told_ = false;
};
