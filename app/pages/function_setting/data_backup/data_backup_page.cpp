/*
 * Builds the backup settings page from cards of titled rows and keeps the shown values in step
 * with the controller. The constructor gives buildView to the page builder; its first run creates
 * the whole view, and a later run only calls refresh. Taps reach the controller through guarded
 * callbacks, and results come back through refresh, which reads the controller's state and the
 * stored settings. Rows and their value labels sit in two hashes under the same keys, so refresh
 * finds a label without a member for it.
 */
#include "app/pages/function_setting/data_backup/data_backup_page.h"

#include "app/config/app_context.h"
#include "app/pages/function_setting/data_backup/data_backup_controller.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/page_scroll_area.h"
#include "app/widgets/vn_card_view.h"
#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_single_toggle_buttons.h"
#include "app/widgets/vn_svg_image.h"
#include "app/widgets/vn_switch_button.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"
#include "lumenkit/widgets/expand/rv_details_item_view.h"
#include "lumenkit/widgets/view/rv_divider.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace data_backup_page_detail {

const QString kQuestionIcon = QStringLiteral("assets/images/svg/iv_svg_question.svg");

QColor mainText()
{
    return QColor::fromRgba(RvThemeManager::getCommonConfig().mainTextColor.value_or(0xFF262626));
}

QColor accent()
{
    return ThemeUtils::isDarkMode() ? QColor::fromRgba(ThemeUtils::getLightColor())
                                    : QColor::fromRgba(RvThemeManager::getCommonConfig().primaryColor.value_or(0xFF2584EC));
}

QLabel* valueLabel()
{
    auto* label = RvDialogParts::label(QString(), 14, mainText(), QFont::Normal, Qt::AlignRight | Qt::AlignVCenter);
    // The address and the account are text the user typed; left to itself, QLabel guesses the
    // format and would render text that looks like HTML as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A column of rows with nothing around it, for a group of rows shown or hidden together.
QWidget* group(const QList<QWidget*>& rows)
{
    // The layout makes the rows children of this box, so hiding the box hides them all and
    // deleting it deletes them.
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QWidget* row : rows)
        column->addWidget(row);
    return box;
}

// A controller operation run on a tap, while the controller is still there.
std::function<void()> whileAlive(QPointer<DataBackupController> c, void (DataBackupController::*op)())
{
    // The pointer is captured by value and turns null when the controller is destroyed, so a late
    // tap does nothing.
    return [c, op] {
        if (c)
            (c->*op)();
    };
}

} // namespace data_backup_page_detail

namespace dbp = data_backup_page_detail;

