#pragma once
// The base of every screen controller: the state kit's controller (onInit, onReady next turn,
// onClose once, update() to rebuild the attached page builders) plus a tag named after the
// controller's class, request cancel tokens filed under that tag, and a close step that hides the
// loading overlay and cancels the library HTTP client's requests of the tag's group.
#include "platform/http/cancel_token.h"
#include "platform/state/controller.h"

#include <QString>

class RvPageController : public platform::state::Controller {
    Q_OBJECT
public:
    using platform::state::Controller::Controller;

    // The controller's own class name ("BookDetailController"); the same for every instance of
    // one class, so they share one request group.
    QString tag() const;
    // A new cancel token in the group named tag().
    platform::http::CancelTokenPtr createCancelToken() const;

protected:
    // Hides the loading overlay (animated) and closes the request group of tag(). Controllers
    // that override this call it within their own.
    void onClose() override;
};
