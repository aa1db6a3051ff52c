/*
 * Implements the secret stores. The memory store is a plain map. The keychain store runs one
 * QtKeychain job per call, waits for it and maps its errors onto Ok, NotFound and Unavailable. The
 * session store prefers the keychain, but after the first keychain failure it keeps values in
 * memory for the rest of the run and tells the program once.
 */
#include "secretstore.h"

#include "base/waituntil.h"

#include <qt6keychain/keychain.h>

SecretStore::Result MemorySecretStore::read(const QString& name) {
  if (!available)
    return {Status::Unavailable, {}};
  const auto it = values.constFind(name);
  if (it == values.constEnd())
    return {Status::NotFound, {}};
  return {Status::Ok, *it};
}

SecretStore::Status MemorySecretStore::write(const QString& name, const QString& value) {
  if (!available)
    return Status::Unavailable;
  values.insert(name, value);
  return Status::Ok;
}

SecretStore::Status MemorySecretStore::remove(const QString& name) {
  if (!available)
    return Status::Unavailable;
  // Removing a name that is not kept still gives Ok.
  values.remove(name);
  return Status::Ok;
}

namespace {

// Runs a keychain job to its end while the event loop keeps running. A job that does
// not finish within the limit is left to delete itself whenever it ends.
QKeychain::Error runJob(QKeychain::Job* job, std::chrono::milliseconds limit) {
  bool finished = false;
  QObject::connect(job, &QKeychain::Job::finished, job, [&finished] { finished = true; });
  // With auto-delete off the job stays alive after finished, so the caller can read its error and
  // data.
  job->setAutoDelete(false);
  // Never let QtKeychain fall back to writing passwords into a plain settings file.
  job->setInsecureFallback(false);
  job->start();
  if (!waitUntil([&finished] { return finished; }, limit)) {
    // The lambda refers to the local flag, which is gone once this returns; the job, still
    // running, must no longer reach it.
    QObject::disconnect(job, &QKeychain::Job::finished, job, nullptr);
    // The job now deletes itself when it ends; callers see autoDelete() true and do not delete it.
    job->setAutoDelete(true);
    // Callers turn any error they do not handle into Unavailable.
    return QKeychain::OtherError;
  }
  const QKeychain::Error error = job->error();
  return error;
}

} // namespace

KeychainSecretStore::KeychainSecretStore(const QString& service, std::chrono::milliseconds limit)
    : service_(service), limit_(limit) {}

SecretStore::Result KeychainSecretStore::read(const QString& name) {
  auto* job = new QKeychain::ReadPasswordJob(service_);
  job->setKey(name);
  const QKeychain::Error error = runJob(job, limit_);
  Result result;
  if (error == QKeychain::NoError)
    result = {Status::Ok, job->textData()};
  else if (error == QKeychain::EntryNotFound)
    result = {Status::NotFound, {}};
  else
    result = {Status::Unavailable, {}};
  if (!job->autoDelete())
    delete job;
  return result;
}

SecretStore::Status KeychainSecretStore::write(const QString& name, const QString& value) {
  auto* job = new QKeychain::WritePasswordJob(service_);
  job->setKey(name);
  job->setTextData(value);
  const QKeychain::Error error = runJob(job, limit_);
  if (!job->autoDelete())
    delete job;
  return error == QKeychain::NoError ? Status::Ok : Status::Unavailable;
}

SecretStore::Status KeychainSecretStore::remove(const QString& name) {
  auto* job = new QKeychain::DeletePasswordJob(service_);
  job->setKey(name);
  const QKeychain::Error error = runJob(job, limit_);
  if (!job->autoDelete())
    delete job;
  // An entry that was not there counts as removed.
  return error == QKeychain::NoError || error == QKeychain::EntryNotFound ? Status::Ok
                                                                          : Status::Unavailable;
}

SessionSecretStore::SessionSecretStore(std::unique_ptr<SecretStore> keychain,
                                       std::function<void()> onFallback)
    : keychain_(std::move(keychain)), onFallback_(std::move(onFallback)) {}

SecretStore::Result SessionSecretStore::read(const QString& name) {
  const Result kept = session_.read(name);
  // A value kept for this run wins over the keychain; after a keychain failure only memory is
  // asked.
  if (kept.status == Status::Ok || unavailable_)
    return kept;
  const Result result = keychain_->read(name);
  if (result.status != Status::Unavailable)
    return result;
  // Nothing is lost yet: the user is told when a password has to be kept for the run.
  unavailable_ = true;
  return {Status::NotFound, {}};
}

SecretStore::Status SessionSecretStore::write(const QString& name, const QString& value) {
  if (!unavailable_) {
    if (keychain_->write(name, value) == Status::Ok) {
      // The run-only copy is dropped, or read() would keep returning it instead of the keychain's
      // value.
      session_.remove(name);
      return Status::Ok;
    }
    unavailable_ = true;
  }
  keepForThisRun(name, value);
  return Status::Ok;
}

SecretStore::Status SessionSecretStore::remove(const QString& name) {
  session_.remove(name);
  // The memory copy always goes. A keychain failure switches to memory, but the call still gives
  // Ok.
  if (!unavailable_ && keychain_->remove(name) == Status::Unavailable)
    unavailable_ = true;
  return Status::Ok;
}

void SessionSecretStore::keepForThisRun(const QString& name, const QString& value) {
  session_.write(name, value);
  if (!told_) {
    told_ = true;
    if (onFallback_)
      onFallback_();
  }
}
