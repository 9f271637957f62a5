#include "core/catalogue/CatalogueCopy.h"

#include "core/catalogue/CatalogueDb.h"
#include "core/catalogue/CatalogueTables.h"
#include "core/catalogue/ServerWordIndexes.h"

#include <QStringList>

#include <functional>

namespace zelvarion::catalogueCopy {
namespace {

constexpr char kTransaction[] = "CATALOGUECOPY";
// Rows bound per batch: large enough that the server's round trips do not dominate, small
// enough that progress comes often and the widest table (53 columns) stays under the engines'
// limits of bound values.
constexpr std::size_t kBatchRows = 250;

struct Table
{
    QString name;
    QStringList columns;
};

// The columns named rather than "*": the server's Images holds a rowid of its own besides them.
const std::vector<Table> &tables()
{
    static const std::vector<Table> all = {
        {QStringLiteral("Folders"), {QStringLiteral("Folder"), QStringLiteral("Files"), QStringLiteral("LastScan")}},
        {QStringLiteral("Images"), imagesColumnNames()},
        {QStringLiteral("Templates"), templatesColumnNames()},
        {QStringLiteral("Selections"),
         {QStringLiteral("Name"), QStringLiteral("Folder"), QStringLiteral("File"), QStringLiteral("CheckMark")}},
        {QStringLiteral("Translations"), {QStringLiteral("word1"), QStringLiteral("word2")}},
    };
    return all;
}

Result<long long> countRows(CatalogueDb &db, const QString &table)
{
    if (db.execute(QStringLiteral("select count(*) from %1;").arg(table)) != 0)
        return db.failure(Message::CannotCountData);
    return db.cell(0, 1).toLongLong();
}

// One multi-row insert per batch: the values bound, NULL kept as NULL.
Result<void> insertBatch(CatalogueDb &target, const Table &table, const std::vector<BoundValue> &values)
{
    const std::size_t columns = std::size_t(table.columns.size());
    const QString row = u'(' + QStringList(qsizetype(columns), QStringLiteral("?")).join(u',') + u')';
    const QString statement = QStringLiteral("insert into %1(%2) values%3;")
                                  .arg(table.name, table.columns.join(u','),
                                       QStringList(qsizetype(values.size() / columns), row).join(u','));
    if (target.executeBound(statement, values) != 0)
        return target.failure(Message::CannotInsertData);
    return {};
}

Result<long long> copyTable(CatalogueDb &source, CatalogueDb &target, const Table &table,
                            const ProgressHandler &progress)
{
    const Result<long long> total = countRows(source, table.name);
    if (!total)
        return total.failure();
    if (target.execute(QStringLiteral("delete from %1;").arg(table.name)) != 0)
        return target.failure(Message::CannotDeleteData);
    std::vector<BoundValue> batch;
    long long copied = 0;
    std::optional<Failure> failed;
    const auto flush = [&]() -> bool {
        if (batch.empty())
            return true;
        const Result<void> inserted = insertBatch(target, table, batch);
        if (!inserted) {
            failed = inserted.failure();
            return false;
        }
        copied += qint64(batch.size()) / table.columns.size();
        batch.clear();
        if (progress)
            progress(table.name, copied, *total);
        return true;
    };
    const QString select = QStringLiteral("select %1 from %2;").arg(table.columns.join(u','), table.name);
    const int read = source.forEachRow(select, [&](const RowView &row) {
        for (int column = 0; column < int(table.columns.size()); ++column)
            batch.push_back(row.isNull(column) ? BoundValue() : BoundValue(row.text(column)));
        if (batch.size() < kBatchRows * std::size_t(table.columns.size()))
            return RowAnswer::Next;
        return flush() ? RowAnswer::Next : RowAnswer::Stop;
    });
    if (failed)
        return *failed;
    if (read != 0)
        return source.failure(Message::CannotGetData);
    if (!flush())
        return *failed;
    return copied;
}

// The index statements one by one, with the count of those done after each; a failure names
// the index.
Result<void> runEach(CatalogueDb &target, const QStringList &statements, Message failed,
                     const IndexProgressHandler &done)
{
    for (qsizetype i = 0; i < statements.size(); ++i) {
        if (target.execute(statements[i]) != 0)
            return target.failure(failed, {statements[i].section(u'"', 1, 1)});
        if (done)
            done(i + 1, statements.size());
    }
    return {};
}

} // namespace

std::vector<QString> tableNames()
{
    std::vector<QString> names;
    for (const Table &table : tables())
        names.push_back(table.name);
    return names;
}

Result<long long> rowsOfUsersWork(CatalogueDb &db)
{
    long long rows = 0;
    for (const Table &table : tables()) {
        if (table.name == u"Translations")
            continue;
        const Result<long long> counted = countRows(db, table.name);
        if (!counted)
            return counted.failure();
        rows += *counted;
    }
    return rows;
}

Result<std::vector<TableCount>> copyTables(CatalogueDb &source, CatalogueDb &target, const ProgressHandler &progress,
                                           const IndexProgressHandler &indexProgress)
{
    const QString transaction = QLatin1String(kTransaction);
    if (target.execute(QStringLiteral("begin transaction %1;").arg(transaction)) != 0)
        return target.failure(Message::CannotBeginTransaction, {transaction, target.path});
    const auto rolledBack = [&](const Failure &failure) -> Result<std::vector<TableCount>> {
        target.execute(QStringLiteral("rollback transaction %1;").arg(transaction));
        return failure;
    };
    // A server's word indexes are dropped and built again after the rows, in the same
    // transaction: a failed copy leaves them as they were.
    const bool rebuildWordIndexes = serverWordIndexes::allPresent(target);
    if (rebuildWordIndexes) {
        if (const Result<void> dropped = runEach(target, serverWordIndexes::dropStatements(), Message::CannotRemoveData, {}); !dropped)
            return rolledBack(dropped.failure());
    }
    std::vector<TableCount> counts;
    for (const Table &table : tables()) {
        const Result<long long> copied = copyTable(source, target, table, progress);
        if (!copied)
            return rolledBack(copied.failure());
        counts.push_back({table.name, *copied});
    }
    if (rebuildWordIndexes) {
        const Result<void> rebuilt =
            runEach(target, serverWordIndexes::rebuildStatements(), Message::CannotCreateIndex, indexProgress);
        if (!rebuilt)
            return rolledBack(rebuilt.failure());
    }
    // The server's planner chooses the word indexes by the table's figures, which a million new
    // rows make wrong until it next gathers them. A refusal changes no row; the copy goes on.
    if (target.isServer())
        target.execute(QStringLiteral("analyze \"Images\";"));
    if (target.execute(QStringLiteral("end transaction %1;").arg(transaction)) != 0) {
        const Failure failure = target.failure(Message::CannotEndTransaction, {transaction, target.path});
        target.execute(QStringLiteral("rollback transaction %1;").arg(transaction));
        return failure;
    }
    return counts;
}

} // namespace zelvarion::catalogueCopy
