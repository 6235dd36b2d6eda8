/*
 * Sets up the four word list pages by giving the shared frame a title, a kind of row and a
 * function that turns the controller's records into rows. Each page's constructor calls build()
 * with a new controller, and the options function runs at the first build only. The row functions
 * run again at each refresh, so they read the controller's list as it then stands. They hold the
 * controller through a QPointer and give no rows once it is gone.
 */
#include "app/pages/my_book/edit_chapter/word_lists/word_list_pages.h"

#include "app/pages/my_book/edit_chapter/word_lists/auto_replace_controller.h"
#include "app/pages/my_book/edit_chapter/word_lists/min_gan_word_manage_controller.h"
#include "app/pages/my_book/edit_chapter/word_lists/short_word_manage_controller.h"
#include "app/utils/text_lines.h"

#include <QLabel>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace word_list_pages {

// The rows of a phrase list: each phrase by its title.
template <class C>
std::function<QList<WordListRow>()> phraseRows(C& controller)
{
    // `controller` is a reference valid for this call, while the returned function is kept in the
    // frame's options; hence the guarded copy. C needs a `state.list` whose records have `title`
    // and `selected`.
    QPointer<C> c(&controller);
    return [c] {
        QList<WordListRow> rows;
        if (!c)
            return rows;
        // A phrase has no second text, caret number or switch to show, so those fields get neutral
        // values; only the title and the picked flag vary.
        for (const auto& phrase : c->state.list)
            rows.append({phrase.title, {}, 0, true, phrase.selected});
        return rows;
    };
}

// A grey line of at most two lines, cut with an ellipsis at the width it is given.
class TwoLineLabel : public QLabel {
public:
    explicit TwoLineLabel(const QString& text) : _full(text)
    {
        // Plain text keeps characters such as < and & as they are written instead of having them
        // read as markup.
        setTextFormat(Qt::PlainText);
        QFont f = font();
        f.setPixelSize(14);
        setFont(f);
        setStyleSheet(u"color: #999999;"_s);
        setContentsMargins(16, 12, 16, 4);
        setText(_full);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        // Fitting starts from the full text each time, not from the text shown, so a line cut at a
        // narrow width grows back when the label widens. The side margins take 32 pixels: at a
        // width of 20 the contents would be −12 wide, and the lower bound passes 1 instead.
        const QString fitted =
            TextLines::fit(_full, font(), std::max(1, contentsRect().width()), 2, QTextOption::WrapAtWordBoundaryOrAnywhere)
                .lines.join(u'\n');
        // Setting a text can make the layout resize the label again; leaving an unchanged text
        // alone ends that round.
        if (fitted != text())
            setText(fitted);
    }

private:
    QString _full;
};

} // namespace word_list_pages

using namespace word_list_pages;

// ---- Auto-replace rules -------------------------------------------------------------------------

AutoReplacePage::AutoReplacePage(AppContext& app, QWidget* parent) : WordListPage(parent)
{
    // The false makes this controller the page's own, where the three other pages register theirs
    // by type.
    build<AutoReplaceController>(new AutoReplaceController(app), false, [](AutoReplaceController& c) {
        QPointer<AutoReplaceController> p(&c);
        WordListFrameOptions options;
        options.title = AutoReplaceController::kTitle;
        options.kind = WordListRowDelegate::Kind::rule;
        options.rows = [p] {
            QList<WordListRow> rows;
            // The fields follow the order of WordListRow: both texts, the caret number, the switch
            // and the picked flag. clickRow() reads the switch back from the model to decide which
            // way to turn it.
            if (p)
                for (const AutoReplaceBox& rule : p->state.list)
                    rows.append({rule.contentA, rule.contentB, rule.cursorIndex, rule.enable, rule.selected});
            return rows;
        };
        // The frame calls this instead of onTap() for a click on the switch, so turning a rule on
        // or off does not open its dialog.
        options.onSwitch = [p](int index, bool on) {
            if (p)
                p->setEnable(index, on);
        };
        return options;
    });
}

// The cast inside controllerOf() is unchecked, so the type named here must be the one given to
// build() in the constructor. The same holds for the other pages.
AutoReplaceController* AutoReplacePage::controller() const { return controllerOf<AutoReplaceController>(); }

// ---- Short phrases ------------------------------------------------------------------------------

ShortWordManagePage::ShortWordManagePage(AppContext& app, QWidget* parent) : WordListPage(parent)
{
    build<ShortWordManageController>(new ShortWordManageController(app), true, [](ShortWordManageController& c) {
        WordListFrameOptions options;
        options.title = short_word_texts::kTitle;
        options.rows = phraseRows(c);
        return options;
    });
}

ShortWordManageController* ShortWordManagePage::controller() const { return controllerOf<ShortWordManageController>(); }

ShortWordOfBookManagePage::ShortWordOfBookManagePage(AppContext& app, const QVariantMap& routeArgs, QWidget* parent)
    : WordListPage(parent)
{
    build<ShortWordOfBookManageController>(new ShortWordOfBookManageController(app, routeArgs), true,
                                           [this](ShortWordOfBookManageController& c) {
                                               WordListFrameOptions options;
                                               options.title = short_word_texts::kTitle;
                                               // The label is kept in _bookLine as well as handed
                                               // to the frame, which puts it in its layout. Its
                                               // text is taken at the first build, and a later
                                               // refresh does not set it again.
                                               options.aboveList = _bookLine = new TwoLineLabel(c.bookLine());
                                               options.rows = phraseRows(c);
                                               return options;
                                           });
}

ShortWordOfBookManageController* ShortWordOfBookManagePage::controller() const
{
    return controllerOf<ShortWordOfBookManageController>();
}

// ---- Sensitive words ----------------------------------------------------------------------------

MinGanWordManagePage::MinGanWordManagePage(AppContext& app, QWidget* parent) : WordListPage(parent)
{
    build<MinGanWordManageController>(new MinGanWordManageController(app), true, [](MinGanWordManageController& c) {
        QPointer<MinGanWordManageController> p(&c);
        WordListFrameOptions options;
        options.title = MinGanWordManageController::kTitle;
        options.dividers = false;
        options.rows = [p] {
            QList<WordListRow> rows;
            if (p)
                for (const WriteMinGanWordBox& word : p->state.list)
                    rows.append({MinGanWordManageController::shownWord(word), {}, 0, true, word.selected});
            return rows;
        };
        return options;
    });
}

MinGanWordManageController* MinGanWordManagePage::controller() const
{
    return controllerOf<MinGanWordManageController>();
}
