// The editor controller's marks and caret placement: the mark bubble at a caret resting in a mark,
// adding, editing and deleting marks and editing cards through the story-planning dialogs, jumping
// to a mark's text, selecting a range and scrolling it into the middle of the view, and measuring
// the laid-out text for the attention lines and the boxes under search matches. Measuring asks the
// content field for the few caret boxes it needs (the caret's paragraph and the matches), so a long
// chapter is never laid out as a whole for it.
#include "app/database/db_manager/fu_bi_dao.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/utils/rich_editor.h"
#include "lumenkit/utils/str_util.h"

#include <QTimer>
#include <algorithm>

namespace edit_chapter_controller_marks {

constexpr double kDefaultFontSize = 18;
constexpr double kDefaultPadding = 20;
constexpr double kWordRectRadius = 4;
// A match whose last line holds no more than this much of it gets no box there.
constexpr double kSecondRectMinX = 2;
// How far above the caret's top the mark bubble's arrow points.
constexpr double kBubbleAboveCaret = 10;
// Match boxes are measured at least this far above and below the view.
constexpr double kMinBoxMargin = 1000;
// After a key, this far: the caret line moving with the typing stays inside it.
constexpr double kKeyBoxMargin = 200;

} // namespace edit_chapter_controller_marks

using namespace edit_chapter_controller_marks;

void EditChapterController::onRegionTap(int middle, std::optional<qint64> fuBiId)
{
    Q_UNUSED(middle);
    if (!fuBiId || *fuBiId == 0 || !_field)
        return;
    // The bubble points at the caret from just above it; a field not on screen shows none.
    const std::optional<QRectF> caret = _field->caretRectOnScreen(_field->selectionBase());
    if (!caret)
        return;
    const QPoint anchor = QPointF(caret->center().x(), caret->top() - kBubbleAboveCaret).toPoint();
    auto read = FuBiDao::getFuBiById(*fuBiId);
    if (!read.ok()) {
        toast(read.error());
        return;
    }
    if (!read.value()) {
        toast(kMarkGone);
        return;
    }
    const FuBiBox& mark = *read.value();
    QString text = StrUtil::concatString(mark.title, mark.content, QStringLiteral("\n"));
    if (text.isEmpty())
        text = kEditMark;
    Q_EMIT markBubbleRequested(anchor, text, mark);
}

void EditChapterController::addBiaoJi(const QString& text)
{
    if (!_field)
        return;
    setCursorSelection(_field->selectionStart());
    if (!storyPlanning.addBiaoJiDialog)
        return;
    const qint64 bookId = state.chapter ? state.chapter->bookId : 0;
    const qint64 chapterId = state.chapter ? state.chapter->id : 0;
    QPointer<EditChapterController> self(this);
    storyPlanning.addBiaoJiDialog(text, bookId, chapterId, [self] {
        if (!self)
            return;
        if (self->storyPlanning.refreshMarks)
            self->storyPlanning.refreshMarks();
        self->updateBiaoJi(true);
    });
}

void EditChapterController::editBiaoJi(const FuBiBox& mark)
{
    if (!storyPlanning.editBiaoJiDialog)
        return;
    QPointer<EditChapterController> self(this);
    storyPlanning.editBiaoJiDialog(
        mark,
        [self] {
            if (!self)
                return;
            if (self->storyPlanning.refreshMarks)
                self->storyPlanning.refreshMarks();
            self->updateBiaoJi(true);
        },
        [self, mark] {
            if (self)
                self->deleteBiaoJi(mark);
        });
}

void EditChapterController::deleteBiaoJi(const FuBiBox& mark)
{
    if (const auto deleted = FuBiDao::deleteFuBi(mark.id); !deleted.ok()) {
        toast(deleted.error());
        return;
    }
    if (storyPlanning.refreshMarks)
        storyPlanning.refreshMarks();
    updateBiaoJi(true);
}

void EditChapterController::editCard(const CardBox& card)
{
    if (!storyPlanning.editCardDialog)
        return;
    // The stored card reaches the card tab and the highlights through CardSavedNotice.
    storyPlanning.editCardDialog(card);
}

void EditChapterController::locationFuBi(const FuBiBox& mark)
{
    if (!state.chapter || state.chapter->id != mark.chapterId)
        changeChapter(mark.chapterId);
    updateBiaoJi();
    const int offset = _patterns->getFuBiSelection(mark.relativeRegular);
    if (offset < 0) {
        toast(kMarkTextGone);
        return;
    }
    setCursorSelection(offset);
}

void EditChapterController::setCursorSelection(int start, std::optional<int> end)
{
    if (!_field)
        return;
    const int size = _field->textLength();
    const int base = std::clamp(start, 0, size);
    const int extent = std::clamp(end.value_or(start), 0, size);
    _field->setSelection(base, extent);
    _field->focus();
    // After the caret moved and the view followed it, as the next task.
    QPointer<EditChapterController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->scrollToSelection();
    });
}

void EditChapterController::scrollToSelection()
{
    if (!_field || !state.viewportHeight)
        return;
    const int middle = (_field->selectionStart() + _field->selectionEnd()) / 2;
    const std::optional<QRectF> caret = _field->caretRect(middle);
    if (!caret)
        return;
    const double top = caret->top() + (state.hideTitle ? 0 : state.titleHeight);
    const double bars = (state.toolsEnable ? state.toolbarHeight : 0)
        + (state.chapterTags.isEmpty() ? 0 : state.tagBarHeight) + (state.isSearching ? state.searchBarHeight : 0);
    const double target = top - *state.viewportHeight * 0.5 + bars + caret->height() / 2;
    _field->setScrollY(int(std::max(0.0, target)));
}

