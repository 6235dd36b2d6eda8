#pragma once
// The account screens on a window-like host: the program's route table on the root navigator over
// a first page "/Page", the loopback server, fresh preferences and the real overlay host for
// dialogs and toasts (the server's own error toasts are recorded apart).
#include "../../../network/server_fixture.h"
#include "support/overlay_fixture.h"

#include "app/config/app_context.h"
#include "app/network/http.h"
#include "app/router/route_map.h"
#include "app/utils/account_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/button/rv_text_button_base.h"
#include "lumenkit/widgets/expand/rv_details_item_view.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "lumenkit/widgets/dialog/rv_input_dialog.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"

#include <QJsonDocument>
#include <QJsonObject>

class AccountScreenTest : public ServerFixtureOn<OverlayFixture> {
protected:
    void SetUp() override
    {
        ServerFixtureOn<OverlayFixture>::SetUp();
        table = RouteMap::routeTable(context);
        navigator->setRouteTable(&table);
        AccountUtils::setUserIdFollower([this] { ++followerCalls; });
        RouteMap::setUrlOpener([this](const QString& url) { opened << url; return true; });
    }
    void TearDown() override
    {
        dismissToast();
        AccountUtils::setUserIdFollower({});
        RouteMap::setUrlOpener({});
        // The pages go before the preferences and the server they use.
        while (navigator->canPop())
            navigator->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ServerFixtureOn<OverlayFixture>::TearDown();
    }

    QStringList stack() const
    {
        QStringList names;
        for (int i = 0; i < navigator->depth(); ++i)
            names << navigator->routeAt(i)->name;
        return names;
    }
    template <class Page>
    Page* topPage() const
    {
        return navigator->current() ? qobject_cast<Page*>(navigator->current()->page) : nullptr;
    }

    static void dismissToast()
    {
        if (auto last = RvToast::lastToast())
            last->dismiss();
    }
    // The toast on screen now; empty when none.
    static QString shownToast()
    {
        auto toast = RvToast::lastToast();
        return toast && toast->isShowing() ? toast->entry()->text() : QString();
    }

    // A successful answer with a profile.
    static FakeAnswer profileAnswer(const QString& msg = QStringLiteral("登录成功"))
    {
        QJsonObject data{{"userId", "u-7"},      {"avatar", ""},         {"userNo", "No.1001"},
                         {"nickname", "写手"},   {"tarroAge", 3},         {"registerDate", 1700000000000LL}};
        QJsonObject body{{"code", "1"}, {"msg", msg}, {"data", data}};
        return FakeAnswer(200, QJsonDocument(body).toJson(QJsonDocument::Compact));
    }
    static QString serverPath(const char* operation)
    {
        return QStringLiteral("/Orvex/v1/") + QString::fromLatin1(operation);
    }
    // Requests to a path received so far.
    QList<FakeRequest> requestsTo(const QString& path) const
    {
        QList<FakeRequest> out;
        for (const auto& r : fake.requests())
            if (r.path == path)
                out << r;
        return out;
    }
    // A click as the user makes it: on the tappable surface of text buttons and rows, and never
    // refused as a repeat of the test's previous click.
    static void press(QWidget* widget)
    {
        RvMultiClickUtil::reset();
        if (auto* button = qobject_cast<RvTextButtonBase*>(widget))
            widget = button->inkWell();
        else if (auto* row = qobject_cast<RvDetailsItemView*>(widget))
            widget = row->surface();
        tap(widget);
    }
    // Taps the right button of the confirm dialog on top ("确认" or the given text).
    void confirmTopDialog()
    {
        auto* dialog = top<RvConfirmDialog>();
        ASSERT_NE(dialog, nullptr) << "a confirm dialog was expected";
        press(dialog->rightWell());
    }
    bool noRequestRunning() const { return network::Http::client().inFlight() == 0; }

    AppContext context;
    platform::state::RouteTable table;
    FeedbackRecorder feedback;
    ApiFeedback::Override useFeedback{feedback};
    int followerCalls = 0;
    QStringList opened;
};
