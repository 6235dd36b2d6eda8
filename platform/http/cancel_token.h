#pragma once
// A cancellation token for HTTP requests. Shared by the caller and the client (std::shared_ptr);
// cancel() aborts every request that carries the token and remembers that it was cancelled, so a
// request sent with an already cancelled token fails at once.
#include <QObject>
#include <QString>
#include <memory>

namespace platform::http {

class CancelToken : public QObject {
    Q_OBJECT
public:
    CancelToken() = default;
    ~CancelToken() override = default;

    // The first call wins; later calls do nothing.
    void cancel(const QString& reason = {});
    bool isCancelled() const { return _cancelled; }
    const QString& reason() const { return _reason; }

Q_SIGNALS:
    void cancelled(const QString& reason);

private:
    bool _cancelled = false;
    QString _reason;
};

using CancelTokenPtr = std::shared_ptr<CancelToken>;

inline CancelTokenPtr makeCancelToken() { return std::make_shared<CancelToken>(); }

} // namespace platform::http
