/*
 * Finds the keyword in the shown text, and uses the resulting list both to colour the occurrences
 * and to scroll to the current one. Changes of keyword or content go through updateMatches(),
 * which searches anew; a change of the index only scrolls and restyles. The index lives outside in
 * the notifier, so it is checked against the list before use. Scrolling waits for the next turn of
 * the event loop, after the styling has settled the line positions.
 */
#include "app/widgets/vn_search_highlight_view.h"

#include "app/my_app.h"
#include "app/utils/theme_utils.h"

#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

HighlightContentText::HighlightContentText(const QColor& textColor, platform::state::Rx<int>* indexNotifier,
                                           const QString& keyword, const QString& content, QWidget* parent)
    : QTextEdit(parent), _textColor(textColor), _keyword(keyword)
{
    setReadOnly(true);
    // Comes after setReadOnly(), which replaces the interaction flags with its own.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    QFont f = font();
    const QString custom = MyApp::customFontFamily();
    f.setFamily(custom.isEmpty() ? MyApp::kDefaultFontFamily : custom);
    f.setPixelSize(14);
    setFont(f);
    _scroll = new QPropertyAnimation(verticalScrollBar(), "value", this);
    _scroll->setDuration(kScrollMs);
    _scroll->setEasingCurve(QEasingCurve::InOutQuad);
    setPlainText(content);
    setIndexNotifier(indexNotifier);
    // Needs both the text and the notifier in place. countChanged goes out here before a caller
    // can connect, so the first count is read through matches(); the deferred selected() can still
    // be caught.
    updateMatches();
}

QColor HighlightContentText::markingColor() const
{
    return ThemeUtils::isDarkMode() ? QColor(Qt::yellow) : QColor(Qt::red);
}

QList<MatchInfo> HighlightContentText::findMatches(const QString& content, const QString& keyword)
{
    QList<MatchInfo> out;
    // An empty pattern would match at every position.
    if (keyword.isEmpty())
        return out;
    const QRegularExpression re(QRegularExpression::escape(keyword), QRegularExpression::CaseInsensitiveOption);
    auto it = re.globalMatch(content);
    while (it.hasNext()) {
        const auto m = it.next();
        // The list's size before the append is the new entry's index. Occurrences don't overlap:
        // "ana" in "banana" gives only 1 to 4.
        out.append({int(out.size()), int(m.capturedStart()), int(m.capturedEnd())});
    }
    return out;
}

int HighlightContentText::scrollTarget(int current, int occurrenceTop, int maximum)
{
    // From 300, an occurrence 500 px down the view gives 300 + 500 − 160 = 640. One near the start
    // would give a negative target and stops at 0. The inner max keeps the clamp's bounds in
    // order.
    return std::clamp(current + occurrenceTop - kTopGap, 0, std::max(0, maximum));
}

void HighlightContentText::setKeyword(const QString& keyword)
{
    if (keyword == _keyword)
        return;
    _keyword = keyword;
    updateMatches();
}

void HighlightContentText::setContent(const QString& content)
{
    if (content == toPlainText())
        return;
    setPlainText(content);
    updateMatches();
}

void HighlightContentText::setIndexNotifier(platform::state::Rx<int>* indexNotifier)
{
    // The old notifier must stop driving this view before another one takes over.
    if (_indexWatch)
        disconnect(_indexWatch);
    _index = indexNotifier;
    if (_index)
        _indexWatch = _index->watch(this, [this] {
            notifySelectedLater();
            restyle();
        });
}

int HighlightContentText::currentIndex() const
{
    // Without a notifier the first occurrence is the current one.
    return _index ? _index->value() : 0;
}

void HighlightContentText::updateMatches()
{
    // Searches the document's own text and not the string passed in, so that offsets fit cursor
    // positions even where line breaks were converted.
    _matches = findMatches(toPlainText(), _keyword);
    Q_EMIT countChanged(int(_matches.size()));
    // After a search with fewer hits the old index may point past the end: 4 with three matches
    // goes back to 0.
    if (_index && _index->value() >= _matches.size())
        _index->set(0);
    notifySelectedLater();
    restyle();
}

void HighlightContentText::notifySelectedLater()
{
    // restyle() runs after this call and changes the line height, so a position read now would be
    // out of date. With this as context, a pending call is dropped when the view is destroyed.
    QTimer::singleShot(0, this, [this] { notifySelected(); });
}

void HighlightContentText::notifySelected()
{
    const int index = currentIndex();
    if (_matches.isEmpty() || index < 0 || index >= _matches.size())
        return;
    // A copy, so a receiver of selected() may start a new search without changing what it was
    // given.
    const MatchInfo match = _matches[index];
    QTextCursor c(document());
    c.setPosition(match.start);
    QScrollBar* bar = verticalScrollBar();
    const int target = scrollTarget(bar->value(), cursorRect(c).top(), bar->maximum());
    // A scroll still under way is stopped, and the new one starts from where the bar stands now.
    // selected() goes out as it starts, so the view may still be moving.
    _scroll->stop();
    _scroll->setStartValue(bar->value());
    _scroll->setEndValue(target);
    _scroll->start();
    Q_EMIT selected(match);
}

void HighlightContentText::restyle()
{
    QPalette p = palette();
    QColor selection = markingColor();
    selection.setAlphaF(0.3);
    // Both groups get the same colours, so a selection looks the same with and without focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Text, _textColor);
        p.setColor(group, QPalette::Highlight, selection);
        p.setColor(group, QPalette::HighlightedText, _textColor);
    }
    setPalette(p);
    // Line height 1.2 over the whole text.
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setLineHeight(120, QTextBlockFormat::ProportionalHeight);
    all.mergeBlockFormat(block);

    QList<ExtraSelection> marks;
    const int index = currentIndex();
    QColor other = markingColor();
    // 153 of 255 is 60%, which sets the other occurrences back behind the current one.
    other.setAlpha(153);
    for (const MatchInfo& m : _matches) {
        ExtraSelection mark;
        mark.cursor = QTextCursor(document());
        mark.cursor.setPosition(m.start);
        mark.cursor.setPosition(m.end, QTextCursor::KeepAnchor);
        if (m.index == index) {
            mark.format.setForeground(markingColor());
            mark.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
            mark.format.setUnderlineColor(markingColor());
        } else {
            mark.format.setForeground(other);
            mark.format.setFontWeight(QFont::Normal);
        }
        marks.append(mark);
    }
    // Replaces the previous marks as a whole, so an empty list clears them. The marks lie over the
    // document and leave its text alone, which keeps the stored offsets valid.
    setExtraSelections(marks);
}
