#pragma once
// What start-up got past but the user should know (preferences restored from their backup copy or
// started empty, a Documents folder made anew), kept until the home page can show it. Start-up
// adds; the home page takes them once it is ready and shows them, so each is told once.
#include <QStringList>
#include <utility>

class StartupNotices {
public:
    void add(const QString& text)
    {
        if (!text.isEmpty())
            _pending << text;
    }
    // The notices not shown yet, in the order they came; afterwards there are none.
    QStringList take() { return std::exchange(_pending, {}); }
    bool isEmpty() const { return _pending.isEmpty(); }

private:
    QStringList _pending;
};
