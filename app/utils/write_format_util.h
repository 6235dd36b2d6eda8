#pragma once
// One-key typesetting of chapter text and the punctuation tables of the writer's typing rules.
#include <QString>
#include <optional>

class AppSettings;

class WriteFormatUtil {
public:
    // What one typesetting run does; the caller resolves each option from the user's
    // preferences or from its own dialog.
    struct Options {
        int emptyLines = 0;       // blank lines between paragraphs; below 0 keeps every line
        bool indent = true;       // two ideographic spaces before each paragraph
        bool removeSpace = false; // delete every ASCII space
        bool chEnSpace = true;    // one space between Chinese and Latin runs
    };

    // Rewrites `text` into clean paragraphs by `options`. Pure text work: no toast, no
    // preferences.
    static QString autoFormat(const QString& text, const Options& options);
    // The same with each option taken from the argument when given, else from the user's
    // typesetting preferences (read once per call) and the held blank-line count; then tells the
    // user "一键排版完成" in a toast.
    static QString autoFormat(const AppSettings& settings, const QString& text, std::optional<int> customEmptyLine,
                              std::optional<bool> customAutoIndent = std::nullopt,
                              std::optional<bool> customAutoRemoveSpace = std::nullopt,
                              std::optional<bool> customAutoChEnSpace = std::nullopt);

    // The leading run of indent characters among the first `count` code units of `text`.
    static QString getIndent(const QString& text, qsizetype count);

    static bool isPairCharLeft(const QString& s);
    static bool isPairCharRight(const QString& s);
    static bool isPairCharRightSingleKey(const QString& s);
    static QString getPairCharRightOfLeft(const QString& s);
    static QString getPairCharLeftOfRight(const QString& s);
    // False after the characters that end a sentence or a clause, or open a quote; true else.
    static bool needAddJuHao(const QString& ch);
    // Exactly one code unit that lies in the ASCII, CJK or full-width punctuation ranges.
    static bool isPunctuation(const QString& s);
};
