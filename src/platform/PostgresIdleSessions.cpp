#include "platform/PostgresIdleSessions.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

namespace zelvarion::postgresEngine::idleSessions {

namespace {

using Clock = std::chrono::steady_clock;

// Enough for the opens of one command; a window keeps no more than this between its commands.
constexpr std::size_t kMostKept = 2;
// A window's next search within a few minutes finds its session warm (the server's first reads
// in a new session cost it more than the later ones); a session kept longer is more likely to
// have been dropped by the server meanwhile (a restart, an idle timeout), so past this it is
// ended, not reused.
constexpr auto kLongestKept = std::chrono::minutes(5);

struct Kept
{
    QString address;
    PGconn *connection;
    Clock::time_point since;
};

std::atomic<bool> g_leaving{false};

void endEach(const std::vector<PGconn *> &connections)
{
    for (PGconn *connection : connections)
        PQfinish(connection);
}

class Pool
{
public:
    ~Pool()
    {
        g_leaving = true;
        endEach(takeAll());
    }

    std::vector<PGconn *> takeAll()
    {
        const std::lock_guard lock(m_mutex);
        std::vector<PGconn *> all;
        for (const Kept &kept : m_kept)
            all.push_back(kept.connection);
        m_kept.clear();
        return all;
    }

    // The kept session wanted, and the ones too old to keep, which the caller ends.
    PGconn *take(const QString &address, std::vector<PGconn *> &stale)
    {
        const std::lock_guard lock(m_mutex);
        const Clock::time_point now = Clock::now();
        PGconn *found = nullptr;
        for (auto it = m_kept.begin(); it != m_kept.end();) {
            if (now - it->since > kLongestKept) {
                stale.push_back(it->connection);
                it = m_kept.erase(it);
            } else if (!found && it->address == address) {
                found = it->connection;
                it = m_kept.erase(it);
            } else {
                ++it;
            }
        }
        return found;
    }

    // The session kept; the oldest one over the limit comes back to be ended.
    PGconn *keep(Kept kept)
    {
        const std::lock_guard lock(m_mutex);
        m_kept.push_back(std::move(kept));
        if (m_kept.size() <= kMostKept)
            return nullptr;
        PGconn *oldest = m_kept.front().connection;
        m_kept.erase(m_kept.begin());
        return oldest;
    }

private:
    std::mutex m_mutex;
    std::vector<Kept> m_kept;
};

Pool &pool()
{
    static Pool instance;
    return instance;
}

// Still connected and idle: reads whatever the server sent meanwhile, so a session it ended
// shows as broken here rather than at the first statement.
bool stillUsable(PGconn *connection)
{
    return PQconsumeInput(connection) == 1 && PQstatus(connection) == CONNECTION_OK
           && PQtransactionStatus(connection) == PQTRANS_IDLE && !PQisBusy(connection);
}

// Drops everything the session holds, the session locks included, as its end would.
bool resetSession(PGconn *connection)
{
    PGresult *result = PQexec(connection, "discard all");
    const bool reset = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    return reset;
}

} // namespace

PGconn *take(const QString &address)
{
    if (g_leaving)
        return nullptr;
    std::vector<PGconn *> stale;
    PGconn *found = pool().take(address, stale);
    endEach(stale);
    if (found && !stillUsable(found)) {
        PQfinish(found);
        return nullptr;
    }
    return found;
}

void give(const QString &address, PGconn *connection, Prepare prepare)
{
    if (!connection)
        return;
    const bool keepable = !g_leaving && PQstatus(connection) == CONNECTION_OK
                          && PQtransactionStatus(connection) == PQTRANS_IDLE && resetSession(connection)
                          && prepare(connection);
    if (!keepable) {
        PQfinish(connection);
        return;
    }
    if (PGconn *oldest = pool().keep({address, connection, Clock::now()}))
        PQfinish(oldest);
}

void endAll()
{
    if (!g_leaving)
        endEach(pool().takeAll());
}

} // namespace zelvarion::postgresEngine::idleSessions
