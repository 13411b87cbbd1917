#pragma once

#include "Context.h"
#include "DataAccess.h"
#include "DatabaseUpdater.h"

#include <QTemporaryDir>

// A workstation on a new embedded database in a folder of its own, removed afterwards.
class BenchWorkstation {
    QTemporaryDir m_dir;  // outlives the context that has the database open

public:
    BenchWorkstation()
    {
        const QString location = m_dir.filePath(QStringLiteral("bench.db"));
        {
            rvh::Connection connection(location);
            connection.open();
            rvh::updateDatabase(connection);
        }
        context.openDatabase(location);
        context.loadCaptionsAndParameters(*context.gConnection);
    }

    rvh::Connection& db() { return *context.gConnection; }

    rvh::Context context;
};
