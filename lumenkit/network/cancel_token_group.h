#pragma once
// Request cancel tokens that carry a group name. A page controller makes its tokens with its own
// class name as group, so closing the controller cancels the group's requests (Http::closeByGroup).
#include "platform/http/cancel_token.h"

#include <QString>
#include <memory>

class CancelTokenGroup : public platform::http::CancelToken {
    Q_OBJECT
public:
    explicit CancelTokenGroup(QString name) : _name(std::move(name)) {}
    const QString& name() const { return _name; }

private:
    QString _name;
};

class CancelTokenEx {
public:
    // A plain token when name is null, else a CancelTokenGroup carrying the name.
    static platform::http::CancelTokenPtr get(const QString& name = {});
    // The group name of a CancelTokenGroup; a null QString for any other token.
    static QString groupName(const platform::http::CancelTokenPtr& token);
};
