#pragma once
// An in-memory credential store for tests. Its behaviour models the system stores a user meets:
// one that answers, one that refuses access, one whose prompt the user cancels, one that cannot be
// reached (no store installed, no secret service on the session bus) and one that never answers
// (the answer time then speaks). An answer comes at once, inside the call; the store's contract
// makes it reach the caller later all the same.
#include "app/utils/credential_store.h"

#include <QHash>

class MemoryCredentialStore : public CredentialStore {
public:
    enum class Behaviour { Answers, Refuses, Cancels, Unreachable, NoSecretService, NeverAnswers };

    QHash<QString, QString> secrets;
    Behaviour behaviour = Behaviour::Answers;
    // Operations the store was asked for, by kind ("read", "write", "remove").
    QStringList asked;

    // Changes the kept secret behind the program's back; the next read asks again.
    void put(const QString& target, const QString& secret)
    {
        secrets.insert(target, secret);
        forgetKnown(target);
    }
    // Forgets every secret, what was asked and what the run knows.
    void reset()
    {
        secrets.clear();
        asked.clear();
        forgetAllKnown();
    }
    void setAvailable(bool available) { behaviour = available ? Behaviour::Answers : Behaviour::Unreachable; }

    static QString failureFor(Behaviour behaviour, Operation operation)
    {
        const Failure failure = behaviour == Behaviour::Refuses   ? Failure::Refused
                                : behaviour == Behaviour::Cancels ? Failure::Cancelled
                                                                  : Failure::Unavailable;
        return failureText(failure, operation);
    }
    static QString unavailableText() { return failureText(Failure::Unavailable, Operation::Save); }

protected:
    void startRead(const QString& target, ReadAnswer reply) override
    {
        asked << QStringLiteral("read");
        if (behaviour == Behaviour::NeverAnswers)
            return;
        if (behaviour != Behaviour::Answers) {
            reply(platform::Error{failureFor(behaviour, Operation::Read)});
            return;
        }
        reply(secrets.contains(target) ? Secret(secrets.value(target)) : Secret());
    }
    void startWrite(const QString& target, const QString& secret, Done reply) override
    {
        asked << QStringLiteral("write");
        if (answerSave(reply))
            secrets.insert(target, secret);
    }
    void startRemove(const QString& target, Done reply) override
    {
        asked << QStringLiteral("remove");
        if (answerSave(reply))
            secrets.remove(target);
    }

private:
    // Answers a save that fails; true when the save is to happen.
    bool answerSave(const Done& reply)
    {
        if (behaviour == Behaviour::NeverAnswers)
            return false;
        if (behaviour != Behaviour::Answers) {
            reply(platform::Status::failure(failureFor(behaviour, Operation::Save)));
            return false;
        }
        reply(platform::Status::success());
        return true;
    }
};

#include "app/utils/account_util.h"
#include "app/utils/aliyun_disk_util.h"
#include "support/wait_until.h"

// The credential operations answer later; these run one to its answer (tests only).
namespace credential_test {

template <class Answer, class Start>
Answer settle(Start start)
{
    QObject context;
    std::optional<Answer> answer;
    start(&context, [&answer](Answer a) { answer.emplace(std::move(a)); });
    if (!waitUntil([&] { return answer.has_value(); }))
        return Answer(platform::Error{QStringLiteral("no answer")});
    return std::move(*answer);
}

inline platform::Status setWebdavPwdNow(const QString& password)
{
    return settle<platform::Status>([&](QObject* c, auto done) { AccountUtils::setWebdavPwd(password, c, done); });
}

inline platform::Result<QString> readWebdavPwdNow()
{
    return settle<platform::Result<QString>>([](QObject* c, auto done) { AccountUtils::readWebdavPwd(c, done); });
}

inline platform::Status saveDriveLoginNow(const QString& access, const QString& refresh, const QString& driveId,
                                          const QString& backupsFileId)
{
    return settle<platform::Status>([&](QObject* c, auto done) {
        AliYunDiskUtil::saveLogin(access, refresh, driveId, backupsFileId, c, done);
    });
}

inline platform::Status removeDriveTokensNow()
{
    return settle<platform::Status>([](QObject* c, auto done) { AliYunDiskUtil::removeTokens(c, done); });
}

} // namespace credential_test
