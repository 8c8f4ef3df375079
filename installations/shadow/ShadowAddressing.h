#pragma once

#include <QString>
#include <QStringList>

class FunctionRecord;
namespace datastore {
class Orvelix_db;
}

// How the shadow-file transfers name the functions of a chosen subgroup for the connected
// installation: the subgroup key of the lists, the address of each function, the fields a
// write sends and the functions a write passes over. Seralo link mode takes precedence over
// the installation's model.
class ShadowAddressing
{
public:
    enum class Kind
    {
        Seralo,     // Seralo link mode
        Small,      // every model that is not large or QM5
        LargeOrQM5, // QM8A, QM9A, QM8C, QM9B, QM5A, QM5B
    };

    // Two digits after the second colon: a subgroup never goes past this number.
    static constexpr int kHighestNumber = 99;

    ShadowAddressing(const datastore::Orvelix_db& installation, bool seraloMode);

    Kind kind() const { return m_kind; }
    // The installation's own model class, Seralo link mode left aside.
    Kind modelKind() const { return m_modelKind; }
    bool seraloMode() const { return m_kind == Kind::Seralo; }
    // Keys and function numbers counted per function (not per subgroup).
    bool countsFunctions() const { return m_kind != Kind::Small; }

    // The key of a subgroup of subsystem `subsysNr`: "01KL:00" for a large or QM5 model outside
    // Seralo link mode, "KL:00" otherwise.
    QString key(int subsysNr, const QString& subgroupId) const;
    // The key without its subsystem prefix ("KL:00").
    QString subgroupPart(const QString& key) const;
    // The group code of a key ("KL").
    QString groupCode(const QString& key) const;
    // The highest function number a run visits in a subgroup whose row gives `listed`.
    int lastNumber(int listed) const;

    // The address of function `number` of the subgroup `key`, for the link to send.
    QString address(const QString& key, int number) const;

    // The fields a write of `record` to `address` sends by the model's rules (Seralo link
    // mode aside: its results are judged by this mask as well).
    quint8 writeMask(const QString& address, const FunctionRecord& record) const;
    // Clock and key-level functions that a write-back passes over.
    bool isPassedOver(const QString& address) const;

    // The value of a list cell: its leading decimal digits, 0 when there are none.
    static int leadingNumber(const QString& text);

private:
    static Kind kindOf(const QString& model);

    Kind m_kind;
    Kind m_modelKind;
    bool m_qm5;
    bool m_keepsPrefix; // firmware "5.00" or later, or the QM5 family
    int m_connectedSubsystem;
    QStringList m_localSubgroups; // AL:00, SE:00, KL:00, AI:00
};
