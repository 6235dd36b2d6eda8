#pragma once
// The loading overlay of one request: shown at once, or only when the answer takes at least
// `showLoadingDelay` ms, so that quick answers never flash it; hidden when the request ends, but
// only when this request showed it. Backup and sync use it around their drive requests too.
#include <QString>
#include <QTimer>
#include <memory>

class LoadingInterceptor {
public:
    static inline const QString kLoadingText = QStringLiteral("请稍后...");

    LoadingInterceptor(bool showLoading, int showLoadingDelay);
    ~LoadingInterceptor();
    LoadingInterceptor(const LoadingInterceptor&) = delete;
    LoadingInterceptor& operator=(const LoadingInterceptor&) = delete;

    // The request starts.
    void onRequest();
    // The request has ended, however it ended.
    void closeLoading();

    bool showLoading() const { return _showLoading; }
    int showLoadingDelay() const { return _showLoadingDelay; }

private:
    bool _showLoading;
    int _showLoadingDelay;
    bool _shown = false;
    std::unique_ptr<QTimer> _pending;
};
