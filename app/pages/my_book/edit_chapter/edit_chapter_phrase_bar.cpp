/*
 * Shows a row of flat text buttons, one for each phrase title, in a sideways scroll area, with a
 * round plus button fixed after it on a rounded strip. setPhrases rebuilds the chips and binds
 * each one's index into its connections, so a click, right click or long press on a chip leaves
 * the bar as a signal carrying that index. The chip tells a click from a long press with a
 * single-shot timer and a flag, which makes the release after a long hold do nothing more.
 * setColors remembers the text colour for chips made later and works out the fill that paintEvent
 * draws.
 */
#include "app/pages/my_book/edit_chapter/edit_chapter_phrase_bar.h"

#include "app/widgets/sideways_scroll_area.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace edit_chapter_phrase_bar {

constexpr int kChipPadding = 12;
constexpr int kChipTextSize = 14;
constexpr int kAddIconSize = 19;

QFont chipFont(const QFont& base)
{
    QFont f = base;
    f.setPixelSize(kChipTextSize);
    return f;
}

// The add button: a round plus in the text colour, 12 pixels of padding on each side.
class AddButton : public QAbstractButton {
public:
    explicit AddButton(QWidget* parent = nullptr) : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }
    void setColor(const QColor& color)
    {
        _color = color;
        update();
    }
    // 19 + 2 * 12 makes the button 43 pixels wide, at the full row height of 38.
    QSize sizeHint() const override { return {kAddIconSize + 2 * kChipPadding, EditChapterPhraseBar::kRowHeight}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(kChipPadding, (height() - kAddIconSize) / 2.0, kAddIconSize, kAddIconSize);
        p.setPen(QPen(_color, 1.5));
        // Pulled in by a pixel because the 1.5-pixel pen reaches 0.75 outside the ellipse.
        p.drawEllipse(box.adjusted(1, 1, -1, -1));
        const QPointF c = box.center();
        const double arm = kAddIconSize * 0.25;
        p.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
        p.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
    }

private:
    QColor _color = Qt::black;
};

} // namespace edit_chapter_phrase_bar

using namespace edit_chapter_phrase_bar;

PhraseChip::PhraseChip(const QString& title, QWidget* parent) : QAbstractButton(parent), _hold(new QTimer(this))
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    _hold->setSingleShot(true);
    _hold->setInterval(kLongPressMs);
    connect(_hold, &QTimer::timeout, this, [this] {
        // Set before the signal, so that a release handled while a slot still runs already counts
        // as the end of a long press.
        _held = true;
        Q_EMIT longPressed();
    });
}

QSize PhraseChip::sizeHint() const
{
    // Measured in the font paintEvent draws with; the widget's own font could give a width that
    // cuts the title. A title 50 pixels wide makes a chip of 74.
    const QFontMetrics metrics(chipFont(font()));
    return {metrics.horizontalAdvance(text()) + 2 * kChipPadding, EditChapterPhraseBar::kRowHeight};
}

void PhraseChip::setTextColor(const QColor& color)
{
    _color = color;
    update();
}

void PhraseChip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // Taken here, so that the release comes back to this phrase.
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // Each left press starts afresh, even if the release of an earlier hold never arrived
        // here.
        _held = false;
        _hold->start();
    }
    QAbstractButton::mousePressEvent(event);
}

void PhraseChip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        Q_EMIT rightClicked();
        return;
    }
    // A release after 300 ms stops the timer before its 500 ms are up and goes on as a click;
    // after 700 ms the timer has already fired and _held is set.
    _hold->stop();
    if (_held) {
        // A long press is not also a click.
        _held = false;
        // The base class set the button down at the press and does not see this release, so the
        // chip has to be raised here.
        setDown(false);
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void PhraseChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(chipFont(font()));
    p.setPen(_color);
    p.drawText(rect().adjusted(kChipPadding, 0, -kChipPadding, 0), Qt::AlignCenter, text());
}

