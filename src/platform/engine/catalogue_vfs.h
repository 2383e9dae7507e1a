#pragma once

// The name of the SQLite file layer that the engine opens every database through: SQLite's own
// for this system, except that a journal it makes beside a database has that database's access
// (mode, owner, group, access list) from birth. Whoever may write the database may then also
// roll back a change that another user's program left unfinished in it, when that program was
// killed or the power went: SQLite itself gives a journal its database's mode, but the owner and
// group of the user who made it, and no access list.
const char* CatalogueVfs();
