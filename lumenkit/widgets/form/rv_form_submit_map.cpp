/*
 * Keeps key and value pairs in a plain list and finds a key by walking it from the front, so a
 * lookup takes longer as the list grows.
 */
#include "lumenkit/widgets/form/rv_form_submit_map.h"

#include <QStringList>

void RvFormSubmitMap::insert(const QString& key, const QVariant& value)
{
    for (Entry& entry : _entries) {
        if (entry.first == key) {
            // Only the value is replaced: inserting a, b and then a again keeps the order a, b
            // with the newer value under a.
            entry.second = value;
            return;
        }
    }
    _entries.append({key, value});
}

bool RvFormSubmitMap::contains(const QString& key) const
{
    for (const Entry& entry : _entries)
        if (entry.first == key)
            return true;
    return false;
}

QVariant RvFormSubmitMap::value(const QString& key) const
{
    for (const Entry& entry : _entries)
        if (entry.first == key)
            return entry.second;
    return {};
}

QStringList RvFormSubmitMap::keys() const
{
    QStringList keys;
    for (const Entry& entry : _entries)
        keys.append(entry.first);
    return keys;
}
