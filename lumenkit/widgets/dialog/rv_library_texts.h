#pragma once
// The library's own texts that the dialogs, sheets, the loading overlay, the empty view and the
// text field show when the caller gives none.
#include <QString>

class RvLibraryTexts {
public:
    static QString cancel();
    static QString confirm();
    static QString iSee();
    static QString loading();
    static QString pleaseEnter();
    static QString noData();
};
