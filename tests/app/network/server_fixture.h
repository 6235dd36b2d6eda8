#pragma once
// A fixture for tests of the server clients: a loopback HTTP fake as the server (base address
// ".../Orvex/"), fresh preferences, an in-memory credential store, and a recorder in place of the
// loading overlay and toasts. ServerFixtureOn<Base> gives the same server on another fixture (the
// overlay host, for tests of the real overlay and toasts) and leaves the feedback alone.
#include "../utils/memory_credential_store.h"
#include "app/network/api_feedback.h"
#include "app/network/http.h"
#include "app/network/raw_http.h"
#include "app/utils/account_util.h"
#include "support/http_fake.h"
#include "lumenkit/config/rv_global.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

class FeedbackRecorder : public ApiFeedback {
public:
    QStringList events;
    void showLoading(const QString& msg) override { events << QStringLiteral("show:") + msg; }
    void closeLoading() override { events << QStringLiteral("close"); }
    void showToast(const QString& msg) override { events << QStringLiteral("toast:") + msg; }
    void showErrorToast(const QString& msg) override { events << QStringLiteral("error:") + msg; }

    QStringList toasts() const
    {
        QStringList out;
        for (const QString& e : events)
            if (e.startsWith(QLatin1String("toast:")) || e.startsWith(QLatin1String("error:")))
                out << e;
        return out;
    }
    bool overlayShown() const { return events.contains(QStringLiteral("show:请稍后...")); }
};

template <class Base>
class ServerFixtureOn : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        ASSERT_TRUE(prefsDir.isValid());
        ASSERT_TRUE(RvGlobal::init(prefsDir.path()).ok());
        AccountUtils::resetDeviceIdCache();
        previousBase = network::Http::baseUrl();
        network::Http::setBaseUrl(QUrl(fake.url(QStringLiteral("Orvex/"))));
        fake.setFallback({200, R"({"code":"1","msg":"ok"})"});
    }
    void TearDown() override
    {
        // Let requests that a test left behind end before the fake goes away; one still running
        // would answer into the next test.
        const bool ended = QTest::qWaitFor(
            [] { return network::Http::client().inFlight() == 0 && RawHttp::client().inFlight() == 0; }, 5000);
        EXPECT_TRUE(ended) << "requests were still running when the test ended";
        // A cancelled or finished reply is deleted later; run those deletions now, or the process may
        // end with them still queued and the leak checker reports the reply's objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!fake.requests().isEmpty()) {
            settleNetworkThread(network::Http::client());
            settleNetworkThread(RawHttp::client());
        }
        network::Http::client().options().receiveTimeoutMs = network::Http::kReceiveTimeoutMs;
        RawHttp::client().options().receiveTimeoutMs = RawHttp::kReceiveTimeoutMs;
        network::Http::setBaseUrl(previousBase);
        AccountUtils::resetDeviceIdCache();
        RvGlobal::reset();
        Base::TearDown();
    }

    // Deleting a cancelled request's reply hands its last clean-up to the client's network thread.
    // A thread that ends with that work still queued never frees the request's objects, and the
    // leak checker fails the test at exit. The thread works its queue in order, so one more request
    // answered after the deletion shows the clean-up is done.
    void settleNetworkThread(platform::http::Client& client)
    {
        bool answered = false;
        platform::http::Request probe;
        probe.path = fake.url(QStringLiteral("settle"));
        client.send(std::move(probe), nullptr, [&](const platform::http::Outcome&) { answered = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000)) << "the network thread never settled";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 10000); }

    // The parameters of a recorded request: its query for a GET, its form body otherwise.
    static QUrlQuery paramsOf(const FakeRequest& request)
    {
        return request.method == "GET" ? request.query : QUrlQuery(QString::fromUtf8(request.body));
    }
    static QString param(const FakeRequest& request, const QString& key)
    {
        return paramsOf(request).queryItemValue(key, QUrl::FullyDecoded);
    }
    static bool hasParam(const FakeRequest& request, const QString& key)
    {
        return paramsOf(request).hasQueryItem(key);
    }

    QTemporaryDir prefsDir;
    HttpFake fake;
    QUrl previousBase;
    MemoryCredentialStore credentials;
    CredentialStore::Override useCredentials{credentials};
};

class ServerFixture : public ServerFixtureOn<::testing::Test> {
protected:
    FeedbackRecorder feedback;
    ApiFeedback::Override useFeedback{feedback};
};
