#pragma once

// What a PostgreSQL client sends while some work runs, read from libpq's trace of the
// connection. Only for tests that link libpq.

#include "Connection.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>
#include <QStringList>
#include <QTemporaryFile>
#include <cstdio>
#include <functional>

namespace rvh {

struct ServerRequests {
    QStringList requests;  // one per exchange: the message the client then waits on, cut short
    QString trace;         // the whole trace, for a failure's message
};

// Each request the client sends and then waits on ends in a Query or a Sync message.
inline ServerRequests TraceServerRequests(Connection& connection, const std::function<void()>& work)
{
    ServerRequests seen;
    const QVariant handle = connection.driverHandle();
    EXPECT_STREQ(handle.typeName(), "pg_conn*");  // PGconn is a pg_conn
    PGconn* server = *static_cast<PGconn* const*>(handle.constData());
    QTemporaryFile trace;
    EXPECT_TRUE(trace.open());
    FILE* out = fdopen(dup(trace.handle()), "w");
    EXPECT_NE(out, nullptr);
    if (!server || !out)
        return seen;
    PQtrace(server, out);
    PQsetTraceFlags(server, PQTRACE_SUPPRESS_TIMESTAMPS);
    work();
    PQuntrace(server);
    std::fclose(out);

    trace.seek(0);
    seen.trace = QString::fromUtf8(trace.readAll());
    for (const QString& line : seen.trace.split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() > 2 && fields[0] == QLatin1String("F") &&
            (fields[2] == QLatin1String("Query") || fields[2] == QLatin1String("Sync")))
            seen.requests << fields.mid(2).join(QLatin1Char(' ')).left(60);
    }
    return seen;
}

}  // namespace rvh
