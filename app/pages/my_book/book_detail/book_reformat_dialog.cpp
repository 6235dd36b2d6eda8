/*
 * Lets the user choose typesetting options for a whole book and then runs the typesetting. show()
 * builds a set of shared form rows, the dialog renders them, and edits land in those same rows, so
 * the confirm handler can turn them into options through readOptions() and pass these to run().
 * The rows are found again by item id and not by position, which is why buildForm() and
 * readOptions() must agree on the ids.
 */
#include "app/pages/my_book/book_detail/book_reformat_dialog.h"

#include "app/config/app_settings.h"
#include "app/utils/book_reformat_util.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/form/rv_form_util.h"

#include <QVBoxLayout>
#include <memory>

namespace book_reformat_dialog {
// The numbers in these ids do not follow the order on screen: the row with item4 is shown before
// the one with item3. Reordering rows is therefore harmless, but an id changed on one side only
// would make readOptions() miss its row.
const QString kBlankLines = QStringLiteral("item1");
const QString kIndent = QStringLiteral("item2");
const QString kChEnSpace = QStringLiteral("item3");
const QString kRemoveSpace = QStringLiteral("item4");
} // namespace book_reformat_dialog

// The picker answers with a position, not a value, so the order here matters: position 0 means -1
// (leave blank lines as they are) and position 2 means 1 blank line.
const QList<std::pair<int, QString>>& BookReformatDialog::blankLineChoices()
{
    static const QList<std::pair<int, QString>> choices{
        {-1, QStringLiteral("不处理空行")}, {0, QStringLiteral("无空行")},    {1, QStringLiteral("空 1 行")},
        {2, QStringLiteral("空 2 行")},     {3, QStringLiteral("空 3 行")}, {4, QStringLiteral("空 4 行")},
    };
    return choices;
}

// Must read the same as the text pickBlankLines() builds from the choices. For example, -1 gives
// "段落间不处理空行", 0 gives "段落间无空行" and 2 gives "段落间空 2 行". Any negative value counts as leaving blank
// lines alone.
QString BookReformatDialog::blankLinesRowText(int value)
{
    QString middle;
    if (value < 0)
        middle = QStringLiteral("不处理空");
    else if (value == 0)
        middle = QStringLiteral("无空");
    else
        middle = QStringLiteral("空 %1 ").arg(value);
    return QStringLiteral("段落间") + middle + QStringLiteral("行");
}

RvFormEntities BookReformatDialog::buildForm(const AppSettings& settings)
{
    const int lines = int(settings.formatLines());
    // The count is kept twice: as a sentence for display and as a plain number in text form, which
    // readOptions() parses back.
    auto blankLines = std::make_shared<RvFormEntity>(RvFormEntity{
        .title = QStringLiteral("段落间空行"),
        .itemType = ItemType::select,
        .itemId = book_reformat_dialog::kBlankLines,
        .valueForShow = blankLinesRowText(lines),
        .valueForSubmit = QString::number(lines),
    });
    // The list dialog answers after this row may have gone with its dialog.
    blankLines->onTap = [row = std::weak_ptr<RvFormEntity>(blankLines)](RvFormEntity&) {
        // A shared pointer in this handler would also make the row own itself through its own
        // onTap, and it would never be freed.
        QVariantList items;
        for (const auto& choice : blankLineChoices())
            items << choice.second;
        // The items were added in the order of blankLineChoices(), so the answered index can be
        // used on that list unchanged.
        RvDialog::showListDialog(items, [row](int index, const QVariant&) {
            if (auto held = row.lock())
                pickBlankLines(*held, index);
        });
    };
    auto switchRow = [](const QString& title, const QString& itemId, bool checked) {
        return std::make_shared<RvFormEntity>(
            RvFormEntity{.title = title, .itemType = ItemType::switcher, .itemId = itemId, .checked = checked});
    };
    return {
        blankLines,
        switchRow(QStringLiteral("段首缩进 2 格"), book_reformat_dialog::kIndent, WriteSpUtil::isFormatIndent()),
        switchRow(QStringLiteral("删除所有空格"), book_reformat_dialog::kRemoveSpace, WriteSpUtil::isAutoRemoveSpace()),
        switchRow(QStringLiteral("中英文之间插入空格"), book_reformat_dialog::kChEnSpace, WriteSpUtil::isAutoChEnSpace()),
    };
}

