/*
 * Asks the user for a path with a blocking QFileDialog and hands the result to a callback. Each
 * request follows the same path: guard the asking object, run the dialog, remember the chosen
 * folder, then let answer() decide whether and how to call back. The remembered folder is shared
 * by the three kinds of dialog, and a cancelled dialog leaves it unchanged.
 */
#include "platform/desktop/qt_file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform::desktop {

QtFileDialogs::QtFileDialogs(QWidget* window) : _window(window) {}

QString QtFileDialogs::nameFilter(const QStringList& extensions)
{
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    return patterns.join(QLatin1Char(' '));
}

// The remembered folder is tested again on each call, since it may have been removed since the
// last choice.
QString QtFileDialogs::startFolder() const
{
    if (!_lastFolder.isEmpty() && QFileInfo(_lastFolder).isDir())
        return _lastFolder;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// A null QPointer alone cannot tell "no context was given" from "the context was destroyed", so
// hadContext carries the difference: without a context the callback runs in any case.
void QtFileDialogs::answer(const QString& chosen, const QPointer<QObject>& context, bool hadContext,
                           const PathChosen& done)
{
    // The dialog runs its own event loop, during which the asking page may have closed.
    if (hadContext && !context)
        return;
    if (chosen.isEmpty()) {
        done(std::nullopt);
        return;
    }
    done(QDir::toNativeSeparators(chosen));
}

void QtFileDialogs::openFile(const QString& title, const QStringList& extensions, QObject* context, PathChosen done)
{
    // Taken before the dialog opens, so that it turns null if the context is destroyed meanwhile.
    QPointer<QObject> guard(context);
    const QString chosen = QFileDialog::getOpenFileName(_window, title, startFolder(), nameFilter(extensions));
    if (!chosen.isEmpty())
        _lastFolder = QFileInfo(chosen).absolutePath();
    answer(chosen, guard, context != nullptr, done);
}

void QtFileDialogs::saveFile(const QString& title, const QString& fileName, const QStringList& extensions,
                             QObject* context, PathChosen done)
{
    QPointer<QObject> guard(context);
    const QString proposed = QDir(startFolder()).filePath(fileName);
    const QString chosen = QFileDialog::getSaveFileName(_window, title, proposed, nameFilter(extensions));
    if (!chosen.isEmpty())
        _lastFolder = QFileInfo(chosen).absolutePath();
    answer(chosen, guard, context != nullptr, done);
}

void QtFileDialogs::pickFolder(const QString& title, const QString& start, QObject* context, PathChosen done)
{
    QPointer<QObject> guard(context);
    // A start that is empty or no existing folder falls back to the remembered one.
    const QString from = !start.isEmpty() && QFileInfo(start).isDir() ? start : startFolder();
    const QString chosen = QFileDialog::getExistingDirectory(_window, title, from);
    if (!chosen.isEmpty())
        _lastFolder = chosen;
    answer(chosen, guard, context != nullptr, done);
}

} // namespace platform::desktop
