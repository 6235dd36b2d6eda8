/*
 * Builds a search row and a replace row that search nothing themselves: typing and button clicks
 * become signals, and the match position comes back through setCounter. Typing restarts a
 * single-shot timer, and its timeout asks for a search with the text the field then holds. A
 * replace button first sends a search that is still waiting, while closing the bar or setting its
 * text from code drops it. The square buttons and field boxes share one template that paints
 * border and glyph, and setColors passes one set of colours to them, the fields, the counter and
 * the replace buttons.
 */
#include "app/pages/my_book/edit_chapter/edit_chapter_search_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace edit_chapter_search_bar {

constexpr int kGlyphSize = 20;
constexpr int kButtonGap = 6;
constexpr int kFieldPadding = 10;
constexpr QRgb kDefaultHint = 0xFFEDEDED;
constexpr QRgb kDefaultCounter = 0xFF999999;

enum class SearchGlyph { search, replace, up, down, close };

// Every offset is a fraction of the box's width, also the vertical ones, so the box should be
// square. The painter is saved and restored, so the caller's pen and brush survive.
void drawGlyph(QPainter& p, SearchGlyph glyph, const QRectF& box, const QColor& color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const double s = box.width();
    const QPointF c = box.center();
    switch (glyph) {
    case SearchGlyph::search:
        // In a 20-pixel box the lens has a radius of 5.6 and sits 1.6 up and left of the centre.
        // The handle starts 2.6 down and right of the centre, just past the lens's edge, and ends
        // at 7.2.
        p.drawEllipse(QPointF(c.x() - s * 0.08, c.y() - s * 0.08), s * 0.28, s * 0.28);
        p.drawLine(QPointF(c.x() + s * 0.13, c.y() + s * 0.13), QPointF(c.x() + s * 0.36, c.y() + s * 0.36));
        break;
    case SearchGlyph::replace: {
        // Two arrows turning into each other.
        p.drawLine(QPointF(c.x() - s * 0.3, c.y() - s * 0.12), QPointF(c.x() + s * 0.3, c.y() - s * 0.12));
        p.drawLine(QPointF(c.x() + s * 0.3, c.y() - s * 0.12), QPointF(c.x() + s * 0.15, c.y() - s * 0.27));
        p.drawLine(QPointF(c.x() + s * 0.3, c.y() + s * 0.12), QPointF(c.x() - s * 0.3, c.y() + s * 0.12));
        p.drawLine(QPointF(c.x() - s * 0.3, c.y() + s * 0.12), QPointF(c.x() - s * 0.15, c.y() + s * 0.27));
        break;
    }
    case SearchGlyph::up:
    case SearchGlyph::down: {
        // One drawing serves both arrows, since the sign flips it vertically. For up in a 20-pixel
        // box the tip lies 6 above the centre, and the two barbs end 2 above it and 4 to either
        // side.
        const double dir = glyph == SearchGlyph::up ? -1 : 1;
        p.drawLine(QPointF(c.x(), c.y() - dir * s * 0.3), QPointF(c.x(), c.y() + dir * s * 0.3));
        p.drawLine(QPointF(c.x(), c.y() + dir * s * 0.3), QPointF(c.x() - s * 0.2, c.y() + dir * s * 0.1));
        p.drawLine(QPointF(c.x(), c.y() + dir * s * 0.3), QPointF(c.x() + s * 0.2, c.y() + dir * s * 0.1));
        break;
    }
    case SearchGlyph::close:
        p.drawLine(QPointF(c.x() - s * 0.25, c.y() - s * 0.25), QPointF(c.x() + s * 0.25, c.y() + s * 0.25));
        p.drawLine(QPointF(c.x() + s * 0.25, c.y() - s * 0.25), QPointF(c.x() - s * 0.25, c.y() + s * 0.25));
        break;
    }
    p.restore();
}

