#pragma once

namespace datastore {

// The string-table ids with which the operations of one kind of table class report failure.
// The caller loads the text and fills its %s with the table, function or plot it works on.
struct MessageFamily
{
    int requery;      // re-running the set failed
    int open;         // opening the set failed
    int write;        // the database refused an added or changed row
    int noAppend;     // the set accepts no new rows
    int next;         // a Next operation found no further row
    int noChange;     // the set accepts no changes, or the change was refused
    int noRow;        // no row matches
    int noDelete;     // the set allows no deleting
    int deleteFailed; // the database refused a delete

    // AgendaTabel, AlarmenTabel, FunctiesGebruikersOmsch, VrijeFuncties, VrijeFunctiesLib,
    // VrijeFunNaam and the plain table classes.
    static const MessageFamily& general();
    // FunctiesQuery, FunctiesGebruikersOmschQuery, KopTekstenQM7B, SubGrpQuery.
    static const MessageFamily& function();
    // PlotsQuery, PlotsToevoeg.
    static const MessageFamily& trend();
};

} // namespace datastore
