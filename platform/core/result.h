#pragma once
// A value or the error text that says why there is none. Functions that can fail return this
// instead of a bool plus an out-parameter; the text is what the user may be shown. A dropped
// result is a build error; a caller that really means to lose the error says why with
// ignoreResult.
#include <QString>
#include <cassert>
#include <cstddef>
#include <utility>
#include <variant>

namespace platform {

struct Error {
    QString message;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : _v(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : _v(std::in_place_index<1>, std::move(error)) {}
    static Result failure(const QString& message) { return Result(Error{message}); }

    bool ok() const { return _v.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { assert(ok()); return std::get<0>(_v); }
    T& value() & { assert(ok()); return std::get<0>(_v); }
    T&& value() && { assert(ok()); return std::get<0>(std::move(_v)); }
    const T* operator->() const { return &value(); }
    const T& operator*() const { return value(); }
    T valueOr(T fallback) const { return ok() ? std::get<0>(_v) : std::move(fallback); }

    const QString& error() const { assert(!ok()); return std::get<1>(_v).message; }

private:
    std::variant<T, Error> _v;
};

// For operations that produce nothing but can fail.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : _error(std::move(error.message)), _failed(true) {}
    static Result success() { return {}; }
    static Result failure(const QString& message) { return Result(Error{message}); }

    bool ok() const { return !_failed; }
    explicit operator bool() const { return ok(); }
    const QString& error() const { assert(_failed); return _error; }

private:
    QString _error;
    bool _failed = false;
};

using Status = Result<void>;

// Drops a result on purpose. The reason, a non-empty literal, tells the reader why losing the
// error is right here (a rollback that already failed, a best-effort preference write).
template <class T, std::size_t N>
constexpr void ignoreResult(const Result<T>&, const char (&reason)[N])
{
    static_assert(N > 1, "say why the error may be lost");
    (void)reason;
}

} // namespace platform
