#pragma once
// A text with its selection and composing range (UTF-16 offsets; -1 means none), the value a text
// field edits; input formatters turn the value after an edit into the value kept.
#include <QString>
#include <algorithm>

struct RvTextSelection {
    int baseOffset = -1;
    int extentOffset = -1;

    static RvTextSelection collapsed(int offset) { return {offset, offset}; }
    int start() const { return std::min(baseOffset, extentOffset); }
    int end() const { return std::max(baseOffset, extentOffset); }
    bool isValid() const { return baseOffset >= 0 && extentOffset >= 0; }
    bool isCollapsed() const { return baseOffset == extentOffset; }
    bool operator==(const RvTextSelection&) const = default;
};

struct RvTextRange {
    int start = -1;
    int end = -1;
    bool isValid() const { return start >= 0 && end >= 0; }
    bool operator==(const RvTextRange&) const = default;
};

struct RvTextEditingValue {
    QString text;
    RvTextSelection selection;
    RvTextRange composing;

    static RvTextEditingValue collapsed(QString text, int caret)
    {
        return {std::move(text), RvTextSelection::collapsed(caret), {}};
    }
    static RvTextEditingValue selected(QString text, int base, int extent)
    {
        return {std::move(text), {base, extent}, {}};
    }
    QString selectedText() const { return text.mid(selection.start(), selection.end() - selection.start()); }
    bool operator==(const RvTextEditingValue&) const = default;
};
