#include "app/utils/keychain_credential_store.h"

#include <QDebug>
#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace keychain_credential_store {

// A system store that does not answer within this time counts as unavailable.
constexpr int kAnswerTimeoutMs = 10000;

QString messageFor(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return QStringLiteral("系统凭据存储拒绝了访问，密码未保存");
    default:
        return QStringLiteral("系统凭据存储不可用，密码不会以明文保存");
    }
}

// Runs the job to its end on a local event loop. Answers false when it gave no answer in time;
// the job then deletes itself whenever it ends.
bool runToEnd(QKeychain::Job* job)
{
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(kAnswerTimeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
        return false;
    }
    return true;
}

} // namespace keychain_credential_store

namespace kcs = keychain_credential_store;

KeychainCredentialStore::KeychainCredentialStore(QString service) : _service(std::move(service)) {}

platform::Result<std::optional<QString>> KeychainCredentialStore::read(const QString& target)
{
    if (_known.contains(target))
        return _known.value(target);
    auto* job = new QKeychain::ReadPasswordJob(_service);
    job->setKey(target);
    if (!kcs::runToEnd(job)) {
        qDebug() << "credential store: no answer reading" << target;
        return platform::Error{kcs::messageFor(QKeychain::OtherError)};
    }
    std::unique_ptr<QKeychain::Job> owned(job);
    if (job->error() == QKeychain::EntryNotFound) {
        _known.insert(target, std::nullopt);
        return std::optional<QString>();
    }
    if (job->error() != QKeychain::NoError) {
        qDebug() << "credential store: reading" << target << "failed:" << job->errorString();
        return platform::Error{kcs::messageFor(job->error())};
    }
    std::optional<QString> secret = job->textData();
    _known.insert(target, secret);
    return secret;
}

platform::Status KeychainCredentialStore::write(const QString& target, const QString& secret)
{
    auto* job = new QKeychain::WritePasswordJob(_service);
    job->setKey(target);
    job->setTextData(secret);
    if (!kcs::runToEnd(job)) {
        qDebug() << "credential store: no answer writing" << target;
        return platform::Status::failure(kcs::messageFor(QKeychain::OtherError));
    }
    std::unique_ptr<QKeychain::Job> owned(job);
    if (job->error() != QKeychain::NoError) {
        qDebug() << "credential store: writing" << target << "failed:" << job->errorString();
        return platform::Status::failure(kcs::messageFor(job->error()));
    }
    _known.insert(target, secret);
    return platform::Status::success();
}

platform::Status KeychainCredentialStore::remove(const QString& target)
{
    auto* job = new QKeychain::DeletePasswordJob(_service);
    job->setKey(target);
    if (!kcs::runToEnd(job)) {
        qDebug() << "credential store: no answer removing" << target;
        return platform::Status::failure(kcs::messageFor(QKeychain::OtherError));
    }
    std::unique_ptr<QKeychain::Job> owned(job);
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
        qDebug() << "credential store: removing" << target << "failed:" << job->errorString();
        return platform::Status::failure(kcs::messageFor(job->error()));
    }
    _known.insert(target, std::nullopt);
    return platform::Status::success();
}
