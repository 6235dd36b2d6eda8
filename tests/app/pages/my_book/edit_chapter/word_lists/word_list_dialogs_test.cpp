// The add and edit dialogs of the word lists: empty texts refused with their toasts while the
// dialog stays open, texts stored as typed (spaces kept), the caret offset taken from the
// replacement or content field, the phrase title's two rules, and the sensitive words' blank text
// refused once the dialog has closed, with a stored value that is not Base64 listed as stored.
#include "word_list_fixture.h"

#include "app/widgets/vn_two_edit_dialog.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_input_dialog.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"

namespace {

// Each helper works on the topmost dialog, so the test must have opened one first. The assertions
// inside end just the helper, which is why the tests check afterwards whether a dialog is still
// there.
class WordListDialogsTest : public WordListPageFixture {
protected:
    // Fills the open two-field dialog (the caret of each field where given, else at its end) and
    // clicks "确认".
    void confirmTwoEdit(const QString& first, std::optional<int> caret1, const QString& second,
                        std::optional<int> caret2)
    {
        auto* dialog = top<VnTwoEditDialog>();
        ASSERT_NE(dialog, nullptr);
        // Text and caret are set together, replacing what the field held. With no caret given it
        // goes to the end, so a text of two characters gets offset 2.
        dialog->firstController()->setValue(RvTextEditingValue::collapsed(first, caret1.value_or(int(first.size()))));
        dialog->secondController()->setValue(RvTextEditingValue::collapsed(second, caret2.value_or(int(second.size()))));
        tap(dialog->confirmButton());
        settle();
    }
    void confirmInput(const QString& text)
    {
        auto* dialog = top<RvInputDialog>();
        ASSERT_NE(dialog, nullptr);
        dialog->field()->controller()->setText(text);
        tap(dialog->confirmWell());
        settle();
    }
    QString dialogTitle() const
    {
        // The title is the first label in the topmost route. With no route open, or no label in
        // it, the result is an empty text that matches no expected title.
        RvModalRoute* route = overlay->topRoute();
        return route ? labels(route->content()).value(0) : QString();
    }
};

TEST_F(WordListDialogsTest, RuleDialogsRefuseEmptyTextsAndStoreWhatWasTypedWithTheCaret)
{
    // Leaves one deleted rule in the store before the page opens. It is still returned by getAll,
    // is missing from the page's list, and shows further down that the next sort index counts it.
    must(AutoReplaceDao::add(u"旧"_s, u"新"_s, 0, QString()));
    AutoReplaceBox gone = must(AutoReplaceDao::getAll()).first();
    must(AutoReplaceDao::deleteList({gone}));
    WordListPage& page = openPage(wordListKinds()[0]);
    // The cast is not checked at run time, so it relies on the first kind being the automatic
    // replacement rules.
    auto& c = *static_cast<AutoReplaceController*>(page.listController());

    c.addChar();
    EXPECT_EQ(dialogTitle(), u"新增自动替换规则"_s);
    struct Refused {
        const char* name;
        QString a, b, toast;
    };
    // All three rows use the same dialog, which each refusal must leave open. The last row fixes
    // the order of the checks: the typed text is looked at first.
    for (const Refused& r : {Refused{"empty typed text", QString(), u"x"_s, u"输入的文字不能为空"_s},
                             Refused{"empty replacement", u"x"_s, QString(), u"自动替换成的文字不能为空"_s},
                             Refused{"both empty: the typed text's toast", QString(), QString(), u"输入的文字不能为空"_s}}) {
        SCOPED_TRACE(r.name);
        confirmTwoEdit(r.a, std::nullopt, r.b, std::nullopt);
        EXPECT_EQ(lastToastText(), r.toast);
        ASSERT_NE(top<VnTwoEditDialog>(), nullptr) << "the dialog stays open";
    }
    // The one entry is the deleted rule from the start of the test, so no refused text was stored.
    EXPECT_EQ(must(AutoReplaceDao::getAll()).size(), 1);

    // Read after the refusals, so the comparison below covers the one successful add.
    const int stamps = ctx.editStamps;
    // The replacement is four characters long: a space, the two brackets and a space. Offset 2 is
    // therefore between the brackets, and it must be stored as given and not moved to the end.
    confirmTwoEdit(u"  "_s, std::nullopt, u" 「」 "_s, 2);
    EXPECT_EQ(top<VnTwoEditDialog>(), nullptr);
    ASSERT_EQ(c.state.list.size(), 1);
    const AutoReplaceBox added = c.state.list.first();
    EXPECT_EQ(added.contentA, u"  "_s) << "a text of spaces is a rule";
    EXPECT_EQ(added.contentB, u" 「」 "_s);
    EXPECT_EQ(added.cursorIndex, 2);
    EXPECT_EQ(added.remark, QString());
    EXPECT_EQ(added.sortIndex, 1) << "the deleted rule is counted";
    EXPECT_TRUE(added.enable);
    EXPECT_EQ(ctx.editStamps, stamps + 1);
    EXPECT_EQ(shownTexts(), QStringList{u"  "_s});

    // The edit dialog opens with both texts; confirming without moving the caret puts it at the
    // end of the replacement.
    ctx.advanceMillis(10);
    c.onTap(0);
    auto* edit = top<VnTwoEditDialog>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(dialogTitle(), u"编辑自动替换规则"_s);
    EXPECT_EQ(edit->firstController()->text(), u"  "_s);
    EXPECT_EQ(edit->secondController()->text(), u" 「」 "_s);
    // Confirmed directly and not through confirmTwoEdit, which would set both carets itself and
    // hide where the dialog puts them.
    tap(edit->confirmButton());
    settle();
    const AutoReplaceBox edited = c.state.list.first();
    EXPECT_EQ(edited.id, added.id);
    // The replacement has four characters, so the end is 4. The 2 stored by the add is
    // overwritten.
    EXPECT_EQ(edited.cursorIndex, 4);
    // The test clock was moved on by 10 ms after the add, so a time left over from the add would
    // not match.
    EXPECT_EQ(edited.updateTime, ctx.currentTimeMillis());

    c.onTap(0);
    confirmTwoEdit(u"(("_s, std::nullopt, QString(), std::nullopt);
    EXPECT_EQ(lastToastText(), u"自动替换成的文字不能为空"_s);
    EXPECT_EQ(must(AutoReplaceDao::getAllNoDelete()).first().contentA, u"  "_s) << "nothing stored";
}

TEST_F(WordListDialogsTest, PhraseDialogsTakeTheContentsCaretAndTheTitleRules)
{
    const QList<WordListKind> kinds = wordListKinds();
    // Kind 1 holds the general phrases and kind 2 those of one book. Both must follow the same
    // rules, though they are stored through different DAOs.
    for (int k : {1, 2}) {
        const WordListKind& kind = kinds[k];
        SCOPED_TRACE(kind.name);
        WordListPage& page = openPage(kind);
        WordListController& c = *page.listController();

        c.addChar();
        EXPECT_EQ(dialogTitle(), u"新增快捷短语"_s);
        // Here the content is the first field and the title the second. A title alone is not
        // enough, and the dialog stays open for another try.
        confirmTwoEdit(QString(), std::nullopt, u"标题"_s, std::nullopt);
        EXPECT_EQ(lastToastText(), u"短语内容不能为空"_s);
        ASSERT_NE(top<VnTwoEditDialog>(), nullptr);

        confirmTwoEdit(u" 「」\n"_s, 2, QString(), std::nullopt);
        EXPECT_EQ(top<VnTwoEditDialog>(), nullptr);
        EXPECT_EQ(shownTexts(), QStringList{u" 「」\n"_s}) << "an empty title lists the phrase under its content";

        c.onTap(0);
        EXPECT_EQ(dialogTitle(), u"编辑快捷短语"_s);
        // The helper overwrites both fields, so whatever title the dialog opened with is cleared
        // before confirming.
        confirmTwoEdit(u"值"_s, std::nullopt, QString(), std::nullopt);
        EXPECT_EQ(shownTexts(), QStringList{QString()}) << "on an edit an empty title stays empty";

        const QList<StoredWord> stored = kind.stored();
        ASSERT_EQ(stored.size(), 1);
        if (k == 1) {
            const FastEditWordsBox phrase = must(FastEditWordsDao::getAll()).first();
            EXPECT_EQ(phrase.value, u"值"_s);
            // The new content has one character and its caret was at the end, so the 2 stored by
            // the add has become 1.
            EXPECT_EQ(phrase.cursorIndex, 1);
        } else {
            const FastEditWordsBoxOfBook phrase = must(FastEditWordsOfBookDao::getAllOfBook(kWordListBook)).first();
            EXPECT_EQ(phrase.value, u"值"_s);
            EXPECT_EQ(phrase.cursorIndex, 1);
            EXPECT_EQ(phrase.bookId, kWordListBook);
        }
        // Closed before the next kind opens, so that the next round looks at its own page alone.
        closePage();
    }
}

TEST_F(WordListDialogsTest, TheCaretOfTheFirstAddedPhraseIsTheOffsetInItsContent)
{
    WordListPage& page = openPage(wordListKinds()[1]);
    page.listController()->addChar();
    // The two carets differ on purpose: 1 in the content, between the brackets, and 0 in the
    // title. A stored 1 can only have come from the content.
    confirmTwoEdit(u"「」"_s, 1, u"引号"_s, 0);
    const FastEditWordsBox phrase = must(FastEditWordsDao::getAll()).first();
    EXPECT_EQ(phrase.title, u"引号"_s);
    EXPECT_EQ(phrase.value, u"「」"_s);
    EXPECT_EQ(phrase.cursorIndex, 1);
}

TEST_F(WordListDialogsTest, SensitiveWordsAreStoredAsTypedAndABlankOneIsRefusedAfterTheDialogClosed)
{
    WordListPage& page = openPage(wordListKinds()[3]);
    auto& c = *static_cast<MinGanWordManageController*>(page.listController());

    c.addChar();
    EXPECT_EQ(dialogTitle(), u"新增敏感词"_s);
    // An empty text and a blank one are refused at different points. The empty one is stopped
    // while the dialog is open; the blank one below is refused after it has closed, with a toast
    // that ends in ～.
    confirmInput(QString());
    EXPECT_EQ(lastToastText(), u"敏感词不能为空"_s);
    ASSERT_NE(top<RvInputDialog>(), nullptr) << "an empty text keeps the dialog open";

    confirmInput(u" \t "_s);
    EXPECT_EQ(top<RvInputDialog>(), nullptr) << "a blank text closes it";
    EXPECT_EQ(lastToastText(), u"敏感词不能为空～"_s);
    EXPECT_TRUE(must(WriteMinGanWordDao::getAll()).isEmpty());

    const int stamps = ctx.editStamps;
    c.addChar();
    confirmInput(u" 敏感 "_s);
    EXPECT_EQ(lastToastText(), u"添加成功～"_s);
    EXPECT_EQ(shownTexts(), QStringList{u" 敏感 "_s}) << "spaces kept";
    WriteMinGanWordBox word = must(WriteMinGanWordDao::getAll()).first();
    // The word is stored as the Base64 of its UTF-8 bytes, with the spaces on both sides included.
    EXPECT_EQ(word.value, QString::fromLatin1(QByteArray(" 敏感 ").toBase64()));
    EXPECT_TRUE(word.enable);
    EXPECT_EQ(ctx.editStamps, stamps + 1);

    // Edit: the decoded word in the field; a blank text keeps the word.
    ctx.advanceMillis(100);
    c.onTap(0);
    ASSERT_NE(top<RvInputDialog>(), nullptr);
    EXPECT_EQ(dialogTitle(), u"编辑敏感词"_s);
    EXPECT_EQ(top<RvInputDialog>()->field()->controller()->text(), u" 敏感 "_s);
    // Refused after the dialog has closed, as on adding, and the stored word must stay the same
    // down to its encoded text.
    confirmInput(u"   "_s);
    EXPECT_EQ(lastToastText(), u"敏感词不能为空～"_s);
    EXPECT_EQ(must(WriteMinGanWordDao::getAll()).first().value, word.value);

    c.onTap(0);
    confirmInput(u"新词"_s);
    EXPECT_EQ(lastToastText(), u"编辑成功～"_s);
    const WriteMinGanWordBox edited = must(WriteMinGanWordDao::getAll()).first();
    // The stored value is encoded, so it is decoded in the same way as for the list before it is
    // compared.
    EXPECT_EQ(MinGanWordManageController::shownWord(edited), u"新词"_s);
    EXPECT_EQ(edited.updateTime, ctx.currentTimeMillis()) << "the edit wins at the next sync";
    EXPECT_EQ(shownTexts(), QStringList{u"新词"_s});
}

// The editor can close a list while one of its dialogs is open. The two-field dialog then stayed
// over the next screen and its "确认" did nothing; the sensitive word's took the text and dropped
// it. A list's dialog now goes with the list.
TEST_F(WordListDialogsTest, AnOpenDialogClosesWithItsList)
{
    const struct {
        const char* what;
        int kind;
        // Takes the base controller and casts it to the type of its row. The cast is unchecked, so
        // the kind number and the type in a row must belong together.
        std::function<void(WordListController*)> openDialog;
    } rows[] = {
        {"rule, two fields", 0, [](WordListController* c) { static_cast<AutoReplaceController*>(c)->addChar(); }},
        {"sensitive word, one field", 3,
         [](WordListController* c) { static_cast<MinGanWordManageController*>(c)->addChar(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        WordListPage& page = openPage(wordListKinds()[row.kind]);
        row.openDialog(page.listController());
        // Makes sure a dialog is really open, as the check after closing would otherwise pass
        // without having tested anything.
        ASSERT_NE(overlay->topRoute(), nullptr);
        closePage();
        EXPECT_EQ(overlay->topRoute(), nullptr) << "the dialog went with its list";
    }
}

TEST_F(WordListDialogsTest, AStoredWordThatIsNotBase64OfTextIsListedAsStored)
{
    struct Case {
        const char* name;
        QString stored;
        QString shown;
    };
    // The first value decodes to six bytes, the UTF-8 of two characters. The last one decodes
    // without error to the bytes FF FE, but they are not UTF-8, so the stored text is shown
    // instead of replacement characters.
    for (const Case& row : {Case{"nominal: Base64 of UTF-8", u"5pWP5oSf"_s, u"敏感"_s},
                            Case{"robustness: not Base64", u"不是编码!"_s, u"不是编码!"_s},
                            Case{"robustness: Base64 of bytes that are no UTF-8", QString::fromLatin1(QByteArray("\xff\xfe").toBase64()),
                                 QString::fromLatin1(QByteArray("\xff\xfe").toBase64())}}) {
        SCOPED_TRACE(row.name);
        WriteMinGanWordBox word;
        word.value = row.stored;
        EXPECT_EQ(MinGanWordManageController::shownWord(word), row.shown);
    }
    // Put in through the DAO and not through the dialog, and before the page opens, so that the
    // page finds it among its stored words.
    must(WriteMinGanWordDao::add(u"坏值%"_s));
    openPage(wordListKinds()[3]);
    EXPECT_EQ(shownTexts(), QStringList{u"坏值%"_s});
}

TEST_F(WordListDialogsTest, AStoreThatRefusesTheWriteKeepsTheDialogOpenAndSaysSo)
{
    WordListPage& page = openPage(wordListKinds()[0]);
    // Set after the page has opened, so that the page loads normally and it is the confirmed add
    // that meets the refusal.
    failWritesTo("AutoReplaceBox");
    page.listController()->addChar();
    confirmTwoEdit(u"a"_s, std::nullopt, u"b"_s, std::nullopt);
    EXPECT_NE(top<VnTwoEditDialog>(), nullptr) << "nothing typed is lost";
    // Only the presence of a message is checked, not its wording.
    EXPECT_FALSE(lastToastText().isEmpty());
}

} // namespace