void EditChapterController::calculateData(bool scroll, bool rebuild)
{
    state.attentionStartLine = 1;
    state.attentionEndLine = 1;
    const double fontSize = state.fontSize.value_or(kDefaultFontSize);
    state.measureFontSize = fontSize;
    const double lineHeight = _field ? _field->lineHeight() : 0;
    if (lineHeight > 0)
        state.lineHeight = lineHeight;
    QList<WordRect> rects;
    state.wordRectsFrom = 0;
    _boxedText.reset();
    if (_field && lineHeight > 0 && (state.attentionMode || !state.searchMatches.isEmpty())) {
        const int caret = std::max(0, _field->selectionBase());
        const auto lineOf = [&](int offset) -> std::optional<int> {
            const auto box = _field->caretRect(offset);
            if (!box)
                return std::nullopt;
            return int(box->top() / lineHeight) + 1;
        };
        if (state.attentionLine) {
            if (const auto line = lineOf(caret)) {
                state.attentionStartLine = *line;
                state.attentionEndLine = *line;
            }
        } else if (state.attentionMode) {
            const QString& text = _field->text();
            const int paragraphStart = caret == 0 ? 0 : int(text.lastIndexOf(u'\n', caret - 1)) + 1;
            const qsizetype next = text.indexOf(u'\n', caret);
            const int paragraphEnd = next < 0 ? int(text.size()) : int(next);
            const auto first = lineOf(paragraphStart);
            const auto last = lineOf(paragraphEnd);
            if (first && last) {
                state.attentionStartLine = *first;
                state.attentionEndLine = *last;
            }
        }
        const double spacing = state.lineSpacing.value_or(0);
        const double padLeft = state.paddingLeft.value_or(kDefaultPadding);
        const double width = state.editorWidth.value_or(state.windowWidth);
        const double right = width - state.paddingRight.value_or(kDefaultPadding);
        const double boxHeight = lineHeight - spacing;
        const auto boxOf = [&](int s, int e) -> std::optional<WordRect> {
            const auto a = _field->caretRect(s);
            const auto b = _field->caretRect(e);
            if (!a || !b)
                return std::nullopt;
            WordRect box;
            if (int(a->top() / lineHeight) != int(b->top() / lineHeight)) {
                box.first = {QRectF(QPointF(a->left() + padLeft, a->top()), QPointF(right, a->top() + boxHeight)),
                             kWordRectRadius};
                if (b->left() > kSecondRectMinX)
                    box.second = RoundedRect{
                        QRectF(QPointF(padLeft, b->top()), QPointF(b->left() + padLeft, b->top() + boxHeight)),
                        kWordRectRadius};
            } else {
                box.first = {QRectF(QPointF(a->left() + padLeft, a->top()),
                                    QPointF(std::min(b->left() + padLeft, right), b->top() + boxHeight)),
                             kWordRectRadius};
            }
            return box;
        };
        const QList<std::pair<int, int>>& matches = state.searchMatches;
        if (scroll && !matches.isEmpty()) {
            // The view jumps to the current match first, so that the boxes measured are those
            // around it.
            const int index = state.matchIndex >= 0 && state.matchIndex < matches.size() ? state.matchIndex : 0;
            if (const auto current = _field->caretRect(matches[index].first)) {
                _measuringBoxes = true;
                _field->setScrollY(int(current->top()));
                _measuringBoxes = false;
            }
        }
        // Only the matches in and near the view get boxes: a key costs what the view shows, not
        // what the chapter holds. Moving the view further measures again (followViewForMatchBoxes).
        _boxedText = matches.isEmpty() ? std::nullopt : _field->textAroundView(boxMargin());
        auto from = matches.cbegin();
        auto to = matches.cend();
        if (_boxedText) {
            // The matches are in order and do not overlap, so their ends are in order too.
            from = std::lower_bound(matches.cbegin(), matches.cend(), _boxedText->first,
                                    [](const std::pair<int, int>& m, int at) { return m.second < at; });
            to = std::upper_bound(from, matches.cend(), _boxedText->second,
                                  [](int at, const std::pair<int, int>& m) { return at < m.first; });
        }
        state.wordRectsFrom = int(from - matches.cbegin());
        for (auto m = from; m != to; ++m) {
            // A field not laid out has no boxes from here on.
            const std::optional<WordRect> box = boxOf(m->first, m->second);
            if (!box)
                break;
            rects.append(*box);
        }
    }
    state.wordRects = rects;
    if (rebuild)
        update();
    else
        Q_EMIT matchBoxesMeasured();
}

double EditChapterController::boxMargin() const
{
    // After a key, a few lines: each key measures what the author sees, and the view moving
    // further measures the wider stretch once (followViewForMatchBoxes).
    if (_measuringAfterKey)
        return kKeyBoxMargin;
    // A view's height above and below: scrolling by a page or two measures nothing again.
    return std::max(kMinBoxMargin, state.viewportHeight.value_or(0));
}

void EditChapterController::followViewForMatchBoxes()
{
    // Told while the field is still taking a key or a scroll: looked at on the next turn, once.
    if (!_field || !_boxedText || _measuringBoxes || _viewCheckQueued)
        return;
    _viewCheckQueued = true;
    QTimer::singleShot(0, this, [this] {
        _viewCheckQueued = false;
        if (!_field || !_boxedText || state.searchMatches.isEmpty())
            return;
        const auto shown = _field->textAroundView(0);
        if (!shown || (shown->first >= _boxedText->first && shown->second <= _boxedText->second))
            return;
        calculateData(false, false);
    });
}
