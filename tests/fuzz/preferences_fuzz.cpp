// The preferences file reader on any file content. Properties: a file that opens gives typed reads
// without failing, and a store that is written and opened again holds the same values.
#include "fuzz/fuzz_input.h"
#include "platform/prefs/preferences_store.h"

#include <QFile>
#include <QTemporaryDir>

using platform::prefs::PreferencesStore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QTemporaryDir folder(scratchTemplate());
    const QString path = folder.filePath(QStringLiteral("shared_preferences.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            return 0;
    }
    auto store = PreferencesStore::open(path);
    if (!store)
        return 0;
    for (const QString& key : (*store)->keys()) {
        (void)(*store)->getInt(key);
        (void)(*store)->getDouble(key);
        (void)(*store)->getBool(key, false);
        (void)(*store)->getString(key);
    }
    // A change rewrites the whole file: what is read back equals what was there, plus the change.
    const QString key = QStringLiteral("fuzz_written_key");
    if (!(*store)->setInt(key, 7).ok())
        return 0;
    auto reopened = PreferencesStore::open(path);
    FUZZ_CHECK(reopened.ok(), reopened.error());
    FUZZ_CHECK((*reopened)->keys() == (*store)->keys(), (*reopened)->keys().join(u','));
    for (const QString& k : (*store)->keys())
        FUZZ_CHECK((*reopened)->value(k) == (*store)->value(k), k);
    return 0;
}
