/*
 * Stacks a picture and a wrapping text in a column, held near the middle by equal stretches above
 * and below.
 */
#include "lumenkit/widgets/view/rv_empty_view.h"

#include "lumenkit/utils/rv_library_assets.h"
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"
#include "lumenkit/resources/l10n/rv_intl.h"

#include <QLabel>
#include <QVBoxLayout>

RvEmptyView::RvEmptyView(const QString& text, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->addStretch(1);
    auto* picture = new QLabel;
    picture->setFixedSize(130, 130);
    picture->setPixmap(RvLibraryAssets::pixmap(QStringLiteral("assets/images/common/ic_zhanwushuju.png"),
                                               QSize(130, 130), devicePixelRatioF()));
    column->addWidget(picture, 0, Qt::AlignHCenter);
    // Only a null text picks the default; an empty but non-null one is kept and leaves the label
    // blank.
    _text = RvDialogParts::label(text.isNull() ? RvIntl::currentResource().noData() : text, 14, QColor(0xFF8C8C8C));
    _text->setWordWrap(true);
    column->addWidget(_text);
    // Sits between the content and the lower stretch, so the content moves up by half of it.
    column->addSpacing(80);
    column->addStretch(1);
}
