#pragma once
// The request facade of the application's server: shows the loading overlay while a request runs
// (at once, or only for answers slower than a delay), sends it through network::Http, hides the
// overlay again and shows an envelope whose code is not "1" as a toast.
//
// get/post hand the caller the envelope or the cancellation; getAsync/postAsync call back with
// the envelope only (a cancellation is only logged). A callback is bound to its context: once the
// context object (the screen's controller) is gone, the request still runs to its end and the
// overlay is still hidden, but the callback is not called.
#include "app/network/http.h"
#include "app/network/loading_interceptor.h"

#include <QDebug>
#include <QPointer>
#include <exception>
#include <memory>

class Api {
public:
    struct Options {
        bool showLoading = true;
        bool showErrorMsg = true;
        // GET only: the overlay shows when the answer takes at least this long; below 1 at once.
        int showLoadingDelay = 300;
    };

    template <class T, class Reader>
    static void get(const QString& path, platform::http::CancelTokenPtr token, Reader fromJson,
                    const QVariantMap& params, Options options, QObject* context,
                    std::function<void(network::ApiResult<T>)> done)
    {
        auto loading = std::make_shared<LoadingInterceptor>(options.showLoading, options.showLoadingDelay);
        loading->onRequest();
        network::Http::get<T>(path, std::move(token), std::move(fromJson), params,
                              finisher<T>(loading, options.showErrorMsg, context, std::move(done)));
    }

    // The overlay, when wanted, shows at once.
    template <class T, class Reader>
    static void post(const QString& path, platform::http::CancelTokenPtr token, const QVariantMap& params,
                     Reader fromJson, Options options, QObject* context,
                     std::function<void(network::ApiResult<T>)> done)
    {
        auto loading = std::make_shared<LoadingInterceptor>(options.showLoading, 0);
        loading->onRequest();
        const platform::http::Headers headers{{"Content-Type", "application/x-www-form-urlencoded"}};
        network::Http::post<T>(path, std::move(token), params, std::move(fromJson), headers,
                               finisher<T>(loading, options.showErrorMsg, context, std::move(done)));
    }

    template <class T, class Reader>
    static void getAsync(const QString& path, platform::http::CancelTokenPtr token, Reader fromJson,
                         const QVariantMap& params, Options options, QObject* context,
                         std::function<void(const ApiResponse<T>&)> callback)
    {
        get<T>(path, std::move(token), std::move(fromJson), params, options, context,
               envelopeOnly<T>(path, std::move(callback)));
    }

    template <class T, class Reader>
    static void postAsync(const QString& path, platform::http::CancelTokenPtr token, const QVariantMap& params,
                          Reader fromJson, Options options, QObject* context,
                          std::function<void(const ApiResponse<T>&)> callback)
    {
        post<T>(path, std::move(token), params, std::move(fromJson), options, context,
                envelopeOnly<T>(path, std::move(callback)));
    }

    // The toast for an envelope whose code is not "1" (its msg, or "服务器请求异常").
    static void showErrorFor(const std::optional<QString>& code, const std::optional<QString>& msg);

private:
    template <class T>
    static std::function<void(network::ApiResult<T>)> finisher(std::shared_ptr<LoadingInterceptor> loading,
                                                               bool showErrorMsg, QObject* context,
                                                               std::function<void(network::ApiResult<T>)> done)
    {
        QPointer<QObject> guard(context);
        const bool bound = context != nullptr;
        return [loading, showErrorMsg, guard, bound, done = std::move(done)](network::ApiResult<T> result) {
            loading->closeLoading();
            if (result.ok() && showErrorMsg)
                showErrorFor(result->code, result->msg);
            if (bound && !guard)
                return;
            done(std::move(result));
        };
    }

    template <class T>
    static std::function<void(network::ApiResult<T>)> envelopeOnly(const QString& path,
                                                                   std::function<void(const ApiResponse<T>&)> callback)
    {
        return [path, callback = std::move(callback)](network::ApiResult<T> result) {
            if (!result.ok()) {
                qDebug().noquote() << "server:" << path << "cancelled";
                return;
            }
            try {
                callback(result.value());
            } catch (const std::exception& e) {
                qDebug().noquote() << "server:" << path << "callback failed:" << e.what();
            } catch (...) {
                qDebug().noquote() << "server:" << path << "callback failed";
            }
        };
    }
};