void drawBorder(QPainter& p, const QRectF& box, const QColor& border)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(border, 1));
    p.setBrush(Qt::NoBrush);
    // The half pixel puts the 1-pixel line on whole pixels and inside the widget, where it is not
    // clipped. With no brush the bar's background shows through.
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.restore();
}

// A control drawn as a glyph inside a 1-pixel rounded border: the bar's square buttons and its
// two fields share the look.
template <class Base>
class GlyphFramed : public Base {
public:
    explicit GlyphFramed(SearchGlyph glyph) : _glyph(glyph) {}
    void setColors(const QColor& icon, const QColor& border)
    {
        _icon = icon;
        _border = border;
        // Base is a template parameter, so its members are found only through this->.
        this->update();
    }

protected:
    // Where the glyph goes is all that a subclass has to supply; the box must be square, as
    // drawGlyph scales by its width.
    virtual QRectF glyphBox() const = 0;
    // Replaces the base's painting altogether. QAbstractButton leaves paintEvent pure virtual, so
    // this is also what lets GlyphButton be created. In a FieldBox the line edit and counter are
    // child widgets and paint themselves on top.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        drawBorder(p, this->rect(), _border);
        drawGlyph(p, _glyph, glyphBox(), _icon);
    }

private:
    SearchGlyph _glyph;
    QColor _icon = Qt::black;
    QColor _border = QColor::fromRgba(kDefaultHint);
};

// One of the bar's square buttons, the glyph in its middle.
class GlyphButton : public GlyphFramed<QAbstractButton> {
public:
    GlyphButton(SearchGlyph glyph, const QString& name) : GlyphFramed(glyph)
    {
        setAccessibleName(name);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(EditChapterSearchBar::kFieldHeight, EditChapterSearchBar::kFieldHeight);
    }

protected:
    QRectF glyphBox() const override
    {
        return {(width() - kGlyphSize) / 2.0, (height() - kGlyphSize) / 2.0, double(kGlyphSize), double(kGlyphSize)};
    }
};

// A search or replace field: the glyph in front, the field, and an optional counter at its end.
class FieldBox : public GlyphFramed<QWidget> {
public:
    FieldBox(SearchGlyph glyph, QLineEdit* field, QLabel* counter) : GlyphFramed(glyph)
    {
        setFixedHeight(EditChapterSearchBar::kFieldHeight);
        auto* row = new QHBoxLayout(this);
        // The left margin keeps the field clear of the painted glyph, which is no widget and takes
        // no room in the layout: the glyph covers 10 to 30 and the field starts at 36.
        row->setContentsMargins(kFieldPadding + kGlyphSize + 6, 0, kFieldPadding, 0);
        row->setSpacing(6);
        // Adding the field and the counter to this layout makes the box their parent, and so their
        // owner.
        row->addWidget(field, 1);
        if (counter)
            row->addWidget(counter);
    }

protected:
    QRectF glyphBox() const override
    {
        return {double(kFieldPadding), (height() - kGlyphSize) / 2.0, double(kGlyphSize), double(kGlyphSize)};
    }
};

QLineEdit* makeSearchField(const QString& hint)
{
    auto* field = new QLineEdit;
    // The surrounding FieldBox draws the border, so the field's own frame would double it.
    field->setFrame(false);
    field->setPlaceholderText(hint);
    field->setAttribute(Qt::WA_TranslucentBackground);
    QFont f = field->font();
    f.setPixelSize(13);
    field->setFont(f);
    return field;
}

} // namespace edit_chapter_search_bar

using namespace edit_chapter_search_bar;

