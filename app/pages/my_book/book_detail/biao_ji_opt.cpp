/*
 * Builds the dialogs that create and edit a mark, and the colour view placed under their fields.
 * The view holds the chosen colour and the done state; SwatchGrid keeps neither, but asks for the
 * choice through chosen and reports clicks through onChoose. On confirm, the callback reads the
 * view, closes the dialog, writes through FuBiDao and calls the caller back only when the write
 * succeeded. Callbacks reach the dialog and the view through QPointer, because either may be gone
 * by then.
 */
#include "app/pages/my_book/book_detail/biao_ji_opt.h"

#include "app/database/db_manager/fu_bi_dao.h"
#include "app/utils/theme_utils.h"
#include "app/utils/tools_util.h"
#include "app/widgets/vn_svg_image.h"
#include "app/widgets/vn_two_edit_dialog.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/button/rv_checked_button.h"
#include "lumenkit/widgets/button/rv_icon_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>

using namespace Qt::StringLiterals;

namespace biao_ji_opt_detail {

constexpr double kDialogWidth = 450;
constexpr int kSideMargin = 16;
constexpr int kPreviewPixels = 14;
const QColor kDoneGreen = QColor::fromRgba(0xFF73D13D);

// The swatches in rows as wide as the dialog's content allows.
class SwatchGrid : public QWidget {
public:
    std::function<void(int)> onChoose;
    std::function<int()> chosen;

    explicit SwatchGrid(QWidget* parent = nullptr) : QWidget(parent)
    {
        setCursor(Qt::PointingHandCursor);
        // The height is fixed for the dialog's content width, 450 - 2 * 16 = 418, so a change of
        // the dialog's width or margin has to go through these constants.
        setFixedHeight(heightFor(int(kDialogWidth) - 2 * kSideMargin));
    }
    static int perRow(int width)
    {
        // The last swatch of a row needs no gap after it, so one spacing is added to the width
        // first: (418 + 12) / (24 + 12) gives 11. The lower bound of 1 keeps the divisions by this
        // result from dividing by zero.
        return std::max(1, (width + BiaoJiColorView::kSpacing) / (BiaoJiColorView::kSwatch + BiaoJiColorView::kSpacing));
    }
    static int heightFor(int width)
    {
        // Rounds up to whole rows: 20 swatches at 11 per row give (20 + 10) / 11 = 2 rows, which
        // take 2 * 24 + 12 = 60 pixels.
        const int rows = int((BiaoJiOpt::palette().size() + perRow(width) - 1) / perRow(width));
        return rows * BiaoJiColorView::kSwatch + (rows - 1) * BiaoJiColorView::kSpacing;
    }
    // Painting and hit-testing both use this rectangle, so they cannot drift apart. At 11 per row,
    // index 13 is column 2 of row 1 and starts at (72, 36).
    QRect rectOf(int index) const
    {
        const int n = perRow(width() > 0 ? width() : int(kDialogWidth) - 2 * kSideMargin);
        const int step = BiaoJiColorView::kSwatch + BiaoJiColorView::kSpacing;
        return QRect((index % n) * step, (index / n) * step, BiaoJiColorView::kSwatch, BiaoJiColorView::kSwatch);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // -1 matches no index, so no tick is drawn when there is no colour or when the mark's
        // colour is not in the palette.
        const int current = chosen ? chosen() : -1;
        for (int i = 0; i < BiaoJiOpt::palette().size(); ++i) {
            const QRectF box = rectOf(i);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(BiaoJiOpt::palette()[i]));
            p.drawRoundedRect(box, 4, 4);
            if (i == current) {
                p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                QPainterPath tick;
                tick.moveTo(box.left() + 6, box.center().y());
                tick.lineTo(box.left() + 10.5, box.bottom() - 7);
                tick.lineTo(box.right() - 5.5, box.top() + 7);
                p.setBrush(Qt::NoBrush);
                p.drawPath(tick);
            }
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // The rectangles do not overlap, so a click chooses one swatch at most, and a click in a
        // gap chooses nothing.
        for (int i = 0; i < BiaoJiOpt::palette().size(); ++i)
            if (rectOf(i).contains(event->position().toPoint()) && onChoose)
                onChoose(i);
    }
};

// Opens the two-field dialog with the view below and hands the dialog to the confirm callback.
VnTwoEditDialog* openDialog(const QString& title, const QString& def1, const QString& def2, BiaoJiColorView* view,
                            std::function<void(VnTwoEditDialog*, const QString&, const QString&)> onConfirm)
{
    VnTwoEditOptions options;
    options.def1 = def1;
    options.def2 = def2;
    options.multiline2 = true;
    options.customWidth = kDialogWidth;
    options.customBottomView = view;
    // The confirm callback has to exist before show() returns the dialog it needs. Both share this
    // holder, which is filled by the assignment; its QPointer turns null once the dialog is
    // destroyed.
    auto holder = std::make_shared<QPointer<VnTwoEditDialog>>();
    *holder = VnTwoEditDialog::show(
        u"标题（非必填）"_s, u"备注（非必填）"_s, false,
        [holder, onConfirm = std::move(onConfirm)](const QString& title, const QString& note, int, int) {
            if (*holder)
                onConfirm(holder->data(), title, note);
        },
        title, options);
    // Without a dialog nothing has taken the view over, so it is deleted here. Callers must
    // therefore finish their work on the view before calling openDialog() and afterwards reach it
    // only through a QPointer.
    if (!*holder)
        delete view;
    return holder->data();
}

} // namespace biao_ji_opt_detail

