#pragma once

#include "common/CIniKeyValue.h"
#include "common/ColorRef.h"
#include "installations/Inst_add.h"
#include "installations/InstallationPane.h"

#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class CGridCtrl;
class InstFormControls;
class QResizeEvent;
class QScrollArea;
class Update_param;
class database;
namespace datastore {
class Connection;
class Orvelix_db;
class RecordSet;
class subgrp_db;
class subsys_db;
} // namespace datastore

class Inst_geg;
// The one installation form; null while there is none. The disconnect procedure tells the end
// of a connection to its document's views.
extern QPointer<Inst_geg> theInstallationForm;

// The right pane of the installation window: the stored data of the installation, subsystem
// and subgroup selected in the tree, edited and saved in three parts, and on a second page the
// stored shadow file of the subgroup. It never talks to a controller; the document's hints
// drive it.
class Inst_geg : public InstallationPane
{
    Q_OBJECT

public:
    static constexpr int kGridId = 1430;

    Inst_geg();
    ~Inst_geg() override;

    void OnInitialUpdate() override;
    void OnUpdate(platform::CView* sender, long hint, platform::CObject* hintObject) override;
    void OnDestroy() override;
    // The form's own OnUpdate without a sender.
    void UpdateForm(long hint, platform::CObject* hintObject);

    void OnAddInstallation();
    void OnDeleteInstallation();
    void OnInstallationPage();
    void OnShadowPage();
    void OnPrintShadowFile();
    void OnExportFunctions();
    // Fits the columns and the grid to the form's new client size.
    void OnSize(int cx, int cy);

    const InstFormControls& controls() const { return *m_c; }
    CGridCtrl* grid() const { return m_grid; }
    const std::vector<CIniKeyValue>& modemList() const { return m_ModemList; }
    // The add-installation dialog while it is open.
    Inst_add* addDialog() const { return m_AddDialog; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The values of the controls, as the value exchange moves them.
    struct Values
    {
        QString Naam, StraatNaam, InstalNr, Versie, PlaatsNaam, Type, Email, Telefoonnummer,
            Contactpersoon, Postcode;
        int Kind = -1;
        QString Modemnummer, Modem, Initialisatiestring, Baudrate, Pariteit, Stopbits,
            Lengtebits, Wachtwoord;
        QString DiallerType, DiallerVersion, DiallerPassword, DiallerPort;
        QString SubsysNaam, Projectnr, SubsysNr, SubsysVersie, SubsysType, IdenNr, VrijeRam,
            VrijeEeprom, Soort, Startups, QM8B, LanType, Regelcyclus, ModemAanwezig;
        QString SubGroepNaam, SubGroepVersie, SubGroepVlmID, AantalFuncties, SubGroepType;
    };
    // What the save of the installation part stored.
    struct Written
    {
        bool written = false;
        bool refused = false; // nothing written; the form keeps what was typed
        int number = 0;
        QString name;
    };

    database* document() const;
    void RegisterCommands();
    void WireChangeHandlers();
    void UpdateData(bool saveAndValidate);

    // Loading (hints 1, 3, 26, 28, 30).
    void Load(long hint, Update_param& param);
    void CopyInstallation(const datastore::Orvelix_db& row);
    void CopySubsystem(const datastore::subsys_db& row);
    void CopySubgroup(const datastore::subgrp_db& row);
    void ApplyLock(const QString& loadedName);
    void LockFields();
    void Unlock();
    void ShowSubsystemGroup();
    void ShowSeraloSubsystem();
    void ShowSubgroupGroup();
    void HideGroup(int group);
    void EmptyGrid();
    void FillShadowGrid();
    // Two columns for a Seralo subsystem, five for any other.
    void FitShadowColumns();
    void OnGridBeginEdit(int row, int column, int* result);
    void OnGridEndEdit(int row, int column, int* result);
    // The log line of message 63324 for the form's installation, shown with an exclamation.
    void ReportShadowFailure(int msgId, const QString& address);

    // Saving.
    Written SaveInstallation(long hint, Update_param& param);
    // A warning with the data source's own text after it, when there is one.
    static void WarnWithSourceText(const QString& text, const QString& sourceText);
    // The name of a subsystem or subgroup row and where the form keeps it.
    struct NamePart
    {
        QString Values::*value;
        QString Inst_geg::*shown;
        int* modified;
        long saveHint, savedHint, renamedHint;
        std::function<void(Update_param&, const QString&)> entry; // the tree entry's new text
    };
    // False when the database refused the row: the rest of the hint is skipped.
    bool SaveName(datastore::RecordSet& set, QString& column, const NamePart& part, long hint,
                  Update_param& param);
    bool SaveSubsystem(long hint, Update_param& param);
    bool SaveSubgroup(long hint, Update_param& param);
    void RenameSchemaFolder(const Written& written, const QString& rowName);

    // Adding.
    void OnAddDialogFinished(const Inst_add& dialog, bool accepted);
    void AddInstallation(datastore::Connection& db, datastore::Orvelix_db& set, int number,
                         const QString& name);

    // Connection settings and the modem list.
    void FillModemList();
    void SelectModem(const QString& stored);
    bool OwnInitString() const;
    void ApplyConnectionStates();
    void ApplyDiallerRule();
    void OnConnectionKindChange();
    void OnDiallerTypeChange();
    void OnModemChange();
    void OnModemSettings();

    void OnFieldChange(int* modifiedFlag);

    std::unique_ptr<InstFormControls> m_c;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_page = nullptr;
    CGridCtrl* m_grid = nullptr;
    QPointer<Inst_add> m_AddDialog;
    Values m_v;

    int m_Ready = 1;
    bool m_Exchanging = false;
    int m_ShownNumber = 0;
    QString m_ShownName;
    QString m_ShownSubsystemName;
    QString m_ShownSubgroupName;
    QString m_InstallationType;
    int m_SubsystemShown = 0;
    int m_SubgroupShown = 0;
    int m_SeraloSubsystem = 0;
    std::vector<CIniKeyValue> m_ModemList;
    QString m_UserModemConnect, m_UserModemBaudrate, m_UserModemToCommandMode, m_UserModemHangUp,
        m_UserModemSetInTextMode;
    COLORREF m_GridTextColour = 0;
    COLORREF m_GridCellColour = 0;
    std::array<int, 5> m_ColumnWeights = {20, 10, 10, 10, 10};
    bool m_IoGroup = false;
};
