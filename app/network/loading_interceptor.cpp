/*
 * Drives the shared loading overlay for one request through a one-shot timer and a flag that
 * records whether the overlay was shown.
 */
#include "app/network/loading_interceptor.h"

#include "app/network/api_feedback.h"

LoadingInterceptor::LoadingInterceptor(bool showLoading, int showLoadingDelay)
    : _showLoading(showLoading), _showLoadingDelay(showLoadingDelay)
{
}

LoadingInterceptor::~LoadingInterceptor() = default;

void LoadingInterceptor::onRequest()
{
    if (!_showLoading)
        return;
    if (_showLoadingDelay < 1) {
        _shown = true;
        ApiFeedback::instance().showLoading(kLoadingText);
        return;
    }
    _pending = std::make_unique<QTimer>();
    _pending->setSingleShot(true);
    QObject::connect(_pending.get(), &QTimer::timeout, [this] {
        _shown = true;
        ApiFeedback::instance().showLoading(kLoadingText);
    });
    _pending->start(_showLoadingDelay);
}

void LoadingInterceptor::closeLoading()
{
    // Destroying the timer first keeps a late timeout from showing the overlay after the end: with
    // a delay of 300, closing at 120 ms means it never appears.
    _pending.reset();
    // An overlay that this request never showed is left alone: it belongs to another request.
    if (_shown)
        ApiFeedback::instance().closeLoading();
    _shown = false;
}
