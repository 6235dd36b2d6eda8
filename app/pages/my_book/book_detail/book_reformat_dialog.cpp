#include "app/pages/my_book/book_detail/book_reformat_dialog.h"

#include "app/config/app_settings.h"
#include "app/utils/book_reformat_util.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>

const QList<std::pair<int, QString>>& BookReformatDialog::blankLineChoices()
{
    static const QList<std::pair<int, QString>> choices{
        {-1, QStringLiteral("不处理空行")}, {0, QStringLiteral("无空行")},    {1, QStringLiteral("空 1 行")},
        {2, QStringLiteral("空 2 行")},     {3, QStringLiteral("空 3 行")}, {4, QStringLiteral("空 4 行")},
    };
    return choices;
}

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

BookReformatDialog::BookReformatDialog(const AppSettings& settings, QWidget* parent)
    : QWidget(parent), _emptyLines(int(settings.formatLines()))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 0, 24, 0);
    layout->setSpacing(8);

    _blankLinesLabel = new QLabel(blankLinesRowText(_emptyLines));
    auto* row = new RvInkWell(_blankLinesLabel);
    row->setPadding(4, 8);
    row->setRadius(4);
    row->setOnTap([guard = QPointer<BookReformatDialog>(this)] {
        QVariantList items;
        for (const auto& choice : blankLineChoices())
            items << choice.second;
        RvDialog::showListDialog(items, [guard](int index, const QVariant&) {
            if (guard)
                guard->pickBlankLines(index);
        });
    });
    layout->addWidget(row);

    auto addSwitch = [&](const QString& title, bool checked) {
        auto* box = new QCheckBox(title);
        box->setChecked(checked);
        layout->addWidget(box);
        return box;
    };
    _indent = addSwitch(QStringLiteral("段首缩进 2 格"), WriteSpUtil::isFormatIndent());
    _removeSpace = addSwitch(QStringLiteral("删除所有空格"), WriteSpUtil::isAutoRemoveSpace());
    _chEnSpace = addSwitch(QStringLiteral("中英文之间插入空格"), WriteSpUtil::isAutoChEnSpace());
}

WriteFormatUtil::Options BookReformatDialog::options() const
{
    WriteFormatUtil::Options o;
    o.emptyLines = _emptyLines;
    o.indent = _indent->isChecked();
    o.removeSpace = _removeSpace->isChecked();
    o.chEnSpace = _chEnSpace->isChecked();
    return o;
}

void BookReformatDialog::pickBlankLines(int index)
{
    const auto& choices = blankLineChoices();
    if (index < 0 || index >= choices.size())
        return;
    _emptyLines = choices[index].first;
    _blankLinesLabel->setText(QStringLiteral("段落间") + choices[index].second);
}

void BookReformatDialog::show(qint64 bookId, const AppSettings& settings)
{
    auto form = std::make_shared<QPointer<BookReformatDialog>>();
    RvCustomDialogOptions options;
    options.title = QStringLiteral("全书排版");
    options.width = 500;
    // "确认" closes the dialog (its form is deleted later, after this call) and then runs.
    options.onRightTap = [form, bookId] {
        if (*form)
            run(bookId, (*form)->options());
    };
    // The settings are the application's and outlive every dialog.
    RvDialog::showCustomDialog([form, &settings] { return *form = new BookReformatDialog(settings); }, options);
}

void BookReformatDialog::run(qint64 bookId, const WriteFormatUtil::Options& options)
{
    const auto changed = BookReformatUtil::reformatBook(bookId, options);
    if (!changed) {
        RvToast::showError(QStringLiteral("全书排版失败：") + changed.error());
        return;
    }
    RvToast::showNormal(QStringLiteral("全书排版完成"));
}
