// The book form as the shelf opens it: its rows and what Enter does in them.
#include "app/pages/my_book/book_form_dialog.h"

#include "lumenkit/widgets/dialog/rv_custom_dialog.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "lumenkit/widgets/view/rv_divider.h"
#include "shelf_store_fixture.h"

#include <QLineEdit>
#include <algorithm>

namespace {

class BookFormDialogTest : public ShelfStoreTest {
protected:
    // Opens the form for a new book and returns the dialog's content, or null when no dialog came
    // up or its content is of another type.
    BookFormView* openNewBookForm()
    {
        addBookDialog(0, {});
        auto* card = top<RvCustomDialog>();
        return card ? qobject_cast<BookFormView*>(card->content()) : nullptr;
    }
};

TEST_F(BookFormDialogTest, EachSingleLineRowHasItsDividerBelowIt)
{
    BookFormView* form = openNewBookForm();
    ASSERT_NE(form, nullptr);
    // The positions compared below mean something only once the form has been laid out, hence the
    // wait for a field with a width.
    ASSERT_TRUE(waitUntil([&] { return form->isVisible() && form->nameField()->width() > 0; }));
    const QList<RvDivider*> dividers = form->findChildren<RvDivider*>();
    const QList<RvTextFiled*> rows{form->nameField(), form->authorField(), form->labelField()};
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const QRect field(rows.at(i)->mapTo(form, QPoint(0, 0)), rows.at(i)->size());
        const int nextTop = i + 1 < rows.size() ? rows.at(i + 1)->mapTo(form, QPoint(0, 0)).y()
                                                : form->descriptionField()->mapTo(form, QPoint(0, 0)).y();
        const bool divided = std::any_of(dividers.cbegin(), dividers.cend(), [&](RvDivider* divider) {
            const QRect line(divider->mapTo(form, QPoint(0, 0)), divider->size());
            // All positions are in form coordinates. For a field 40 high at y = 10, bottom() is
            // 49, so with the next row at 60 the line must start at 49 or lower and end by 59. It
            // must also start left of the field, to run under the title too.
            return divider->isVisible() && line.top() >= field.bottom() && line.bottom() < nextTop
                   && line.left() < field.left() && line.right() >= field.right();
        });
        EXPECT_TRUE(divided) << "a divider under the row, across its title and field";
    }
    host->grab().save(u"/tmp/book_form_new.png"_s);
}

TEST_F(BookFormDialogTest, EnterInTheAuthorRowWithoutANameAsksForItAndKeepsTheDialog)
{
    BookFormView* form = openNewBookForm();
    ASSERT_NE(form, nullptr);
    QLineEdit* author = form->authorField()->lineEdit();
    ASSERT_NE(author, nullptr);
    author->setFocus();
    QTest::keyClick(author, Qt::Key_Return);
    EXPECT_EQ(toastText(), u"请输入书名"_s);
    // The same view must still be there, so the refusal neither closed the dialog nor replaced it
    // with a fresh form.
    EXPECT_EQ(top<RvCustomDialog>()->content(), form) << "the dialog stays open";
}

} // namespace