using namespace biao_ji_opt_detail;

const QStringList& BiaoJiOpt::palette()
{
    // Colours are stored with marks as these texts and looked up by exact match, so rewriting an
    // entry, even only in lower case, leaves marks saved with the old text without a tick.
    static const QStringList colors{u"#E60026"_s, u"#F56400"_s, u"#FFD700"_s, u"#C71585"_s, u"#6C3483"_s,
                                    u"#2E8B57"_s, u"#20B2AA"_s, u"#4682B4"_s, u"#5F9EA0"_s, u"#CD5C5C"_s,
                                    u"#FF7F50"_s, u"#DAA520"_s, u"#8B4513"_s, u"#B22222"_s, u"#FF69B4"_s,
                                    u"#7B68EE"_s, u"#00CED1"_s, u"#F0E68C"_s, u"#9932CC"_s, u"#FF6347"_s};
    return colors;
}

BiaoJiColorView::BiaoJiColorView(const QString& passage, const std::optional<QString>& color, QWidget* parent)
    : QWidget(parent), _color(color)
{
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(kSideMargin, 16, kSideMargin, 0);
    _column->setSpacing(12);
    // Created without a parent; adding it to the column's layout makes this view its owner.
    auto* grid = new SwatchGrid;
    grid->chosen = [this] { return _color ? int(BiaoJiOpt::palette().indexOf(*_color)) : -1; };
    grid->onChoose = [this](int index) { choose(index); };
    _swatches = grid;
    _column->addWidget(_swatches);
    _preview = new QLabel;
    _preview->setTextFormat(Qt::PlainText);
    _preview->setWordWrap(true);
    QFont font;
    font.setPixelSize(kPreviewPixels);
    _preview->setFont(font);
    // At most three lines of the passage.
    _preview->setMaximumHeight(QFontMetrics(font).lineSpacing() * 3 + 2);
    _preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    _preview->setText(passage);
    _column->addWidget(_preview);
    // Has to come last, as it uses both _preview and _swatches.
    showColor();
}

void BiaoJiColorView::choose(int index)
{
    // An index outside the palette keeps the present colour. A choice can be replaced but not
    // cleared, since no index stands for "no colour".
    if (index < 0 || index >= BiaoJiOpt::palette().size())
        return;
    _color = BiaoJiOpt::palette()[index];
    showColor();
}

QRect BiaoJiColorView::swatchRect(int index) const { return static_cast<SwatchGrid*>(_swatches)->rectOf(index); }

QColor BiaoJiColorView::previewColor() const
{
    // The grey follows the theme and is used as it is for a mark without a colour.
    const QColor grey = ThemeUtils::isDarkMode() ? QColor::fromRgba(0xFFCCCCCC) : QColor::fromRgba(0xFF595959);
    return _color ? Tools::hexToColor(*_color, grey) : grey;
}

