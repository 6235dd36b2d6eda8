#pragma once
// A text field's value as the writer's typing rules see it: text, selection and composing range.
// Offsets are UTF-16 code units.
#include <QString>
#include <algorithm>

struct EditingValue {
    QString text;
    int base = -1;             // selection base (anchor)
    int extent = -1;           // selection extent (caret)
    int composingStart = -1;
    int composingEnd = -1;

    static EditingValue collapsed(QString text, int caret)
    {
        return EditingValue{std::move(text), caret, caret, -1, -1};
    }
    static EditingValue selected(QString text, int base, int extent)
    {
        return EditingValue{std::move(text), base, extent, -1, -1};
    }

    int selectionStart() const { return std::min(base, extent); }
    int selectionEnd() const { return std::max(base, extent); }
    bool isCollapsed() const { return base == extent; }
    bool selectionValid() const { return base >= 0 && extent >= 0; }
    bool composingValid() const { return composingStart >= 0 && composingEnd >= 0; }
    QString selectedText() const
    {
        return text.mid(selectionStart(), selectionEnd() - selectionStart());
    }

    friend bool operator==(const EditingValue&, const EditingValue&) = default;
};
