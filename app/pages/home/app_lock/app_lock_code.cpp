#include "app/pages/home/app_lock/app_lock_code.h"

#include "app/pages/home/app_lock/app_lock_back_off.h"
#include "app/pages/home/home_controller.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>
#include <optional>

namespace app_lock_code_detail {

const QString kPrefix = QStringLiteral("pbkdf2-sha256");
const QString kKey = QStringLiteral("sp_key_of_app_lock");
// Enough to make each guess at a stolen preferences file cost time, little enough that checking a
// typed code does not hold the window noticeably.
constexpr int kIterations = 60000;
// A count far beyond the one written here can only come from an edited file: refused, since
// deriving with it would hold the window at every unlock.
constexpr int kMaxIterations = 4 * kIterations;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

QByteArray derive(const QString& code, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, code.toUtf8(), salt, iterations, kKeyBytes);
}

// Equal bytes, taking the same time wherever the first difference is.
bool constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

std::optional<Parsed> parse(const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kPrefix)
        return std::nullopt;
    bool ok = false;
    Parsed parsed;
    parsed.iterations = parts[1].toInt(&ok);
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!ok || parsed.iterations < 1 || parsed.iterations > kMaxIterations || !salt || !key || salt.decoded.isEmpty() || key.decoded.size() != kKeyBytes)
        return std::nullopt;
    parsed.salt = salt.decoded;
    parsed.key = key.decoded;
    return parsed;
}

} // namespace app_lock_code_detail

namespace alc = app_lock_code_detail;

QString AppLockCode::hash(const QString& code)
{
    QByteArray salt(alc::kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), alc::kSaltBytes / 4);
    return QStringList{alc::kPrefix, QString::number(alc::kIterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(alc::derive(code, salt, alc::kIterations).toBase64())}
        .join(QLatin1Char('$'));
}

bool AppLockCode::isHashed(const QString& stored) { return alc::parse(stored).has_value(); }

bool AppLockCode::isDamaged(const QString& stored)
{
    return stored.startsWith(alc::kPrefix + QLatin1Char('$')) && !isHashed(stored);
}

bool AppLockCode::isStoredDamaged() { return isDamaged(WriteSpUtil::getAppLockPwd()); }

bool AppLockCode::matches(const QString& stored, const QString& typed)
{
    if (stored.isEmpty() || isDamaged(stored))
        return false;
    if (const auto parsed = alc::parse(stored))
        return alc::constantTimeEquals(alc::derive(typed, parsed->salt, parsed->iterations), parsed->key);
    return alc::constantTimeEquals(stored.toUtf8(), typed.toUtf8());
}

bool AppLockCode::isSet() { return !WriteSpUtil::getAppLockPwd().isEmpty(); }

platform::Status AppLockCode::set(const QString& code)
{
    // All or nothing, as clear(): the run never holds a lock the next start would not.
    return RvSpUtil::setValues({{alc::kKey, hash(code)}});
}

platform::Status AppLockCode::clear()
{
    AppLockBackOff::recordRight();
    // All or nothing: a removal the file did not take leaves the code in force in this run too,
    // as it will be at the next start.
    return RvSpUtil::setValues({{alc::kKey, QJsonValue(QJsonValue::Null)}});
}

LockKind AppLockCode::storedKind()
{
    return RvSpUtil::getInt(HomeController::kAppLockType, 0) == 0 ? LockKind::gesture : LockKind::number;
}

bool AppLockCode::verify(const QString& typed) { return matches(WriteSpUtil::getAppLockPwd(), typed); }

platform::Status AppLockCode::migratePlainCodes()
{
    platform::Status status = platform::Status::success();
    const QString stored = WriteSpUtil::getAppLockPwd();
    if (!stored.isEmpty() && !isHashed(stored))
        status = WriteSpUtil::setAppLockPwd(hash(stored));
    const QJsonValue kept = RvSpUtil::getInBackup(alc::kKey);
    if (kept.isString() && !kept.toString().isEmpty() && !isHashed(kept.toString())) {
        const auto rewritten = RvSpUtil::setInBackup(alc::kKey, hash(kept.toString()));
        if (status.ok())
            status = rewritten;
    }
    return status;
}
