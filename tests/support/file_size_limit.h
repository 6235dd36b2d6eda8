#pragma once
// While it lives, this process may write files of at most `bytes` bytes, as with a full disk or a
// size quota: a write past the limit fails (EFBIG) instead of raising SIGXFSZ. Unlike file modes
// or a read-only folder, the limit holds for root as well, so a test means the same under CI.
#include <algorithm>
#include <csignal>
#include <sys/resource.h>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &_old);
        rlimit limited = _old;
        limited.rlim_cur = std::min(bytes, _old.rlim_max);
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        _applied = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool applied() const { return _applied; }

private:
    rlimit _old{};
    void (*_oldHandler)(int) = SIG_DFL;
    bool _applied = false;
};
