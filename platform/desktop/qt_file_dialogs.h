#pragma once
// The file dialogs on QFileDialog, modal over the program's window. The first call starts in the
// Documents folder; later ones start where the last choice was made.
#include "platform/desktop/file_dialogs.h"

#include <QPointer>
#include <QWidget>

namespace platform::desktop {

class QtFileDialogs : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* window);

    void openFile(const QString& title, const QStringList& extensions, QObject* context, PathChosen done) override;
    void saveFile(const QString& title, const QString& fileName, const QStringList& extensions, QObject* context,
                  PathChosen done) override;
    void pickFolder(const QString& title, const QString& startFolder, QObject* context, PathChosen done) override;

    // The name filter QFileDialog takes for these extensions ("*.zip *.txt"); empty for any file.
    static QString nameFilter(const QStringList& extensions);

private:
    QString startFolder() const;
    void answer(const QString& chosen, const QPointer<QObject>& context, bool hadContext, const PathChosen& done);

    QPointer<QWidget> _window;
    QString _lastFolder;
};

} // namespace platform::desktop
