/*
 * Answers requests for secrets asynchronously on top of a backend that subclasses supply. Reads,
 * writes and removals end in startRead(), startWrite() or startRemove(); the backend's reply and a
 * timer then race, and a `finished` flag lets only the first one through. Successful results are
 * remembered in _known, and answers are queued to the caller's context object. The static
 * functions use a preference key as the target name and also clear away copies left in the
 * preferences. The maps carry no lock, so calls and backend replies belong on one thread.
 */
#include "app/utils/credential_store.h"

#include "app/utils/keychain_credential_store.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

namespace credential_store_detail {

// Drops a key from the preferences and from their backup copy, taken at start-up, which may still
// hold the value in the clear.
void dropPlainCopy(const QString& key)
{
    platform::ignoreResult(RvSpUtil::remove(key), "the next read drops the copy in the clear again");
    if (!RvSpUtil::setInBackup(key, QJsonValue()).ok())
        qDebug() << "credentials: rewriting the preferences backup failed";
}

bool hasPlainCopy(const QString& key)
{
    auto* store = RvGlobal::preferences();
    return store && store->contains(key);
}

// Calls `fn` on the next turn of the context's event loop, unless the context is gone by then.
template <class Fn>
void later(const QPointer<QObject>& context, Fn fn)
{
    if (!context)
        return;
    QMetaObject::invokeMethod(context.data(), [context, fn = std::move(fn)]() mutable {
        if (context)
            fn();
    }, Qt::QueuedConnection);
}

} // namespace credential_store_detail

namespace csd = credential_store_detail;

// One question to the store together with everyone waiting for it. The reply, the timer and
// _reading share it, and it outlives its removal from the map, so a reply that comes after the
// timeout still finds `finished` set and is ignored.
struct CredentialStore::PendingRead {
    struct Waiter {
        QPointer<QObject> context;
        ReadAnswer answer;
    };
    QList<Waiter> waiters;
    bool finished = false;
};

QString CredentialStore::failureText(Failure failure, Operation operation)
{
    const bool read = operation == Operation::Read;
    switch (failure) {
    case Failure::Refused:
        return read ? QStringLiteral("系统凭据存储拒绝了访问，无法读取保存的密码")
                    : QStringLiteral("系统凭据存储拒绝了访问，密码未保存");
    case Failure::Cancelled:
        return read ? QStringLiteral("系统凭据存储的授权已取消，无法读取保存的密码")
                    : QStringLiteral("系统凭据存储的授权已取消，密码未保存");
    case Failure::NoAnswer:
        return read ? QStringLiteral("系统凭据存储没有响应，无法读取保存的密码")
                    : QStringLiteral("系统凭据存储没有响应，密码未保存");
    case Failure::Unavailable:
        break;
    }
    return read ? QStringLiteral("系统凭据存储不可用，无法读取保存的密码")
                : QStringLiteral("系统凭据存储不可用，密码未保存（密码不会以明文保存）");
}

CredentialStore::CredentialStore() : _anchor(std::make_unique<QObject>()) {}

CredentialStore::~CredentialStore() = default;

// An empty string means that the store holds no secret, as far as this run knows; nullopt means
// that nothing is known yet. Callers must keep the two apart.
std::optional<QString> CredentialStore::known(const QString& target) const
{
    if (!_known.contains(target))
        return std::nullopt;
    return _known.value(target);
}

void CredentialStore::read(const QString& target, QObject* context, ReadAnswer answer)
{
    // Without a context of its own the answer is bound to the application.
    if (!context)
        context = QCoreApplication::instance();
    if (_known.contains(target)) {
        const QString value = _known.value(target);
        csd::later(context, [answer = std::move(answer), value] {
            answer(value.isEmpty() ? Secret() : Secret(value));
        });
        return;
    }
    // A caller that joins a running read shares its deadline too: with the default of 10,000 ms,
    // one that joins after 4,000 ms waits about 6,000 at most.
    if (auto pending = _reading.value(target)) {
        pending->waiters.append({context, std::move(answer)});
        return;
    }
    auto pending = std::make_shared<PendingRead>();
    pending->waiters.append({context, std::move(answer)});
    // Registered before the store is asked, because the reply may come inside startRead(), and
    // finishRead() must then find the entry to take it out.
    _reading.insert(target, pending);
    QPointer<QObject> alive(_anchor.get());
    QTimer::singleShot(_answerTimeoutMs, _anchor.get(), [this, target, pending] {
        if (!pending->finished)
            qDebug() << "credential store: no answer reading" << target;
        finishRead(target, pending, platform::Error{failureText(Failure::NoAnswer, Operation::Read)});
    });
    startRead(target, [this, alive, target, pending](platform::Result<Secret> result) {
        if (alive)
            finishRead(target, pending, std::move(result));
    });
}

// Runs for the reply and for the timeout, and whichever comes second returns at once. Only a
// success is remembered, so after a failure the next read asks the store again.
void CredentialStore::finishRead(const QString& target, const std::shared_ptr<PendingRead>& pending,
                                 platform::Result<Secret> result)
{
    if (pending->finished)
        return;
    pending->finished = true;
    if (_reading.value(target) == pending)
        _reading.remove(target);
    // A write that answered meanwhile is newer than what this read found.
    if (result.ok() && !_known.contains(target))
        _known.insert(target, result.value().value_or(QString()));
    for (auto& waiter : pending->waiters)
        csd::later(waiter.context, [answer = std::move(waiter.answer), result] { answer(result); });
}

