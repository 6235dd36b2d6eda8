/*
 * Lays out title, content and watermark in one widget that serves both as the preview and as the
 * source of the exported picture. The constructor builds a fixed tree, and showState() restyles
 * those same widgets on each change. textLines() tells the writer where text sits so that it can
 * cut between lines; it reads the current geometry, so the layout has to be settled before it is
 * called.
 */
#include "app/pages/my_book/edit_chapter/long_pic/long_pic_column.h"

#include "app/pages/my_book/edit_chapter/editor_look_text.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/share_border_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

LongPicColumn::LongPicColumn(QWidget* parent) : QWidget(parent)
{
    _title = new QLabel;
    // Plain text keeps a title that contains markup characters from being read as rich text.
    _title->setTextFormat(Qt::PlainText);
    _title->setWordWrap(true);
    _titleRow = new QWidget;
    auto* titleLayout = new QVBoxLayout(_titleRow);
    titleLayout->setContentsMargins(30, 15, 30, 15);
    titleLayout->addWidget(_title);
    _content = new EditorLookText;

    auto* framed = new QWidget;
    auto* framedLayout = new QVBoxLayout(framed);
    framedLayout->setContentsMargins(0, 0, 0, 0);
    framedLayout->setSpacing(0);
    framedLayout->addWidget(_titleRow);
    framedLayout->addWidget(_content);
    _border = new ShareBorderBox(framed, ShareBorderBox::kDefaultColor, true);

    _water = new QLabel;
    _water->setTextFormat(Qt::PlainText);
    _water->setWordWrap(true);
    _waterRow = new QWidget;
    auto* waterLayout = new QVBoxLayout(_waterRow);
    waterLayout->addWidget(_water);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kOuter, kOuter, kOuter, kOuter);
    layout->setSpacing(0);
    layout->addWidget(_border);
    layout->addWidget(_waterRow);
    // Surplus height goes into this stretch, so the frame and the watermark row are not pulled
    // apart.
    layout->addStretch(1);
}

void LongPicColumn::showState(const ExportLongPicState& state, const QString& waterText)
{
    const editor_text_look::PageLook& look = state.look;
    // An invalid colour in the look falls back to white paper and black text, so the picture stays
    // legible without stored colours.
    _background = look.background.isValid() ? look.background : QColor(Qt::white);
    const QColor text = look.text.isValid() ? look.text : QColor(Qt::black);

    _title->setFont(look.titleFont(_title->font()));
    // HexArgb writes #AARRGGBB, which carries the alpha into the style sheet; the default name()
    // would drop it.
    _title->setStyleSheet(QStringLiteral("color:%1").arg(text.name(QColor::HexArgb)));
    _title->setAlignment(look.titleCenter ? Qt::AlignHCenter : Qt::AlignLeft);
    _title->setText(state.title);

    // Justification is switched off on a copy, so the state's own look stays untouched. The ruled
    // lines follow the page's switch, passed separately.
    editor_text_look::PageLook contentLook = look;
    contentLook.contentJustify = false;
    _content->setLook(contentLook, state.gridVisible, false);
    _content->setText(state.content);

    // Tests the look's own colour, not the black fallback: without a valid text colour the frame
    // takes its default colour.
    const QColor frame = look.text.isValid() ? ThemeUtils::withOpacity(look.text, 0.4) : ShareBorderBox::kDefaultColor;
    _border->setColor(frame);
    _border->setFrameVisible(state.borderVisible);

    // A hidden row takes no room in the layout, so the column gets shorter when the watermark is
    // off.
    _waterRow->setVisible(state.waterVisible);
    // The look's margins may be fractional and are rounded before the 10 is added: a left margin
    // of 16.5 gives 17 + 10 = 27.
    _waterRow->layout()->setContentsMargins(int(std::lround(look.leftMargin)) + 10, 0,
                                            int(std::lround(look.rightMargin)) + 10, 20);
    QFont waterFont = _water->font();
    waterFont.setPixelSize(14);
    _water->setFont(waterFont);
    _water->setStyleSheet(QStringLiteral("color:%1").arg(ThemeUtils::withOpacity(text, 0.5).name(QColor::HexArgb)));
    _water->setText(waterText);
    update();
}

QList<std::pair<int, int>> LongPicColumn::textLines() const
{
    // The label's whole box counts as one range, so a title wrapped over several rows is kept
    // together: a top of 60 and a height of 50 give [60, 110).
    const auto of = [this](const QWidget* w) {
        const QPoint top = w->mapTo(this, QPoint(0, 0));
        return std::pair<int, int>{top.y(), top.y() + w->height()};
    };
    QList<std::pair<int, int>> lines{of(_title)};
    lines.append(_content->textLines(this));
    // isVisibleTo() asks whether the row would show along with the column, so the answer is right
    // even while the column itself is not on screen.
    if (_waterRow->isVisibleTo(this))
        lines.append(of(_water));
    return lines;
}

void LongPicColumn::paintEvent(QPaintEvent*)
{
    // The part images start out transparent, so this fill is what gives the exported picture its
    // background, outer margin included.
    QPainter painter(this);
    painter.fillRect(rect(), _background);
}