// The two line edits are made without a parent and get one when their FieldBox lays them out
// further down.
EditChapterSearchBar::EditChapterSearchBar(QWidget* parent)
    : QWidget(parent), _search(makeSearchField(QStringLiteral("查找"))), _replace(makeSearchField(QStringLiteral("替换")))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Shows "0/0" until the first setCounter.
    _counter = new QLabel(counterText(-1, 0));
    _counter->setTextFormat(Qt::PlainText);
    QFont cf = _counter->font();
    cf.setPixelSize(14);
    _counter->setFont(cf);

    _delay = new QTimer(this);
    _delay->setSingleShot(true);
    _delay->setInterval(kSearchDelayMs);
    // Starting a running timer restarts it, so a burst of typing leads to one search,
    // kSearchDelayMs after the last change. textChanged also fires when code sets the text, which
    // is why clearFields and showSearchText stop the timer. The overload without arguments is
    // chosen because the signal's string is of no use to the timer.
    connect(_search, &QLineEdit::textChanged, _delay, qOverload<>(&QTimer::start));
    connect(_delay, &QTimer::timeout, this, [this] { Q_EMIT searchRequested(_search->text()); });

    _toggle = new GlyphButton(SearchGlyph::replace, QStringLiteral("替换"));
    _previous = new GlyphButton(SearchGlyph::up, QStringLiteral("上一个"));
    _next = new GlyphButton(SearchGlyph::down, QStringLiteral("下一个"));
    _close = new GlyphButton(SearchGlyph::close, QStringLiteral("关闭"));
    connect(_toggle, &QAbstractButton::clicked, this, &EditChapterSearchBar::replaceToggled);
    connect(_previous, &QAbstractButton::clicked, this, &EditChapterSearchBar::previousRequested);
    connect(_next, &QAbstractButton::clicked, this, &EditChapterSearchBar::nextRequested);
    connect(_close, &QAbstractButton::clicked, this, [this] {
        // No field keeps the keyboard focus once the bar is gone.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        // Stopped before the signal, so that no search is requested after the bar has been closed.
        _delay->stop();
        Q_EMIT closeRequested();
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);
    auto* first = new QHBoxLayout;
    first->setSpacing(kButtonGap);
    _searchBox = new FieldBox(SearchGlyph::search, _search, _counter);
    first->addWidget(_searchBox, 1);
    for (QAbstractButton* button : {_toggle, _previous, _next, _close})
        first->addWidget(button);
    column->addLayout(first);

    // The second row is a widget of its own, not just a layout, so that setReplaceShown can show
    // or hide it as a whole.
    _replaceRow = new QWidget;
    auto* second = new QHBoxLayout(_replaceRow);
    second->setContentsMargins(0, 0, 0, 0);
    second->setSpacing(kButtonGap);
    _replaceBox = new FieldBox(SearchGlyph::replace, _replace, nullptr);
    second->addWidget(_replaceBox, 1);
    _replaceCurrent = new QPushButton(QStringLiteral("替换当前"));
    _replaceAll = new QPushButton(QStringLiteral("替换全部"));
    for (QPushButton* button : {_replaceCurrent, _replaceAll}) {
        button->setFixedHeight(kFieldHeight);
        button->setCursor(Qt::PointingHandCursor);
        second->addWidget(button);
    }
    // A replace acts on the text the search field shows, also within its delay.
    const auto searchIfPending = [this] {
        // No running timer means the latest typing has already been sent, so there is nothing to
        // repeat.
        if (!_delay->isActive())
            return;
        // Without the stop the same text would be requested a second time when the delay ran out.
        _delay->stop();
        Q_EMIT searchRequested(_search->text());
    };
    connect(_replaceCurrent, &QPushButton::clicked, this, [this, searchIfPending] {
        // The order matters: with "ab" typed and the button clicked within the delay,
        // searchRequested("ab") goes out before the replace request, so directly connected
        // receivers have handled the new search first.
        searchIfPending();
        Q_EMIT replaceCurrentRequested(_replace->text());
    });
    connect(_replaceAll, &QPushButton::clicked, this, [this, searchIfPending] {
        searchIfPending();
        Q_EMIT replaceAllRequested(_replace->text());
    });
    column->addWidget(_replaceRow);
    _replaceRow->hide();
    // Comes last because setColors reaches into the boxes, buttons and counter made above.
    setColors(std::nullopt, std::nullopt, std::nullopt);
}

