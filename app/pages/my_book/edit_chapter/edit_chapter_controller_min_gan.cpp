// The editor's sensitive-word check: the toolbar entry offers the author's own list or the
// server's, the words are found in the open chapter and marked as search results are, and the
// count is told. The check leaves its pattern standing: while no search text is typed, the marks
// follow every later change of the content, a key scanning only the stretch around it.
#include "app/database/db_manager/write_min_gan_word_dao.h"
#include "app/database/tables/record_helpers.h"
#include "app/network/api/common_api.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/router/route_map.h"
#include "app/utils/account_util.h"
#include "app/utils/sensitive_word_matcher.h"
#include "app/utils/tools_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/bottomSheet/rv_bottom_sheet_manager.h"

#include <QPointer>
#include <QTimer>

namespace edit_chapter_min_gan {

void toastTop(const QString& text) { RvToast::showNormal(text, RvToastGravity::top); }

} // namespace edit_chapter_min_gan

using namespace edit_chapter_min_gan;

void EditChapterController::checkMinGanWord()
{
    if (!needChapter())
        return;
    QPointer<EditChapterController> self(this);
    RvBottomSheetManager::showActionList({{kMinGanLocal, QStringLiteral("0"), std::nullopt, {}},
                                          {kMinGanCloud, QStringLiteral("1"), std::nullopt, {}}},
                                         [self](int index, const RvActionListData&) {
                                             if (!self || self->isClosed())
                                                 return;
                                             if (index == 0)
                                                 self->checkMinGanCiFromLocal();
                                             else
                                                 self->checkMinGanCiFromCloud();
                                         });
}

void EditChapterController::checkMinGanCiFromLocal()
{
    auto words = WriteMinGanWordDao::getAllEnabled();
    if (!words.ok()) {
        toast(words.error());
        return;
    }
    if (words.value().isEmpty()) {
        toastTop(kNoLocalMinGan);
        RouteMap::goMinGanWordManagePage();
        return;
    }
    checkMinGanCi(words.value());
}

void EditChapterController::checkMinGanCiFromCloud()
{
    QPointer<EditChapterController> self(this);
    // The request's own overlay and error toast tell the wait and a failure; any answer but
    // success ends the check with the marks as they were.
    CommonApi::getAllMinGanWordWriter(AccountUtils::getUserId(), AccountUtils::getDeviceId(), Tools::versionCode(),
                                      this, [self](const ApiResponse<QList<MinGanWordWriterEntity>>& answer) {
                                          if (!self || self->isClosed() || !answer.isSuccess())
                                              return;
                                          self->checkMinGanCi(answer.data.value_or(QList<MinGanWordWriterEntity>{}));
                                      });
}

void EditChapterController::checkMinGanCi(const QList<WriteMinGanWordBox>& words)
{
    QList<std::optional<QString>> plain;
    plain.reserve(words.size());
    for (const WriteMinGanWordBox& word : words)
        plain.append(RecordHelpers::getMindGanWord(word));
    checkMinGanWords(plain);
}

void EditChapterController::checkMinGanCi(const QList<MinGanWordWriterEntity>& words)
{
    QList<std::optional<QString>> plain;
    plain.reserve(words.size());
    for (const MinGanWordWriterEntity& word : words)
        plain.append(word.getMindGanWord());
    checkMinGanWords(plain);
}

void EditChapterController::checkMinGanWords(const QList<std::optional<QString>>& words)
{
    // Words are data, never pattern: each is matched as the literal text it is.
    QStringList list;
    int unreadable = 0;
    for (const std::optional<QString>& word : words) {
        if (!word)
            ++unreadable;
        else if (!word->isEmpty())
            list.append(*word);
    }
    if (unreadable > 0)
        qWarning("sensitive-word check: %d words that are not Base64 of UTF-8 skipped", unreadable);
    if (list.isEmpty()) {
        state.minGanPattern.clear();
        _minGan.reset();
        _minGanSpans.clear();
        toastTop(kNoMinGanWord);
        return;
    }
    auto built = SensitiveWordMatcher::build(list);
    if (!built.ok()) {
        // The marks and the pattern of an earlier check stay as they were.
        toastTop(built.error());
        return;
    }
    _minGan = std::make_shared<const SensitiveWordMatcher>(std::move(built.value()));
    state.minGanPattern = SensitiveWordMatcher::alternation(list);
    _minGanSpans = _minGan->findAll(_field ? _field->text() : QString());
    state.searchMatches = _minGanSpans;
    calculateData();
    const qsizetype found = state.searchMatches.size();
    toastTop(found > 0 ? QStringLiteral("发现 %1 个敏感词，已帮您标记～").arg(found) : kNoMinGanFound);
}

bool EditChapterController::minGanStands() const
{
    return _minGan && !state.minGanPattern.isEmpty();
}

bool EditChapterController::showMinGanSpans()
{
    // A search text typed in the search bar has the matches for itself.
    if (state.isSearching && !state.searchText.isEmpty())
        return false;
    // Also after the search was closed and its matches emptied: the marks come back at the next
    // change.
    state.searchMatches = _minGanSpans;
    measureMatchBoxesSoon();
    return true;
}

bool EditChapterController::followMinGanEdit(int pos, int removed, int added)
{
    if (!minGanStands() || !_field)
        return false;
    // The pattern's own matches follow every edit, also while a search text has the marks.
    const EditChapterField* field = _field;
    _minGan->update(_minGanSpans, field->textLength(),
                    [field](int from, int length) { return field->textMid(from, length); }, pos, removed, added);
    return showMinGanSpans();
}

bool EditChapterController::followMinGanText()
{
    if (!minGanStands())
        return false;
    _minGanSpans = _minGan->findAll(_field ? _field->text() : QString());
    return showMinGanSpans();
}
