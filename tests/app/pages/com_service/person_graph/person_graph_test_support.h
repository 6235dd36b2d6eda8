#pragma once
// The relation-graph editor on screen for tests: a graph of the store opened as a page on the
// test window's navigator, with helpers for the dialogs it opens.
#include "relation_test_support.h"

#include "app/pages/com_service/person_graph/person_graph_canvas.h"
#include "app/pages/com_service/person_graph/person_graph_page.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_input_dialog.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "platform/state/registry.h"
#include "support/wait_until.h"

#include <QLabel>
#include <QPointer>

class PersonGraphTest : public RelationStoreTest {
protected:
    void SetUp() override
    {
        RelationStoreTest::SetUp();
        // The help is acknowledged: it would cover every other dialog.
        must(RvSpUtil::setBool(PersonGraphController::kFirstKey, false));
    }
    void TearDown() override
    {
        navigator->closeAll();
        platform::state::Registry::instance().clear();
        RelationStoreTest::TearDown();
    }
    PersonGraphPage* open(const RelationBox& g, bool fromTrash = false, std::optional<QColor> panel = std::nullopt)
    {
        PersonGraphPage::Options options;
        options.relation = g;
        options.fromTrash = fromTrash;
        options.panelTextColor = panel;
        auto* page = new PersonGraphPage(options);
        navigator->pushPage(page, u"/PersonGraphUnderTest"_s);
        EXPECT_TRUE(waitUntil([&] { return page->canvas()->isVisible(); }));
        EXPECT_TRUE(waitUntil([&] { return page->controller()->state.nodes.size() == persons(g.id, fromTrash).size(); }));
        QCoreApplication::processEvents();
        return page;
    }
    // The title of the input dialog on top, empty when none is open.
    QString dialogTitle() const
    {
        auto* dialog = top<RvInputDialog>();
        if (!dialog)
            return QString();
        static const QStringList titles{u"新增角色"_s, u"编辑角色"_s, u"新增连线"_s, u"编辑连线说明"_s};
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (titles.contains(label->text()))
                return label->text();
        return u"?"_s;
    }
    void closeDialogs()
    {
        while (RvModalRoute* route = overlay->topRoute())
            route->close();
        QCoreApplication::processEvents();
    }
    void confirm(const QString& text)
    {
        auto* dialog = top<RvInputDialog>();
        ASSERT_NE(dialog, nullptr);
        dialog->field()->controller()->setText(text);
        tap(dialog->confirmWell());
    }
};
