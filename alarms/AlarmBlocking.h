#pragma once

#include <QString>

namespace datastore {
class Orvelix_db;
}

// The pieces of blocking or unblocking a value shown for an alarm function: which address goes
// to the controller, how the log writes it and what the shadow file stores afterwards.
class AlarmBlocking
{
public:
    // A shown address: a ten-character text is a two-digit subsystem and the address; a shorter
    // one the bare address of subsystem 0. A subsystem outside 1 to 96 counts as 0.
    struct Shown
    {
        int subsystem = 0;
        QString address;
    };
    static Shown Split(const QString& shown);

    // The FUNCTIE sent with the block request for a shown address.
    static QString AddressToSend(const QString& shown, const datastore::Orvelix_db& installation,
                                 const QString (&groupPrefixes)[4]);

    // The address as the log writes it: for display line 4 the second colon becomes a dash.
    static QString LogNotation(const QString& address, int lineBit);

    // The shadow-file text after the action: a block appends "B", an unblock turns a final "B"
    // into a blank and trims.
    static QString ShadowValue(const QString& oldValue, bool block);

    // The shadow-file function an address names: subsystem, subgroup code ("KL:00") and number.
    // A ten-character text carries its subsystem (0, no subsystem named, gives -1: the
    // installation's own); an eight-character one is subsystem 1.
    struct ShadowTarget
    {
        int subsystem = 1;
        QString group;
        int number = 0;
    };
    static ShadowTarget ShadowTargetOf(const QString& address);
};
