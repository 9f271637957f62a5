#pragma once

#include "platform/CatalogueEngine.h"

#include <QString>

#include <libpq-fe.h>

namespace zelvarion::postgresEngine::idleSessions {

// Server sessions this process has finished with, kept a short while for its next open of the
// same database. One command opens its catalogue several times (the check, the
// search index, the search itself), and a new server session costs more than a small search.
// A session is kept only when it is idle outside any transaction, and only after the server has
// dropped all it held for it (locks, settings, temporary tables, prepared statements): a kept
// session is as a new one. Safe to use from several threads.

// A kept session of the address, still connected, with the settings prepare gave it and none
// of a mode; nullptr when there is none.
PGconn *take(const QString &address);

// Keeps the session for a later take, or ends it; either way it is no longer the caller's.
// prepare sets the session up again after the reset (true on success).
using Prepare = bool (*)(PGconn *);
void give(const QString &address, PGconn *connection, Prepare prepare);

// Ends every kept session (the process is leaving, or a test wants new sessions).
void endAll();

} // namespace zelvarion::postgresEngine::idleSessions
