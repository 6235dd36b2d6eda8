/*
 * Shows one trashed record read-only, drawn with the editor's own look. The constructor gives the
 * controller a way to close the page and hands the controller to the page builder, whose callback
 * is buildView. That method makes the widgets once from the controller's state, so later changes
 * of the state do not reach them. Menu picks travel back as keys through chooseMore to the
 * controller's copy, restore and delete operations.
 */
#include "app/pages/com_service/recycle_bin/trash_chapter_page.h"

#include "app/pages/com_service/recycle_bin/trash_chapter_controller.h"
#include "app/pages/my_book/edit_chapter/editor_look_text.h"
#include "app/router/route_map.h"
#include "app/widgets/head_more_menu.h"
#include "app/widgets/page_scroll_area.h"
#include "app/widgets/vn_scaffold.h"
#include "lumenkit/page/route_ex.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "platform/state/navigator.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TrashChapterPage::TrashChapterPage(TrashChapterController* controller, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"trashChapterPage"_s);
    if (!controller)
        controller = new TrashChapterController(RouteEx::getArgOrParams<qint64>(RouteMap::argChapterId).value_or(0));
    // The closure is kept by the controller and does its work from the event loop, so it holds a
    // guarded pointer that turns null if the page is destroyed first.
    QPointer<TrashChapterPage> self(this);
    controller->closePage = [self](std::function<void()> then) {
        // Later on: the page may be closed from within its own menu or dialog.
        QTimer::singleShot(0, [self, then = std::move(then)] {
            if (self)
                platform::state::Navigator::back(self);
            // The follow-up runs even when the page is already gone; otherwise it comes after the
            // way back has been asked for.
            if (then)
                then();
        });
    };
    _builder = RvPageBuilder<TrashChapterController>::fill(this, controller, false,
                                                           [this](TrashChapterController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

TrashChapterController* TrashChapterPage::controller() const
{
    // The member has the base type; the cast is valid because the constructor stores exactly this
    // builder type in it.
    return static_cast<RvPageBuilder<TrashChapterController>*>(_builder)->controller();
}

void TrashChapterPage::chooseMore(const QString& value)
{
    TrashChapterController* c = controller();
    if (!c)
        return;
    // The keys are the positions in buildView's list of texts, so both must change together. An
    // unknown key does nothing.
    if (value == u"0")
        c->oneKeyCopy();
    else if (value == u"1")
        c->restore();
    else if (value == u"2")
        c->deleteForever();
}

QWidget* TrashChapterPage::buildView(TrashChapterController& controller)
{
    // The record and the look are read once, as the view opens.
    if (_view)
        return _view;
    const TrashChapterState& s = controller.state;
    const editor_text_look::PageLook& look = s.look;
    // A look without valid colours falls back to dark grey on white.
    const QColor text = look.text.isValid() ? look.text : QColor::fromRgba(0xFF333333);
    const QColor background = look.background.isValid() ? look.background : QColor(Qt::white);
    const QString ink = u"color:%1"_s.arg(text.name(QColor::HexArgb));

    // The state's default count is a zero text; without a record the label stays empty instead.
    _count = new QLabel(s.chapter ? s.countText : QString());
    QFont countFont = _count->font();
    countFont.setPixelSize(14);
    _count->setFont(countFont);
    _count->setStyleSheet(ink);
    RvHeadBarOptions head;
    head.titleWidget = _count;
    head.backgroundColor = background;
    head.textColor = text;
    head.iconColor = text;
    // Without a record there is nothing to act on: no menu is made and _more stays null.
    if (s.chapter) {
        QList<RvPopMenuItemData> entries;
        const QStringList texts{u"复制全文"_s, chapter_trash::restoreText(s.chapter->isGang), u"永久删除"_s};
        for (int i = 0; i < texts.size(); ++i)
            head_more_menu::add(entries, texts.at(i), QString::number(i));
        _more = head_more_menu::button(this, entries, text, 22, u"更多操作"_s,
                                       [this](const QString& key) { chooseMore(key); });
        head.actions = QList<QWidget*>{_more};
    }

    const EditorLookArticle article = EditorLookArticle::make(look, text);
    _title = article.title;
    _content = article.content;
    if (s.chapter) {
        _title->setText(s.chapter->name);
        _content->setText(s.chapter->content);
    }

    VnScaffoldOptions scaffold;
    scaffold.headBar = new RvHeadBar(head);
    scaffold.body = makePageScrollArea(article.body);
    scaffold.backgroundColor = background;
    _view = new VnScaffold(scaffold);
    return _view;
}
