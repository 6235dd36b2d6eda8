#pragma once
// The app lock's code at rest. Only a salted PBKDF2-SHA256 key of the code is stored under
// "sp_key_of_app_lock" ("pbkdf2-sha256$<iterations>$<salt>$<key>", Base64), so a set lock is still
// a non-empty key and the preferences file, its backup copy and backups never show the code. A
// typed code is compared with it in constant time. The code cannot be shown again, and a forgotten
// one cannot be recovered in the program.
#include "app/pages/home/app_lock/lock_dialog_steps.h"
#include "platform/core/result.h"

#include <QString>

class AppLockCode {
public:
    // The stored form of a code, with a new random salt.
    static QString hash(const QString& code);
    // Whether a stored value is in the hashed form (anything else non-empty is a code in the clear,
    // as earlier versions stored it).
    static bool isHashed(const QString& stored);
    // Whether a stored value claims the hashed form but cannot be read as one (cut, edited, or an
    // iteration count beyond what any unlock could afford): it matches no code.
    static bool isDamaged(const QString& stored);
    static bool isStoredDamaged();
    // Whether `typed` is the code of the stored value. A value in the clear is compared as it is
    // (a store whose start-up rewrite failed still opens), also in constant time.
    static bool matches(const QString& stored, const QString& typed);

    // A lock code is stored.
    static bool isSet();
    // Stores the code's hashed form. Setting and removing are all or nothing: what the file did not
    // take does not hold in this run either.
    static platform::Status set(const QString& code);
    // Removes the lock: no code stored, and the count of wrong codes forgotten.
    static platform::Status clear();
    // The kind of the stored code, or the kind a new one gets ("app_lock_type": 0 gesture, 1 PIN).
    static LockKind storedKind();
    // Whether `typed` is the stored code (false with none stored).
    static bool verify(const QString& typed);

    // At start-up: a code in the clear in the preferences or in their backup copy is replaced by
    // its hashed form in both, so no copy of it is left.
    static platform::Status migratePlainCodes();
};
