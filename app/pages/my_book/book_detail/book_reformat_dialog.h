#pragma once
// The options dialog of whole-book typesetting ("全书排版", from the book detail page's menu) and
// the run behind its confirm button. Its body is a form of four rows that start from the
// typesetting preferences and the held blank-line count; nothing chosen here is stored, so the
// next opening starts from them again.
#include "app/utils/write_format_util.h"
#include "lumenkit/widgets/form/rv_form_entity.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <utility>

class AppSettings;

class BookReformatDialog : public QWidget {
    Q_OBJECT
public:
    // Opens the dialog; "确认" (or Enter) closes it and typesets the book with the chosen options.
    static void show(qint64 bookId, const AppSettings& settings);
    // Typesets the book and tells the user how it went ("全书排版完成" or why it failed).
    static void run(qint64 bookId, const WriteFormatUtil::Options& options);

    // The blank-line choices of row 1 in picker order: value and the text the picker shows.
    static const QList<std::pair<int, QString>>& blankLineChoices();
    // Row 1's text for a value: "段落间" + "不处理空" / "无空" / "空 n " + "行".
    static QString blankLinesRowText(int value);

    // The four rows as the dialog opens: blank lines ("item1", from the held count), indent
    // ("item2"), remove spaces ("item4"), spaces between Chinese and Latin ("item3").
    static RvFormEntities buildForm(const AppSettings& settings);
    // The options the rows hold, read by item id; heldLines stands for a blank-line value that
    // does not parse.
    static WriteFormatUtil::Options readOptions(const RvFormEntities& form, int heldLines);
    // A pick in row 1's list: its text and submitted value, then the row shows them.
    static void pickBlankLines(RvFormEntity& row, int index);

    explicit BookReformatDialog(RvFormEntities form, QWidget* parent = nullptr);

    const RvFormEntities& form() const { return _form; }

private:
    RvFormEntities _form;
};
