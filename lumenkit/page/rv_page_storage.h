#pragma once
// What a page remembers of its views while they are rebuilt or scrolled away (an expand group's open
// flag, say), under keys the owners give. It lives as long as the page that owns it.
#include <QHash>
#include <QObject>
#include <QVariant>

class RvPageStorage : public QObject {
    Q_OBJECT
public:
    explicit RvPageStorage(QObject* parent = nullptr) : QObject(parent) {}

    // The stored value, or an invalid QVariant when the key holds nothing.
    QVariant read(const QString& key) const { return _values.value(key); }
    void write(const QString& key, const QVariant& value) { _values.insert(key, value); }

private:
    QHash<QString, QVariant> _values;
};