WriteFormatUtil::Options BookReformatDialog::readOptions(const RvFormEntities& form, int heldLines)
{
    WriteFormatUtil::Options options;
    const auto blankLines = RvFormUtil::findEntityByItemId(form, book_reformat_dialog::kBlankLines);
    // A missing row or a null value counts as "0", meaning no blank lines, and does not fall back
    // to heldLines. That fallback is for text that is present but is not a number: "2" gives 2,
    // "-1" gives -1, and "x" gives heldLines.
    const QString submitted = blankLines && !blankLines->valueForSubmit.isNull()
                                  ? blankLines->valueForSubmit.toString()
                                  : QStringLiteral("0");
    bool ok = false;
    const int parsed = submitted.toInt(&ok);
    options.emptyLines = ok ? parsed : heldLines;
    // The fallbacks passed here differ by option: indenting and Chinese-English spacing use true,
    // while removing spaces, which takes characters out of the text, uses false.
    options.indent = RvFormUtil::isCheckedOr(form, book_reformat_dialog::kIndent, true);
    options.removeSpace = RvFormUtil::isCheckedOr(form, book_reformat_dialog::kRemoveSpace, false);
    options.chEnSpace = RvFormUtil::isCheckedOr(form, book_reformat_dialog::kChEnSpace, true);
    return options;
}

void BookReformatDialog::pickBlankLines(RvFormEntity& row, int index)
{
    const auto& choices = blankLineChoices();
    // An index outside the list changes nothing, so the row keeps its earlier text and value
    // together.
    if (index < 0 || index >= choices.size())
        return;
    // Both values are set before updateWidget(), so the redraw shows the new pick. Index 3, for
    // instance, gives "段落间空 2 行" to show and "2" to submit.
    row.valueForShow = QStringLiteral("段落间") + choices[index].second;
    row.valueForSubmit = QString::number(choices[index].first);
    row.updateWidget();
}

BookReformatDialog::BookReformatDialog(RvFormEntities form, QWidget* parent) : QWidget(parent), _form(std::move(form))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The parameter has been moved from by now, so the rows must be taken from _form.
    layout->addWidget(RvFormUtil::renderFormColumn(_form));
}

void BookReformatDialog::show(qint64 bookId, const AppSettings& settings)
{
    // The rows outlive the dialog's widgets: "确认" reads them after the dialog has closed.
    const RvFormEntities form = buildForm(settings);
    // The dialog is modal, so the held count cannot change while it is open.
    const int heldLines = int(settings.formatLines());
    RvCustomDialogOptions options;
    options.title = QStringLiteral("全书排版");
    options.width = 500;
    options.expandContent = true;
    // The options are read at the confirm click, not when the dialog opens. The captured list
    // shares its rows with the one the dialog renders, so the user's changes are visible here.
    options.onRightTap = [form, bookId, heldLines] { run(bookId, readOptions(form, heldLines)); };
    RvDialog::showCustomDialog([form] { return new BookReformatDialog(form); }, options);
}

void BookReformatDialog::run(qint64 bookId, const WriteFormatUtil::Options& options)
{
    // The result holds either a value, which is not used beyond the success test, or an error text
    // that is appended to the failure message.
    const auto changed = BookReformatUtil::reformatBook(bookId, options);
    if (!changed) {
        RvToast::showError(QStringLiteral("全书排版失败：") + changed.error());
        return;
    }
    RvToast::showNormal(QStringLiteral("全书排版完成"));
}
