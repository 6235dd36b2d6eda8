#pragma once
// The values a form submits, by key, in the order of the form's rows: an equal later key replaces
// the value where the first one stood. (QVariantMap and QJsonObject sort their keys, so they do
// not serve here.)
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class RvFormSubmitMap {
public:
    using Entry = QPair<QString, QVariant>;

    void insert(const QString& key, const QVariant& value);
    bool contains(const QString& key) const;
    // The value under key; an invalid QVariant for a null value or a missing key.
    QVariant value(const QString& key) const;
    QStringList keys() const;
    const QList<Entry>& entries() const { return _entries; }
    qsizetype size() const { return _entries.size(); }
    bool isEmpty() const { return _entries.isEmpty(); }

private:
    QList<Entry> _entries;
};
