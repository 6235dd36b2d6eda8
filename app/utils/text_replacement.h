#pragma once
// One stretch of a text replaced by another text: what an edit made at once of several stretches
// (replace all, a phrase) hands to the field that applies it.
#include <QList>
#include <QString>

struct TextReplacement {
    int from = 0;
    int to = 0;  // exclusive
    QString text;
    bool operator==(const TextReplacement&) const = default;
};
using TextReplacements = QList<TextReplacement>;
