#pragma once
// Sets the application font's face (as the program does at start: the Kai face unless the user chose
// another) while it lives, then puts the font back. Text that fits in the system face may not fit in
// the program's wider one, so width checks run in the face the program shows.
#include <QApplication>
#include <QFont>

class ScopedApplicationFace {
public:
    explicit ScopedApplicationFace(const QString& family) : _saved(QApplication::font())
    {
        QFont font = _saved;
        font.setFamilies({family});
        QApplication::setFont(font);
    }
    ~ScopedApplicationFace() { QApplication::setFont(_saved); }
    ScopedApplicationFace(const ScopedApplicationFace&) = delete;
    ScopedApplicationFace& operator=(const ScopedApplicationFace&) = delete;

private:
    QFont _saved;
};
