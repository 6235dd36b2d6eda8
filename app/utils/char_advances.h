#pragma once
// A font's advance of single characters, read once per character and kept, to tell whether a text
// fits a width without shaping it: a list of thousands of rows sizes most of them from these
// alone and shapes only the texts near the width.
//
// Shaping a text may give a character another advance than its own. Kerning and ligatures change
// it a little: a margin covers them. A character of no script of its own (digits, punctuation,
// spaces) is drawn in the font its neighbours' script picks, which may be another fallback font
// with another width (a quotation mark among kana is twice as wide as alone): it counts as the
// widest and the narrowest it is alone or after a letter of each script the text holds. Marks,
// joiners, controls, emoji, Korean conjoining jamo, spaces of set widths and letters of scripts
// that join, reorder or stack are shaped into other widths altogether: a text holding one is left
// to shaping.
#include <QFont>
#include <QFontMetricsF>
#include <QStringView>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class CharAdvances {
public:
    explicit CharAdvances(const QFont& font);

    // Whether `text` laid out in one line in the font takes no more than `width` of advance, when
    // its characters tell (see the file comment); nothing when the text must be shaped to tell.
    std::optional<bool> fits(QStringView text, double width) const;

    // The scripts a text is bounded in (Latin, Greek, Cyrillic, Chinese, kana, Bopomofo, Korean).
    static constexpr int kScripts = 8;

private:
    struct Char {
        float advance = -1;  // its own; -1: not read yet
        qint8 script = -1;   // index of its script; -1: none of its own
        bool plain = false;  // bounded here (see the file comment)
        qint16 inScripts = -1; // no script of its own: its row of _inScripts once one is read
    };
    Char& read(QChar c) const;
    // A character of no script's advance after a letter of the script.
    float advanceIn(QChar c, Char& kept, int script) const;

    QFontMetricsF _metrics;
    // The characters of the basic plane in pages of 256, each made when one of its characters is
    // first read.
    mutable std::vector<std::unique_ptr<Char[]>> _pages;
    // Per character of no script, its advance in each script (-1: not read yet).
    mutable std::vector<std::array<float, kScripts>> _inScripts;
};
