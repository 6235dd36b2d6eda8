/*
 * Builds the title bar's buttons from the controller's state. actions() fills one options object,
 * has buildView() turn each action in use into a button around a face(), and puts the unused
 * actions into the menu of a final more button. Clicks travel back by action id through a guarded
 * controller pointer. stateKey() condenses inputs of that build into a string, so that two states
 * can be compared without building widgets.
 */
#include "app/pages/my_book/edit_chapter/edit_chapter_toolbar.h"

#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/widgets/common_actions.h"
#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_svg_image.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace edit_chapter_toolbar {

// Font pixel sizes are whole numbers, so lround turns 13.5 into 14.
constexpr double kLabelPixels = 13.5;
constexpr int kLabelGap = 2;
constexpr QRgb kNightMenuIcon = 0xFFCCCCCC;
constexpr QRgb kDayMenuIcon = 0xFF262626;

} // namespace edit_chapter_toolbar

using namespace edit_chapter_toolbar;

QWidget* EditChapterToolbar::face(const QString& iconPath, const QString& label, const QColor& color, double iconSize,
                                  bool showText)
{
    auto* box = new QWidget;
    // Mouse events pass through the box and its children to the widget beneath, so the button
    // holding the face gets the clicks.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kLabelGap);
    column->addWidget(new VnSvgImage(iconPath, color, iconSize), 0, Qt::AlignHCenter);
    if (showText) {
        auto* text = new QLabel(label);
        // Keeps QLabel from guessing the format and reading a label as rich text.
        text->setTextFormat(Qt::PlainText);
        QFont font = text->font();
        // Not scaled by the text-scale setting: a fixed pixel size.
        font.setPixelSize(int(std::lround(kLabelPixels)));
        text->setFont(font);
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText, color);
        text->setPalette(palette);
        column->addWidget(text, 0, Qt::AlignHCenter);
    }
    return box;
}

VnHeadButton* EditChapterToolbar::buildView(const EditActionMenuData& data, const EditActionViewOptions& options)
{
    if (!options.hasChapter && data.id != edit_action_menus::kFullScreen)
        return nullptr;
    const bool isUndo = data.id == edit_action_menus::kUndo;
    const bool isRedo = data.id == edit_action_menus::kRedo;
    // Only live undo and redo buttons follow a flag; in the passive form they are drawn like the
    // other actions.
    const bool follows = options.canOpt && (isUndo || isRedo);
    // Without labels a live undo or redo icon is 24 and the rest are 22; with labels all are 18,
    // as the second step overrides the first.
    double side = follows ? kUndoIconSize : kIconSize;
    if (options.showText)
        side = kLabelledIconSize;
    // The qualified name is needed because the local variable hides the function of the same name.
    QWidget* face = EditChapterToolbar::face(data.iconPath(), data.shortLabel, options.color, side, options.showText);

    if (follows) {
        const platform::state::Rx<bool>* flag = isUndo ? options.canUndo : options.canRedo;
        auto* opacity = new QGraphicsOpacityEffect(face);
        face->setGraphicsEffect(opacity);
        // A null flag counts as available and gives full opacity. The lambda runs once right away
        // for the starting look, then again through the watch; it holds a bare pointer to the
        // effect, so it must not run after the face is deleted.
        auto show = [opacity, flag] { opacity->setOpacity(!flag || (*flag)() ? 1.0 : 0.5); };
        show();
        if (flag)
            flag->watch(opacity, show);
    }

    VnHeadButtonOptions button;
    if (options.canOpt)
        button.tooltip = data.id == edit_action_menus::kBlackHouse ? options.blackHouseTooltip : data.tooltip;
    else
        button.tooltip = data.longLabel;
    if (!options.showText)
        button.size = QSize(32, 32);
    // customOnTap wins even when canOpt is true. With neither set, the button gets no click
    // action.
    if (options.customOnTap)
        button.onTap = [tap = options.customOnTap, id = data.id] { tap(id); };
    else if (options.canOpt)
        button.onTap = options.onTap;
    if (options.canOpt && data.hasSecondaryTap)
        button.onSecondaryTap = options.onSecondaryTap;
    auto* view = new VnHeadButton(face, button);
    view->setObjectName(QStringLiteral("action_") + data.id);
    return view;
}

