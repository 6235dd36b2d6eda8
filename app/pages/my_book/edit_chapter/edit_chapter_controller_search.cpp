// The in-chapter search and replace of the editor controller: the matches of the search text (or,
// while the search field is empty, of the standing sensitive-word check) in the open chapter, the
// current one, stepping through them, replacing the current one or all of them, and closing. The
// matches follow every edit of the content by searching again only the stretch it changed;
// replacements go to the field as one edit, one undo step, not counted as typing.
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"

#include <QTimer>

const TextMatcher* EditChapterController::activeMatcher()
{
    if (!state.isSearching || state.searchText.isEmpty())
        return nullptr;
    if (_finder.typed() != state.searchText)
        _finder = LiteralFinder(state.searchText);
    return &_finder;
}

void EditChapterController::searchFor(const QString& text)
{
    // Another text starts at its first match.
    if (text != state.searchText)
        state.matchIndex = 0;
    state.searchText = text;
    onSearchText(true);
}

void EditChapterController::keepMatchIndexInRange()
{
    // Fewer matches than before (an edit, a replacement): past the last one is the first one, as
    // stepping forward goes.
    if (!state.searchMatches.isEmpty() && state.matchIndex >= state.searchMatches.size())
        state.matchIndex = 0;
}

void EditChapterController::onSearchText(bool scroll)
{
    const TextMatcher* matcher = activeMatcher();
    if (!matcher) {
        // Without a search text the sensitive-word check's pattern, while one stands, marks the
        // chapter (its boxes are measured on the next turn).
        if (followMinGanText() || !scroll)
            return;
        state.searchMatches.clear();
    } else {
        state.searchMatches = _field ? matcher->findAll(_field->text()) : TextMatches{};
        keepMatchIndexInRange();
    }
    calculateData(scroll);
}

void EditChapterController::followSearchEdit(int pos, int removed, int added)
{
    const TextMatcher* matcher = _field ? activeMatcher() : nullptr;
    if (!matcher)
        return;
    state.searchMatches = followEdit(*matcher, std::move(state.searchMatches), pos, removed, added,
                                     [this](int at, int length) { return _field->textMid(at, length); });
    keepMatchIndexInRange();
    // The boxes move with the text; the view stays where the author is typing.
    measureMatchBoxesSoon();
}

void EditChapterController::measureMatchBoxesSoon()
{
    if (_matchBoxesMeasureQueued)
        return;
    _matchBoxesMeasureQueued = true;
    QTimer::singleShot(0, this, [this] {
        _matchBoxesMeasureQueued = false;
        // A key rebuilds nothing else of the page.
        _measuringAfterKey = true;
        calculateData(false, false);
        _measuringAfterKey = false;
    });
}

void EditChapterController::nextSearchWord()
{
    const int next = state.matchIndex + 1;
    state.matchIndex = next >= state.searchMatches.size() ? 0 : next;
    calculateData(true);
}

void EditChapterController::lastSearchWord()
{
    const int previous = state.matchIndex - 1;
    state.matchIndex = previous < 0 ? int(state.searchMatches.size()) - 1 : previous;
    calculateData(true);
}

void EditChapterController::replaceCurrent(const QString& replacement)
{
    if (state.searchText.isEmpty()) {
        toast(kNothingToFind);
        return;
    }
    if (!_field || state.matchIndex < 0 || state.matchIndex >= state.searchMatches.size())
        return;
    if (!_field->hasFocus())
        _field->focus();
    const auto [start, end] = state.searchMatches[state.matchIndex];
    // The index stays: the next occurrence becomes the current one.
    replaceInField({{start, end, replacement}});
}

void EditChapterController::replaceAll(const QString& replacement)
{
    if (state.searchText.isEmpty()) {
        toast(kNothingToFind);
        return;
    }
    if (!_field || state.searchMatches.isEmpty())
        return;
    TextReplacements replacements;
    replacements.reserve(state.searchMatches.size());
    for (const auto& [start, end] : state.searchMatches)
        replacements.append({start, end, replacement});
    replaceInField(replacements);
}

void EditChapterController::replaceInField(const TextReplacements& replacements)
{
    // The field reports the change like any edit (dirty, counts, matches, save after the delay);
    // it is the author's change of the chapter, not typing.
    _replacing = true;
    _field->replaceRanges(replacements, _field->selectionStart());
    _replacing = false;
}

void EditChapterController::cancelSearch()
{
    state.searchText.clear();
    state.isSearching = false;
    state.searchMatches.clear();
    state.matchIndex = -1;
    calculateData(false);
}
