#pragma once
// The route "/Web" with its argument "url": no screen opens it, and the program has no web view of
// its own, so once ready the page hands the address to the system's browser through the same
// operation as the web helper's tiles (only http and https addresses) and shows it as plain text
// under a head bar with back. Its state stays as it starts: progress 0, the flag false.
#include "lumenkit/page/rv_page_controller.h"

#include <QWidget>

struct WebState {
    double progress = 0;
    bool flag = false;
};

class WebController : public RvPageController {
    Q_OBJECT
public:
    // `url`: the route's argument, null when none was given.
    explicit WebController(const QString& url, QObject* parent = nullptr);

    WebState state;
    const QString& url() const { return _url; }

protected:
    void onReady() override;

private:
    QString _url;
};

class QLabel;
class RvPageBuilderBase;

class WebPage : public QWidget {
    Q_OBJECT
public:
    // The route's page: the argument "url" when given.
    static WebPage* fromRoute();
    explicit WebPage(const QString& url, QWidget* parent = nullptr);

    WebController* controller() const;
    QLabel* addressLabel() const { return _address; }

private:
    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    QLabel* _address = nullptr;
};