QString EditChapterSearchBar::counterText(int matchIndex, int matchCount)
{
    // matchIndex counts from 0 and is negative when no match is current: (2, 5) gives "3/5", (-1,
    // 5) gives "0/5", and a count of 0 gives "0/0" whatever the index.
    const int current = matchCount == 0 || matchIndex < 0 ? 0 : matchIndex + 1;
    return QString::number(current) + QStringLiteral("/") + QString::number(matchCount);
}

void EditChapterSearchBar::setCounter(int matchIndex, int matchCount)
{
    _counter->setText(counterText(matchIndex, matchCount));
}

void EditChapterSearchBar::clearFields()
{
    _search->clear();
    _replace->clear();
    // Has to follow the clearing, because emptying a search field that held text starts the timer.
    // No search is requested, and the counter keeps its figures until setCounter is called.
    _delay->stop();
}

void EditChapterSearchBar::showSearchText(const QString& text)
{
    _search->setText(text);
    // Setting a different text starts the timer, so the stop comes after it. It also drops a
    // search still waiting from earlier typing; a caller that wants a search for this text has to
    // run it itself.
    _delay->stop();
}

void EditChapterSearchBar::setReplaceShown(bool shown) { _replaceRow->setVisible(shown); }

// Asks whether the row would show with the bar, so the answer also holds while the bar itself is
// hidden; isVisible() would then be false.
bool EditChapterSearchBar::isReplaceShown() const { return _replaceRow->isVisibleTo(this); }

void EditChapterSearchBar::setColors(std::optional<QColor> text, std::optional<QColor> hint,
                                     std::optional<QColor> background)
{
    // Repeated calls with the same three values end here, which spares setting the palettes and
    // style sheets again.
    if (_colors == std::tuple(text, hint, background))
        return;
    _colors = std::tuple(text, hint, background);
    const QColor icon = text.value_or(Qt::black);
    // The hint colour serves twice, for the borders and for the placeholder text.
    const QColor border = hint.value_or(QColor::fromRgba(kDefaultHint));
    _background = background;
    // The members are plain widget pointers; the casts rely on the constructor having made these
    // as FieldBox and the four buttons below as GlyphButton.
    for (QWidget* box : {_searchBox, _replaceBox})
        static_cast<FieldBox*>(box)->setColors(icon, border);
    for (QAbstractButton* button : {_toggle, _previous, _next, _close})
        static_cast<GlyphButton*>(button)->setColors(icon, border);
    for (QLineEdit* field : {_search, _replace}) {
        QPalette p = field->palette();
        p.setColor(QPalette::Text, icon);
        p.setColor(QPalette::PlaceholderText, border);
        // Lets the bar's background show behind the text in place of the palette's usual field
        // colour.
        p.setColor(QPalette::Base, Qt::transparent);
        field->setPalette(p);
    }
    QPalette cp = _counter->palette();
    // Without a text colour the counter falls back to its own grey, not to the black used for the
    // icons.
    cp.setColor(QPalette::WindowText, text.value_or(QColor::fromRgba(kDefaultCounter)));
    _counter->setPalette(cp);
    // HexArgb writes the alpha first and so keeps see-through colours: the defaults come out as
    // #ff000000 for the text and #ffededed for the border.
    const QString css = QStringLiteral("QPushButton { color: %1; font-size: 14px; background: transparent;"
                                       " border: 1px solid %2; border-radius: 4px; padding: 0 10px; }")
                            .arg(icon.name(QColor::HexArgb), border.name(QColor::HexArgb));
    _replaceCurrent->setStyleSheet(css);
    _replaceAll->setStyleSheet(css);
    update();
}

void EditChapterSearchBar::paintEvent(QPaintEvent*)
{
    // With no background colour nothing is filled, and whatever lies behind the bar stays visible.
    if (_background)
        QPainter(this).fillRect(rect(), *_background);
}