void CredentialStore::write(const QString& target, const QString& secret, QObject* context, Done done)
{
    startSave(target, secret, context, std::move(done));
}

void CredentialStore::remove(const QString& target, QObject* context, Done done)
{
    startSave(target, std::nullopt, context, std::move(done));
}

// Serves writes and removals alike; a secret of nullopt asks for a removal. A removal that
// succeeds is remembered as an empty string, so a later read answers "none" without asking the
// store.
void CredentialStore::startSave(const QString& target, const Secret& secret, QObject* context, Done done)
{
    if (!context)
        context = QCoreApplication::instance();
    struct Pending {
        QPointer<QObject> context;
        Done done;
        bool finished = false;
    };
    auto pending = std::make_shared<Pending>(Pending{context, std::move(done)});
    QPointer<QObject> alive(_anchor.get());
    auto finish = [this, alive, target, secret, pending](platform::Status status) {
        // `alive` is tested first because the lines below touch _known, which no longer exists
        // once the store is gone.
        if (!alive || pending->finished)
            return;
        pending->finished = true;
        if (status.ok())
            _known.insert(target, secret.value_or(QString()));
        csd::later(pending->context, [pending, status] { pending->done(status); });
    };
    QTimer::singleShot(_answerTimeoutMs, _anchor.get(), [finish, pending, target] {
        if (!pending->finished)
            qDebug() << "credential store: no answer saving" << target;
        finish(platform::Status::failure(failureText(Failure::NoAnswer, Operation::Save)));
    });
    if (secret)
        startWrite(target, *secret, finish);
    else
        startRemove(target, finish);
}

CredentialStore*& CredentialStore::current()
{
    static CredentialStore* store = nullptr;
    return store;
}

CredentialStore& CredentialStore::instance()
{
    if (CredentialStore* store = current())
        return *store;
    static KeychainCredentialStore system;
    return system;
}

// Overrides nest: each one puts back the store it found, so they must end in the reverse order of
// their creation. The previous pointer is taken in the initialiser, before the body replaces it.
CredentialStore::Override::Override(CredentialStore& store) : _previous(current())
{
    current() = &store;
}

CredentialStore::Override::~Override()
{
    current() = _previous;
}

// Combines the store's answer with whether the preferences still hold the key. A stored secret
// beats the copy, a failed read falls back on the copy and leaves it in place, and a store that
// holds none starts the move. Without a copy, the caller gets the empty text or the store's error.
void CredentialStore::readSecret(const QString& key, QObject* context, std::function<void(platform::Result<QString>)> answer)
{
    instance().read(key, context, [key, answer = std::move(answer)](platform::Result<Secret> kept) {
        const bool plainLeft = csd::hasPlainCopy(key);
        if (kept.ok() && kept.value().has_value()) {
            // The credential store's secret wins; a copy in the clear (a restored preferences
            // backup) is dropped.
            if (plainLeft)
                csd::dropPlainCopy(key);
            answer(*kept.value());
            return;
        }
        if (!plainLeft) {
            answer(kept.ok() ? platform::Result<QString>(QString()) : platform::Result<QString>(platform::Error{kept.error()}));
            return;
        }
        const QString plain = RvSpUtil::getString(key);
        if (!kept.ok()) {
            qDebug().noquote() << "credentials: the store cannot be read;" << key << "stays where it is";
            answer(plain);
            return;
        }
        // The store holds none: the copy in the clear moves there and leaves the preferences once
        // the store has taken it.
        CredentialStore& store = instance();
        // Bound to the store's anchor rather than to the caller: the copy is dropped inside the
        // queued answer, which would be lost if the asking object went away first. The caller gets
        // the text below without waiting for the move.
        writeSecret(key, plain, store._anchor.get(), [key](const platform::Status& moved) {
            if (!moved.ok())
                qDebug().noquote() << "credentials:" << key << "could not be moved into the credential store";
        });
        answer(plain);
    });
}

void CredentialStore::writeSecret(const QString& key, const QString& secret, QObject* context, Done done)
{
    // The copy goes only after the store has reported success; dropping it earlier would lose the
    // secret if the store refused.
    auto dropCopy = [key, done = std::move(done)](const platform::Status& status) {
        if (status.ok() && csd::hasPlainCopy(key))
            csd::dropPlainCopy(key);
        done(status);
    };
    CredentialStore& store = instance();
    if (secret.isEmpty())
        store.remove(key, context, std::move(dropCopy));
    else
        store.write(key, secret, context, std::move(dropCopy));
}

QString CredentialStore::knownSecret(const QString& key)
{
    if (const auto kept = instance().known(key))
        return *kept;
    return csd::hasPlainCopy(key) ? RvSpUtil::getString(key) : QString();
}

void CredentialStore::loadAtStartup(const QStringList& keys)
{
    CredentialStore& store = instance();
    for (const QString& key : keys) {
        // The answer itself is not used here: the read fills _known and starts the move of a copy.
        // The reads do not wait for each other, so one slow key does not hold up the rest.
        readSecret(key, store._anchor.get(), [key](const platform::Result<QString>& read) {
            if (!read.ok())
                qDebug().noquote() << "credentials: reading" << key << "at start-up failed:" << read.error();
        });
    }
}