void BiaoJiColorView::showColor()
{
    QPalette palette = _preview->palette();
    palette.setColor(QPalette::WindowText, previewColor());
    _preview->setPalette(palette);
    // The palette change covers only the preview; the swatches need their own repaint to move the
    // tick.
    _swatches->update();
}

void BiaoJiColorView::addDoneRow(bool done, std::function<void()> onDelete)
{
    _done = done;
    auto* row = new QHBoxLayout;
    RvCheckedButtonStyle style;
    style.textColor = QColor::fromRgba(ThemeUtils::getLightColor());
    style.checkColor = kDoneGreen;
    _doneButton = new RvCheckedButton(done, u"已完成"_s, u"未完成"_s, [this](bool value) {
        // _done is what done() reports on confirm, so it is updated together with the button's
        // look.
        _done = value;
        _doneButton->setChecked(value);
    }, style);
    row->addWidget(_doneButton);
    row->addStretch(1);
    const QColor icon = ThemeUtils::isDarkMode() ? QColor(Qt::white) : QColor::fromRgba(0xFF595959);
    _delete = new RvIconButton(new VnSvgImage(u"assets/images/svg/ic_svg_delete.svg"_s, icon, 20), 32,
                               std::move(onDelete), false, u"删除"_s);
    row->addWidget(_delete);
    _column->addLayout(row);
}

VnTwoEditDialog* BiaoJiOpt::addBiaoJiDialog(const QString& text, qint64 bookId, qint64 chapterId,
                                           std::function<void()> onAdded)
{
    const QString last = RvSpUtil::getString(kLastColorKey);
    // A null string means no colour is remembered, and the dialog then opens with no swatch
    // ticked.
    auto* view = new BiaoJiColorView(text, last.isNull() ? std::nullopt : std::optional<QString>(last));
    QPointer<BiaoJiColorView> colors(view);
    return openDialog(u"新建标记"_s, QString(), QString(), view,
                      [colors, text, bookId, chapterId, onAdded](VnTwoEditDialog* dialog, const QString& title,
                                                                  const QString& note) {
                          // Read before the dialog closes, since closing may destroy the view
                          // along with it.
                          const std::optional<QString> color = colors ? colors->color() : std::nullopt;
                          dialog->close();
                          const platform::Status stored = FuBiDao::addBiaoJi(text, note, bookId, chapterId, color, title);
                          if (!stored.ok()) {
                              RvToast::showNormal(stored.error());
                              return;
                          }
                          if (onAdded)
                              onAdded();
                      });
}

VnTwoEditDialog* BiaoJiOpt::editBiaoJiDialog(const FuBiBox& mark, std::function<void(const FuBiBox&)> onDelete,
                                            std::function<void()> onSaved)
{
    auto* view = new BiaoJiColorView(mark.relativeContent, mark.textColor);
    QPointer<BiaoJiColorView> colors(view);
    // The delete callback is built before the dialog exists, so it gets the same kind of shared
    // holder, filled further down.
    auto dialog = std::make_shared<QPointer<VnTwoEditDialog>>();
    view->addDoneRow(mark.isDone == 1, [dialog, mark, onDelete] {
        if (*dialog)
            (*dialog)->close();
        // Hands over the mark as it was when the dialog opened, without edits typed since. The
        // deletion itself is left to the callback.
        if (onDelete)
            onDelete(mark);
    });
    *dialog = openDialog(u"修改标记"_s, mark.title, mark.content, view,
                         [colors, mark, onSaved](VnTwoEditDialog* shown, const QString& title, const QString& note) {
                             // Starting from a copy keeps the values of the fields that the dialog
                             // does not offer.
                             FuBiBox changed = mark;
                             changed.title = title;
                             changed.content = note;
                             changed.textColor = colors ? colors->color() : mark.textColor;
                             changed.isDone = colors && colors->done() ? 1 : 0;
                             changed.updateTime = Tools::currentTimeMillis();
                             shown->close();
                             // The dialog is already closed here, so a failed write is told by a
                             // toast and onSaved is not called.
                             const platform::Status stored = FuBiDao::update(changed);
                             if (!stored.ok()) {
                                 RvToast::showNormal(stored.error());
                                 return;
                             }
                             if (onSaved)
                                 onSaved();
                         });
    return dialog->data();
}
