/*
 * Stacks a fixed header, a divider and a box that limits the height of the caller's view. The
 * close button only calls the given closure; the sheet does not close itself. The box follows the
 * view's size hint and reports a capped one to the column, so the sheet grows with its content up
 * to the cap.
 */
#include "lumenkit/widgets/bottomSheet/sheets/rv_bottom_sheet_view.h"

#include "lumenkit/utils/rv_library_assets.h"
#include "lumenkit/widgets/button/rv_icon_button.h"
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"
#include "lumenkit/widgets/view/rv_divider.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace rv_bottom_sheet_view {

// Holds the content at most maxHeight high, whatever the content asks for; what does not fit is cut.
class CappedBox : public QWidget {
public:
    CappedBox(QWidget* content, int maxHeight) : _content(content), _max(maxHeight)
    {
        // The box becomes the content's parent, so the content is destroyed with it.
        content->setParent(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        content->installEventFilter(this);
    }
    QSize sizeHint() const override
    {
        // The minimum size counts too, so a view with a fixed size but no hint of its own still
        // gets its room. A hint of 320 by 700 under a cap of 500 gives 320 by 500.
        const QSize hint = _content->sizeHint().expandedTo(_content->minimumSize());
        return QSize(hint.width(), std::min(hint.height(), _max));
    }
    // The zero width lets the sheet become narrower than its content.
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QSize hint = _content->sizeHint().expandedTo(_content->minimumSize());
        // The content gets its hinted width but no more than the box has: a hint of 320 stays 320
        // in a box of 800 and becomes 300 in one of 300.
        _content->setGeometry(0, 0, std::min(width(), std::max(hint.width(), 0)), std::min(height(), _max));
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The box has no layout of its own, so it must itself tell the column that the content's
        // needs changed.
        if (watched == _content && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QWidget::eventFilter(watched, event);
    }

private:
    QWidget* _content;
    int _max;
};

} // namespace rv_bottom_sheet_view

RvBottomSheetView::RvBottomSheetView(const QString& title, QWidget* content, std::function<void()> onClose,
                                     QWidget* parent)
    : QWidget(parent), _content(content)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget;
    header->setFixedHeight(48);
    _title = RvDialogParts::label(title, 16, QColor(0xFF262626));
    _title->setParent(header);
    auto* icon = new QLabel;
    icon->setPixmap(RvLibraryAssets::pixmap(QStringLiteral("assets/images/common/ic_guanbi.png"), QSize(44, 44),
                                            devicePixelRatioF()));
    icon->setFixedSize(44, 44);
    _close = new RvIconButton(icon, 48, std::move(onClose), true, QString(), header);
    auto* headerLayout = new QGridLayout(header);
    headerLayout->setContentsMargins(0, 0, 8, 0);
    // Title and button share one grid cell, so the button's width does not push the title off
    // centre.
    headerLayout->addWidget(_title, 0, 0, Qt::AlignCenter);
    headerLayout->addWidget(_close, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(header);
    column->addWidget(new RvDivider(1.0));
    // The content stands at the start edge, at most 500 high.
    column->addWidget(new rv_bottom_sheet_view::CappedBox(content, 500));
}

void RvBottomSheetView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Qt::white);
}
