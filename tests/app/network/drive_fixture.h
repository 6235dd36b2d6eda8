#pragma once
// The server fixture (on any base, as ServerFixtureOn) with the cloud drive's open API on the same
// loopback fake: the drive's endpoint points there, answers of status 429 are waited out in
// milliseconds, and helpers wait for the asynchronous drive calls.
#include "server_fixture.h"

#include "app/network/api/aliyun_api.h"
#include "app/network/downloader.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

template <class Base>
class DriveFixtureOn : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        previousEndpoint = AliYunApi::endpoint();
        AliYunApi::setEndpoint(this->fake.baseUrl().toString());
        previousPolicy = AliYunApi::retryPolicy();
        AliYunApi::retryPolicy() = {.maxRetries = 3, .firstDelayMs = 5, .maxDelayMs = 200};
    }
    void TearDown() override
    {
        EXPECT_TRUE(QTest::qWaitFor([] {
            return Downloader::client().inFlight() == 0 && AliYunApi::qrStatusTransport().inFlight() == 0;
        }, 5000));
        // A cancelled poll's reply is cleaned up on the poll client's network thread; let it finish
        // that before the next test (and the process's end), as the fixture does for its clients.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!this->fake.requests().isEmpty())
            this->settleNetworkThread(AliYunApi::qrStatusTransport());
        AliYunApi::setEndpoint(previousEndpoint);
        AliYunApi::retryPolicy() = previousPolicy;
        Downloader::client().options().receiveTimeoutMs = Downloader::kSilenceTimeoutMs;
        Base::TearDown();
    }

    // Waits for a callback that hands over one value.
    template <class T, class Start>
    T await(Start start)
    {
        std::optional<T> got;
        start([&](T value) { got = std::move(value); });
        if (!Base::waitFor([&] { return got.has_value(); }))
            throw std::runtime_error("the call never answered"); // gtest reports it as the test's failure
        return std::move(*got);
    }

    static QJsonObject bodyOf(const FakeRequest& request) { return QJsonDocument::fromJson(request.body).object(); }
    static QByteArray json(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

    QString previousEndpoint;
    AliYunApi::RetryPolicy previousPolicy;
};

using DriveFixture = DriveFixtureOn<ServerFixture>;
