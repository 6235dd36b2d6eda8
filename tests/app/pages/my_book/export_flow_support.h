#pragma once
// What the export flow tests read back: the toast on screen, a written file, a folder's entries.
#include "lumenkit/utils/toast_util.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace export_flow_test {

inline QString lastToast()
{
    auto toast = RvToast::lastToast();
    return toast && toast->entry() ? toast->entry()->text() : QString();
}

inline QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything in the folder, hidden and temporary files included.
inline QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System);
}

} // namespace export_flow_test
