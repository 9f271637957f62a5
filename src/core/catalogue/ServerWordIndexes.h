#pragma once

#include <QStringList>

namespace zelvarion {

class CatalogueDb;

namespace serverWordIndexes {

// A server catalogue keeps no substring index of its own; its word searches are served by the
// server's trigram indexes instead, one per column the search matches with like '%...%' or a
// whole-word glob (Folder, File and the 35 IPTC columns). Each is built on the column lowered
// under the database's own collation, the very expression the translated like and glob compare,
// or the planner would not use it. The index only narrows the rows the server reads: every row
// it offers is checked against the statement again, so results are the same with or without it.

// The columns indexed, in catalogue order.
QStringList indexedColumns();

// The statements that make the extension and every missing index, written in the server's
// dialect with names already quoted, so the translation at CatalogueDb's door leaves them as
// they are.
QStringList creationStatements();

// Whether an open catalogue has every word index: false for a file, or a server without them.
bool allPresent(CatalogueDb &db);

// For a bulk load into a server catalogue that has them: the statements that drop the indexes,
// and those that make them again afterwards (the extension is there already). A million rows go
// in many times faster with no index to keep in step, and the indexes are then built in one pass.
QStringList dropStatements();
QStringList rebuildStatements();

// Makes what is missing on an open server catalogue whose Images table exists: one question when
// everything is there. When the server refuses the extension (no right to create it), the
// catalogue stays as it is and its searches read every row, as before; nothing is reported, since
// the results are the same, and the next open asks again. False when the indexes are not all there
// afterwards. A file catalogue is left alone (true).
bool ensure(CatalogueDb &db);

} // namespace serverWordIndexes
} // namespace zelvarion