DataBackupPage::DataBackupPage(AppContext& context, DataBackupController* controller, QWidget* parent)
    : QWidget(parent), _context(context)
{
    setObjectName(QStringLiteral("dataBackupPage"));
    _builder = RvPageBuilder<DataBackupController>::fill(this, controller ? controller : new DataBackupController(context),
                                                         true, [this](DataBackupController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

DataBackupController* DataBackupPage::controller() const
{
    // The header holds the builder by its base type to stay free of the template; the cast is
    // valid because only the constructor sets the member, from a builder for this controller type.
    return static_cast<RvPageBuilder<DataBackupController>*>(_builder)->controller();
}

// Enters the row in the row hash and returns it boxed with a divider below: the caller lays out
// the box, while row() gives the item itself. Key and title are separate because two rows share a
// title, the WebDAV card's archive row having kRowWebdavFiles as its key. A repeated key would
// replace the earlier entry.
QWidget* DataBackupPage::addRow(const QString& key, const QString& title, bool arrow, std::function<void()> onTap,
                                QWidget* trailing, QWidget* titleSuffix)
{
    RvDetailsItemOptions options;
    options.showArrow = arrow;
    options.arrowColor = dbp::mainText();
    options.trailing = trailing;
    options.titleSuffix = titleSuffix;
    options.hideDivider = true;
    options.onTap = std::move(onTap);
    auto* item = new RvDetailsItemView(title, QString(), options);
    item->setObjectName(key);
    _rows.insert(key, item);
    auto* box = dbp::group({item, new RvDivider(std::nullopt, std::nullopt, 0)});
    return box;
}

QWidget* DataBackupPage::buildView(DataBackupController& controller)
{
    // The widgets are made once; a second set would replace the hash entries and members that
    // refresh and the accessors use.
    if (_view) {
        refresh(controller);
        return _view;
    }
    QPointer<DataBackupController> c(&controller);
    auto call = [c](void (DataBackupController::*op)()) { return dbp::whileAlive(c, op); };
    auto valueRow = [this](const QString& key, const QString& title, std::function<void()> onTap, bool arrow = true) {
        QLabel* label = dbp::valueLabel();
        _values.insert(key, label);
        return addRow(key, title, arrow, std::move(onTap), label);
    };

    // Store kind, and the drive's rows.
    VnToggleStyle style;
    style.borderColor = dbp::accent();
    style.selectedBgColor = dbp::accent();
    style.selectedTextColor = Qt::white;
    style.textColor = dbp::mainText();
    QList<QWidget*> segments;
    // The order carries meaning: a segment's index is the store kind, 0 for WebDAV and 1 for the
    // drive, and the callback passes it to updateBackupType unchanged.
    for (const QString& text : {QStringLiteral("WebDAV"), QStringLiteral("阿里云盘")})
        segments << RvDialogParts::label(text, 14, dbp::mainText(), QFont::Normal, Qt::AlignCenter);
    _kind = new VnSingleToggleButtons(int(controller.state.storeKind), style, segments, [c](int index) {
        if (c)
            c->updateBackupType(index);
    });
    QWidget* kindRow = addRow(kRowKind, kRowKind, false, {}, _kind);
    // Both drive rows sit in one box so that refresh can hide them together while the kind row in
    // the same card stays.
    _driveRows = dbp::group({valueRow(kRowDriveLogin, kRowDriveLogin, call(&DataBackupController::confirmDoAliYunLogin)),
                        addRow(kRowDriveFiles, kRowDriveFiles, true, call(&DataBackupController::goManageCloudDiskList))});

    // The WebDAV account.
    _webdavCard = new VnCardView(
        {valueRow(kRowUrl, kRowUrl, call(&DataBackupController::changeUrl)),
         valueRow(kRowAccount, kRowAccount, call(&DataBackupController::changeAccount)),
         valueRow(kRowPwd, kRowPwd, call(&DataBackupController::changePwd)),
         valueRow(kRowTest, kRowTest, [c] {
             if (c)
                 c->testConnection(true);
         }),
         addRow(kRowWebdavFiles, kRowDriveFiles, true, call(&DataBackupController::goManageCloudDiskList))});

    // Content, hand-only sync and the sync by hand.
    _handOnly = new VnSwitchButton(_context.settings.onlyHandSync());
    QWidget* contentCard = new VnCardView(
        {valueRow(kRowContent, kRowContent, call(&DataBackupController::syncContentConfig)),
         addRow(kRowHandOnly, kRowHandOnly, false, call(&DataBackupController::toggleOnlyHandSync), _handOnly),
         valueRow(kRowSync, kRowSync, call(&DataBackupController::exportBackup))});

    auto* question = new RvInkWell(new VnSvgImage(dbp::kQuestionIcon, dbp::mainText(), 16));
    question->setPadding(4, 0);
    question->setToolTip(QStringLiteral("本地删除记录说明"));
    question->setOnTap([] { DataBackupController::showDeleteRecordHelp(); });
    _clearHelp = question;
    QWidget* clearCard = new VnCardView(
        {addRow(kRowClear, kRowClear, true, call(&DataBackupController::clearDeleteRecords), nullptr, question)}, 12, 12);

    auto* header = RvDialogParts::label(QStringLiteral("同步账号设置"), 14, dbp::mainText(), QFont::Normal,
                                        Qt::AlignLeft | Qt::AlignVCenter);
    header->setContentsMargins(16, 16, 16, 0);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(new VnCardView({kindRow, _driveRows}));
    column->addWidget(_webdavCard);
    column->addWidget(new VnCardView({valueRow(kRowLesson, kRowLesson, call(&DataBackupController::getLessonUrl))}));
    column->addWidget(contentCard);
    column->addWidget(clearCard);
    column->addStretch(1);
    _values.value(kRowLesson)->setText(QStringLiteral("不会设置看这里"));

    VnHeadButtonOptions help;
    help.tooltip = QStringLiteral("备份和同步说明");
    help.onTap = call(&DataBackupController::showHelp);
    _help = new VnHeadButton(new VnSvgImage(dbp::kQuestionIcon, QColor(Qt::white), 20), help);
    RvHeadBarOptions head;
    head.titleText = DataBackupController::kTitle;
    head.actions = QList<QWidget*>{_help};
    VnScaffoldOptions options;
    options.headBar = new RvHeadBar(head);
    options.body = makePageScrollArea(body);
    _view = new VnScaffold(options);
    // Has to come after everything is made, as refresh uses the toggle, the switch, both row
    // groups and the labels without testing them for null.
    refresh(controller);
    return _view;
}

void DataBackupPage::refresh(DataBackupController& controller)
{
    const DataBackupState& state = controller.state;
    // Only 1 selects the drive; a stored kind with another value shows the WebDAV card. One of the
    // two groups is shown and the other hidden.
    const bool drive = state.storeKind == 1;
    _kind->setSelectedIndex(int(state.storeKind));
    _driveRows->setVisible(drive);
    _webdavCard->setVisible(!drive);
    // QHash gives a null pointer for an unknown key, so each key used from here on must have been
    // made through valueRow in buildView.
    _values.value(kRowDriveLogin)->setText(controller.aliYunLoginText());
    _values.value(kRowUrl)->setText(state.webdavUrl);
    // An unset value becomes an empty string, which also wipes a text shown before.
    _values.value(kRowAccount)->setText(state.webdavUsername.value_or(QString()));
    _values.value(kRowPwd)->setText(controller.webdavPwdText());
    _values.value(kRowTest)->setText(state.connectionStatus.value_or(QString()));
    _values.value(kRowContent)->setText(DataBackupController::syncContentText());
    _values.value(kRowSync)->setText(state.lastUploadText.value_or(QString()));
    // Taken from the stored setting and not from the last tap: turning hand-only sync on waits for
    // a confirmation, and until then the switch has to show what is stored.
    _handOnly->setValue(_context.settings.onlyHandSync());
}