EditChapterPhraseBar::EditChapterPhraseBar(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kRowHeight);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(kInset, 0, kInset, 0);
    outer->setSpacing(0);
    _row = new QWidget;
    _rowLayout = new QHBoxLayout(_row);
    _rowLayout->setContentsMargins(0, 0, 0, 0);
    _rowLayout->setSpacing(0);
    // The stretch stays behind the chips, which are inserted in front of it, and keeps them packed
    // to the left.
    _rowLayout->addStretch(1);
    _scroll = new SidewaysScrollArea(_row);
    outer->addWidget(_scroll, 1);
    auto* add = new AddButton;
    add->setToolTip(QStringLiteral("新建短语\n快捷键：Alt+数字0"));
    connect(add, &QAbstractButton::clicked, this, &EditChapterPhraseBar::addTapped);
    _add = add;
    // Outside the scroll area, so the button stays in view however far the phrases are scrolled.
    outer->addWidget(_add);
    // Comes after _add is set, because setColors colours that button too.
    setColors(std::nullopt, std::nullopt);
}

QString EditChapterPhraseBar::tooltipFor(int index)
{
    // The index counts from 0: 0 gives "Alt + 1" and 8 gives "Alt + 9". From 9 on there is no
    // digit left, as the add button's hint names 0.
    if (index < 9)
        return QStringLiteral("快捷键输入：Alt + ") + QString::number(index + 1);
    return QStringLiteral("鼠标左键点击输入，右键点击编辑短语");
}

QColor EditChapterPhraseBar::fillFor(std::optional<QColor> background)
{
    // The comparison includes alpha, so only fully opaque white matches. The fills are
    // see-through: black at about 2% on white, black at about 15% on 0xFF222222, and white at
    // about 15% for any other colour or none.
    if (background && background->rgba() == 0xFFFFFFFF)
        return QColor::fromRgba(0x05000000);
    if (background && background->rgba() == 0xFF222222)
        return QColor::fromRgba(0x26000000);
    return QColor::fromRgba(0x26FFFFFF);
}

void EditChapterPhraseBar::setPhrases(const QStringList& titles)
{
    // An unchanged list keeps the existing chips, and with them the scroll content and a press in
    // progress.
    if (titles == _titles)
        return;
    _titles = titles;
    // The chips are deleted at once and leave the layout with that, so only the stretch remains
    // and index i is again the right place to insert. Pointers taken earlier from chips() are no
    // longer valid.
    qDeleteAll(_chips);
    _chips.clear();
    for (int i = 0; i < titles.size(); ++i) {
        auto* chip = new PhraseChip(titles.at(i));
        chip->setToolTip(tooltipFor(i));
        chip->setTextColor(_text);
        // The index can be captured by value because a changed list replaces all the chips, so no
        // chip outlives its position.
        connect(chip, &QAbstractButton::clicked, this, [this, i] { Q_EMIT phraseTapped(i); });
        connect(chip, &PhraseChip::rightClicked, this, [this, i] { Q_EMIT phraseRightClicked(i); });
        connect(chip, &PhraseChip::longPressed, this, [this, i] { Q_EMIT phraseLongPressed(i); });
        _rowLayout->insertWidget(i, chip);
        _chips.append(chip);
    }
}

void EditChapterPhraseBar::setColors(std::optional<QColor> text, std::optional<QColor> background)
{
    // Kept as well as passed on, since setPhrases gives it to the chips it makes later.
    _text = text.value_or(Qt::black);
    _fill = fillFor(background);
    for (PhraseChip* chip : _chips)
        chip->setTextColor(_text);
    static_cast<AddButton*>(_add)->setColor(_text);
    update();
}

void EditChapterPhraseBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset matches the layout's side margins, and the half pixel centres the 1-pixel pen on
    // whole pixels: a bar 400 wide gets a box from 12.5 to 387.5.
    const QRectF box = QRectF(rect()).adjusted(kInset + 0.5, 0.5, -kInset - 0.5, -0.5);
    p.setPen(QPen(QColor::fromRgba(0x0D9E9E9E), 1));
    p.setBrush(_fill);
    p.drawRoundedRect(box, 8, 8);
}
