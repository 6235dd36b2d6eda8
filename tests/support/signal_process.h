#pragma once
// Sends a signal to a child a test started. A child that never started or has already ended has
// no process id (0), and kill(0, …) would reach every process of the test's own group: ctest and
// the whole run around it. So only a real id is signalled.
#include <QProcess>

#include <csignal>
#include <sys/types.h>

inline bool signalProcess(const QProcess& process, int signal)
{
    const qint64 pid = process.processId();
    return pid > 0 && ::kill(pid_t(pid), signal) == 0;
}