QString EditChapterToolbar::blackHouseTooltip(const EditChapterController& controller)
{
    const EditChapterState& s = controller.state;
    return edit_action_menus::blackHouseTooltip(controller.isBlackHouse(), s.blackHouseMode, s.blackHouseTarget,
                                                s.blackHouseUnit.value_or(QString()), controller.blackHouseProgress());
}

QString EditChapterToolbar::stateKey(const EditChapterController& controller)
{
    const EditChapterState& s = controller.state;
    // The undo and redo flags are left out on purpose, since the faces follow them without a
    // rebuild. isNightMode is a callable that may be unset, so it is tested before the call, and
    // unset counts as day.
    return QStringList{s.actionMenus.join(QLatin1Char(',')), QString::number(s.isMenuReverse),
                       QString::number(s.isMenuShowText), QString::number(s.chapter.has_value()),
                       QString::number(controller.isNightMode && controller.isNightMode()),
                       blackHouseTooltip(controller)}
        .join(QLatin1Char('|'));
}

QList<QWidget*> EditChapterToolbar::actions(EditChapterController& controller)
{
    const EditChapterState& s = controller.state;
    const QColor color = s.textColor.value_or(QColor::fromRgba(kDefaultColor));
    QPointer<EditChapterController> target(&controller);
    // Binds an id and a click kind into a handler. The id is copied because the handler outlives
    // the loop that made it, and the controller is checked at click time, so a late click on a
    // deleted or closed one does nothing.
    auto runner = [target](const QString& id, bool secondary) {
        return [target, id, secondary] {
            if (!target || target->isClosed())
                return;
            secondary ? target->runToolbarSecondaryAction(id) : target->runToolbarAction(id);
        };
    };

    QList<QWidget*> widgets;
    EditActionViewOptions options;
    options.color = color;
    options.blackHouseTooltip = blackHouseTooltip(controller);
    // Addresses are passed rather than current values, so the faces can keep watching the flags.
    options.canRedo = &s.canRedo;
    options.canUndo = &s.canUndo;
    options.hasChapter = s.chapter.has_value();
    options.showText = s.isMenuShowText;
    for (const EditActionMenuData& data : edit_action_menus::inUseActions(s.actionMenus, options.hasChapter,
                                                                          controller.isBlackHouse())) {
        // The options object is reused for all buttons; just these two handlers change per action
        // and must be set before buildView copies them.
        options.onTap = runner(data.id, false);
        options.onSecondaryTap = runner(data.id, true);
        if (VnHeadButton* button = buildView(data, options))
            widgets.append(button);
    }

    const bool night = controller.isNightMode && controller.isNightMode();
    const QColor menuIcon = QColor::fromRgba(night ? kNightMenuIcon : kDayMenuIcon);
    QList<RightPopMenuData> items;
    for (const EditActionMenuData& data : edit_action_menus::unUseActions(s.actionMenus)) {
        RightPopMenuData item;
        item.title = data.longLabel;
        // A factory that makes a new image on each call, with the path held by value.
        item.icon = [path = data.iconPath(), menuIcon] { return new VnSvgImage(path, menuIcon, 22); };
        item.action = runner(data.id, false);
        items.append(item);
    }
    MoreButtonOptions more;
    more.tooltip = QStringLiteral("更多菜单");
    more.useFixedSize = !s.isMenuShowText;
    more.moreWidget = face(QStringLiteral("assets/images/svg/ic_svg_more_point.svg"), QStringLiteral("更多"), color,
                           s.isMenuShowText ? kLabelledIconSize : kIconSize, s.isMenuShowText);
    VnHeadButton* moreButton = createMoreButton(items, more);
    moreButton->setObjectName(QStringLiteral("action_more"));
    widgets.append(moreButton);
    return widgets;
}
