#pragma once

#include <QDialog>
#include <QDir>
#include <QList>
#include <QString>
#include <memory>

class CGridCtrl;
namespace datastore {
class DataSource;
}

// "Kies installatie": the installations whose schematic folder holds a start page and still
// carries the installation's current name and number. OK gives the chosen number and name.
class SchemaInstallKz : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 359;
    static constexpr int kGridId = 1506;
    static constexpr int kMaxNumber = 32767;

    struct Candidate
    {
        int number = 0;
        QString name;
    };

    explicit SchemaInstallKz(const QDir& base, QWidget* parent = nullptr);
    ~SchemaInstallKz() override;

    // The folders below base's "InstallSchema" that belong to an installation, in folder order.
    static QList<Candidate> Candidates(const QDir& base,
                                       const std::shared_ptr<datastore::DataSource>& source = {});

    // Fills the list; false (after the message) when there is nothing to choose.
    bool OnInitDialog();
    int DoModal();
    void OnOK();

    int m_InstalNr = 0;
    QString m_Naam;
    CGridCtrl* grid() const { return m_Grid; }

private:
    QDir m_Base;
    CGridCtrl* m_Grid = nullptr;
};
