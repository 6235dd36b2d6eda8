/*
 * Shows the ranking as a scrolling list with the user's own place in a footer below it. The
 * constructor gives the page builder a new controller and a function that calls buildView(), which
 * makes a complete widget tree from the controller's current state and keeps no pointers into it.
 * entry() makes one row, using the page's static avatarSource() and levelText() to fill in absent
 * values. Changes to the data therefore belong in the controller, not in widgets already built.
 */
#include "app/pages/com_service/tarro/tarro_ranking_page.h"

#include "app/pages/com_service/tarro/tarro_ranking_controller.h"
#include "app/widgets/page_scroll_area.h"
#include "app/widgets/vn_scaffold.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/str_util.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"
#include "lumenkit/widgets/view/rv_elided_label.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "lumenkit/widgets/view/rv_image.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarro_ranking_page {

// Also serves as a marker: entry() compares a source with it to tell the bundled image from a web
// one.
const QString kDefaultAvatar = u"assets/images/setting/ic_avatar_default.png"_s;

QColor textColor()
{
    return RvDialogParts::colorOr(RvThemeManager::getCommonConfig().mainTextColor, QColor(0xFF262626));
}

QLabel* plainLabel(const QString& text, int pixelSize, QFont::Weight weight, Qt::Alignment alignment)
{
    auto* label = RvDialogParts::label(text, pixelSize, textColor(), weight, alignment);
    // Keeps Qt from reading markup in a text; it is shown literally.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The widget has no parent yet; the layout it is added to gives it one.
QWidget* entry(const GetTarroRankingEntity& row, int index)
{
    auto* item = new QWidget;
    item->setObjectName(u"rankingEntry"_s);
    auto* line = new QHBoxLayout(item);
    line->setContentsMargins(20, 12, 40, 12);
    line->setSpacing(0);

    // The place is the row's position in the list, counted from 1, whereas the footer shows the
    // sortIndex sent with the user's row.
    auto* place = plainLabel(QString::number(index + 1), 18, QFont::Normal, Qt::AlignCenter);
    place->setObjectName(u"rankingPlace"_s);
    // One width for "1" and "50" alike, so the avatars line up.
    place->setFixedWidth(40);
    line->addWidget(place);
    line->addSpacing(8);

    const QString source = TarroRankingPage::avatarSource(row.avatar);
    RvImageOptions avatar;
    // avatarSource() returns either the default path or a web address, so these two types cover
    // its results.
    avatar.imageType = source == kDefaultAvatar ? ImageType::assets : ImageType::http;
    avatar.width = 50;
    avatar.height = 50;
    avatar.radius = 150;
    avatar.placeholder = kDefaultAvatar;
    avatar.errorImage = kDefaultAvatar;
    auto* image = new RvImage(source, avatar);
    image->setObjectName(u"rankingAvatar"_s);
    line->addWidget(image);
    line->addSpacing(16);

    auto* name = new RvElidedLabel(row.nickname.value_or(QString()));
    name->setObjectName(u"rankingName"_s);
    QFont font = name->font();
    font.setPixelSize(16);
    font.setWeight(QFont::DemiBold);
    name->setFont(font);
    QPalette palette = name->palette();
    palette.setColor(QPalette::WindowText, textColor());
    name->setPalette(palette);
    // The name alone stretches: it takes the width left over, and the level stays at the right
    // edge.
    line->addWidget(name, 1);
    line->addSpacing(8);

    auto* level = plainLabel(TarroRankingPage::levelText(row.tarroLevel), 14, QFont::DemiBold, Qt::AlignRight | Qt::AlignVCenter);
    level->setObjectName(u"rankingLevel"_s);
    line->addWidget(level);
    return item;
}

} // namespace tarro_ranking_page

namespace trp = tarro_ranking_page;

TarroRankingPage::TarroRankingPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"tarroRankingPage"_s);
    _builder = RvPageBuilder<TarroRankingController>::fill(this, new TarroRankingController, false,
                                                           [this](TarroRankingController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

TarroRankingController* TarroRankingPage::controller() const
{
    // The cast holds because the constructor makes _builder for this same controller type; the two
    // must be changed together.
    return static_cast<RvPageBuilder<TarroRankingController>*>(_builder)->controller();
}

QString TarroRankingPage::avatarSource(const std::optional<QString>& avatar)
{
    // An absent avatar, or text that is not a web address, falls back to the bundled picture.
    return avatar && StrUtil::isWebAddress(*avatar) ? avatar->trimmed() : trp::kDefaultAvatar;
}

QString TarroRankingPage::levelText(const std::optional<qint64>& level)
{
    // Level 0 is a value and shows as "0级"; only an absent level shows "-".
    return level ? QString::number(*level) + u"级"_s : u"-"_s;
}

QWidget* TarroRankingPage::buildView(TarroRankingController& controller)
{
    QWidget* body = nullptr;
    // Rows are empty before the first answer as well as after an empty one, so both show the empty
    // view, without a footer.
    if (controller.state.rows.isEmpty()) {
        body = new RvEmptyView;
    } else {
        body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);

        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        // Builds a widget for every row at once, which stays affordable because the controller
        // keeps at most kMaxRows of them.
        for (int i = 0; i < controller.state.rows.size(); ++i)
            rows->addWidget(trp::entry(controller.state.rows[i], i));
        // Takes the spare height, so that a short list stays at the top instead of spreading out.
        rows->addStretch(1);
        // Only the list scrolls; the footer is added to the outer column and stays in view.
        column->addWidget(makePageScrollArea(list), 1);

        auto* footer = new QWidget;
        footer->setObjectName(u"rankingFooter"_s);
        auto* line = new QHBoxLayout(footer);
        line->setContentsMargins(30, 12, 30, 12);
        line->addWidget(trp::plainLabel(u"我的排行"_s, 14, QFont::Normal, Qt::AlignLeft | Qt::AlignVCenter));
        line->addStretch(1);
        auto* place = trp::plainLabel(controller.myPlaceText(), 14, QFont::Normal, Qt::AlignRight | Qt::AlignVCenter);
        place->setObjectName(u"rankingMyPlace"_s);
        line->addWidget(place);
        column->addWidget(footer);
    }
    RvHeadBarOptions head;
    head.titleText = u"Tarro等级排榜榜Top50"_s;
    VnScaffoldOptions options;
    options.headBar = new RvHeadBar(head);
    options.body = body;
    return new VnScaffold(options);
}
