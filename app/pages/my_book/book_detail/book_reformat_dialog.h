#pragma once
// The options dialog of whole-book typesetting ("全书排版", from the book detail page's menu) and
// the run behind its confirm button. The four rows start from the typesetting preferences and the
// held blank-line count; nothing chosen here is stored, so the next opening starts from them again.
#include "app/utils/write_format_util.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <utility>

class AppSettings;
class QCheckBox;
class QLabel;

class BookReformatDialog : public QWidget {
    Q_OBJECT
public:
    // Opens the dialog; "确认" closes it and typesets the book with the chosen options.
    static void show(qint64 bookId, const AppSettings& settings);
    // Typesets the book and tells the user how it went ("全书排版完成" or why it failed).
    static void run(qint64 bookId, const WriteFormatUtil::Options& options);

    // The blank-line choices of row 1 in picker order: value and the text the picker shows.
    static const QList<std::pair<int, QString>>& blankLineChoices();
    // Row 1's text for a value: "段落间" + "不处理空" / "无空" / "空 n " + "行".
    static QString blankLinesRowText(int value);

    explicit BookReformatDialog(const AppSettings& settings, QWidget* parent = nullptr);

    WriteFormatUtil::Options options() const;
    // What a pick in row 1's list does.
    void pickBlankLines(int index);

    QLabel* blankLinesLabel() const { return _blankLinesLabel; }
    QCheckBox* indentBox() const { return _indent; }
    QCheckBox* removeSpaceBox() const { return _removeSpace; }
    QCheckBox* chEnSpaceBox() const { return _chEnSpace; }

private:
    int _emptyLines = 0;
    QLabel* _blankLinesLabel = nullptr;
    QCheckBox* _indent = nullptr;
    QCheckBox* _removeSpace = nullptr;
    QCheckBox* _chEnSpace = nullptr;
};
