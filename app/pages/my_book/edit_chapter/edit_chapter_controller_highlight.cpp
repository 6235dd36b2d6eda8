// The editor controller's highlight rules: the open marks of the chapter, quoted dialogue and the
// names of the book's highlighted setting cards. They are rebuilt when marks, cards, the chapter,
// the theme or the dialogue settings change, never on typing.
#include "app/database/db_manager/card_dao.h"
#include "app/database/db_manager/fu_bi_dao.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/utils/rich_editor.h"
#include "app/utils/theme_utils.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_sp_util.h"

namespace edit_chapter_controller_highlight {

// The shortest text, line breaks included, between each pair of opening and closing marks.
const QString kDialoguePattern = QStringLiteral(
    "“[\\s\\S]*?”|\"[\\s\\S]*?\"|\\[[\\s\\S]*?\\]|\\{[\\s\\S]*?\\}|【[\\s\\S]*?】|「[\\s\\S]*?」");

constexpr auto kMultiLine = QRegularExpression::MultilineOption;

} // namespace edit_chapter_controller_highlight

using namespace edit_chapter_controller_highlight;

QList<PatternStyle> EditChapterController::buildHighlightRules() const
{
    QList<PatternStyle> rules;
    const QColor accent = QColor::fromRgba(ThemeUtils::getLightColor());
    const QColor talk = Tools::hexToColorOrNull(WriteSpUtil::getHighlightTalkColor()).value_or(accent);

    auto marks = FuBiDao::getAllFuBisByChapterIdTodo(state.chapter ? state.chapter->id : 0);
    if (marks.ok()) {
        for (const FuBiBox& mark : marks.value()) {
            const QColor color = Tools::hexToColorOrNull(mark.textColor.value_or(QString())).value_or(talk);
            QTextCharFormat style;
            style.setForeground(color);
            style.setUnderlineStyle(QTextCharFormat::WaveUnderline);
            style.setUnderlineColor(color);
            PatternStyle rule{QRegularExpression(mark.relativeRegular,
                                                 kMultiLine | QRegularExpression::DotMatchesEverythingOption),
                              style, false, mark.id, std::nullopt};
            if (rule.regExp.isValid() && !mark.relativeRegular.isEmpty())
                rules.append(std::move(rule));
        }
    }
    if (WriteSpUtil::isHighLightJuHao()) {
        QTextCharFormat style;
        style.setForeground(talk);
        rules.append({QRegularExpression(kDialoguePattern, kMultiLine), style, true, std::nullopt, std::nullopt});
    }
    auto cards = CardDao::getAllCardsByBookIdHighlight(state.currentBookId());
    if (cards.ok()) {
        for (const CardBox& card : cards.value()) {
            // Names are literal text: brackets, "+" or "?" in a name match themselves only. Empty
            // names would match everywhere and are left out.
            QStringList names;
            for (const QString& name : QStringList{card.name} + card.aliasName.value_or(QString()).split(u'|'))
                if (!name.isEmpty())
                    names.append(QRegularExpression::escape(name));
            if (names.isEmpty())
                continue;
            QTextCharFormat style;
            style.setForeground(QColor::fromRgba(QRgb(card.colorValue)));
            rules.append({QRegularExpression(names.join(u'|'), kMultiLine), style, true, std::nullopt, card.id});
        }
    }
    return rules;
}

void EditChapterController::updateBiaoJi(bool needUpdate)
{
    _patterns->setPatternStyles(buildHighlightRules());
    if (needUpdate)
        update();
}
