#pragma once

#include <QString>
#include <QStringList>

// The group tables of the two controller generations: the index of a mnemonic is the group
// byte of a function address on the wire. The QM5 family has a table of its own; every other
// model uses the table of the large family.
class GroupTable
{
public:
    // The mnemonic at an index of the model's table; empty outside the table or on a hole.
    static QString GroupCode(const QString& model, int index);
    // The first entry of the model's table, in table order, whose mnemonic occurs anywhere in
    // the text; -1 when none does.
    static int GroupIndex(const QString& model, const QString& text);
    // The display name of a QM5-family group; empty for another mnemonic or model.
    static QString GroupName(const QString& model, const QString& mnemonic);
    // The same for an installation row (anything with the model text in m_Brix_type).
    template <class Installation>
    requires requires(const Installation* row) { row->m_Brix_type; }
    static QString GroupCode(const Installation* installation, int index)
    {
        return installation ? GroupCode(installation->m_Brix_type, index) : QString();
    }
    template <class Installation>
    requires requires(const Installation* row) { row->m_Brix_type; }
    static QString GroupName(const Installation* installation, const QString& mnemonic)
    {
        return installation ? GroupName(installation->m_Brix_type, mnemonic) : QString();
    }
    // The group mnemonics an operator may type, in string-table order.
    static QStringList KnownGroupMnemonics();
    // True when the address names an input or output group.
    static bool IsIoGroupAddress(const QString& address);
};
