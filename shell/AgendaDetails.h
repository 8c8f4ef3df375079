#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>

class CGridCtrl;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTimeEdit;

// Dialog 357 "Agendapunt": one scheduler item as the operator fills it in. The caller hands in
// the item through the setters, runs the dialog and after OK reads the values back; the dialog
// itself writes nothing to the database.
//
// The two list texts are what the scheduler program reads: the trend loggers as 7-character
// entries ("%02d" subsystem and subgroup code, "01RP:01"), the overview pages as their ids each
// followed by a comma ("12,15,").
class AgendaDetails : public QDialog
{
    Q_OBJECT

public:
    // Control ids; each control's object name is its id.
    enum : int
    {
        IDC_ACTIVE = 1570,
        IDC_DATE = 1474,
        IDC_TIME = 1475,
        IDC_INSTALLATION = 1476,
        IDC_KIND = 1478,
        IDC_PERIOD = 1481,
        IDC_PERIOD_LABEL = 1491,
        IDC_TRENDLOGGERS = 1480,
        IDC_OVERVIEWS = 1482,
        IDC_REASON = 1277,
    };
    // The kinds without a period: once, and the self-learning kind.
    static constexpr int kKindOnce = 0;
    static constexpr int kKindSelfLearning = 8;
    static bool usesPeriod(int kind) { return kind > kKindOnce && kind < kKindSelfLearning; }

    explicit AgendaDetails(QWidget* parent = nullptr);
    ~AgendaDetails() override;

    int SetInstalNr(int instalNr);
    int GetInstalNr() const { return m_InstalNr; }
    int SetInstallationName(const QString& name);
    QString GetInstallationName() const { return m_InstallationName; }
    int SetDate(const QDateTime& date);
    QDateTime GetDate() const { return m_Date; }
    int SetKind(int kind);
    int GetKind() const { return m_Kind; }
    int SetKindText(const QString& text);
    QString GetKindText() const { return m_KindText; }
    int SetPeriod(int period);
    int GetPeriod() const { return m_Period; }
    int SetTrendLoggers(const QString& list);
    QString GetTrendLoggers() const { return m_TrendLoggers; }
    int SetOverviews(const QString& list);
    QString GetOverviews() const { return m_Overviews; }
    int SetActive(bool active);
    bool GetActive() const { return m_Active; }
    int SetReason(const QString& reason);
    QString GetReason() const { return m_Reason; }

    // OK goes through the checks.
    void accept() override { OnOK(); }

protected:
    void showEvent(QShowEvent* event) override;

    virtual void OnInitDialog();
    void OnOK();
    void OnDateTimeChange();
    void OnInstallationChange();
    void OnKindChange();
    void OnPeriodChange();
    void OnActiveClicked();

private:
    void BuildControls();
    static void SetUpGrid(CGridCtrl& grid, std::initializer_list<int> widths);
    void FillKinds();
    void FillTrendLoggers(bool preCheck);
    void FillOverviews(bool preCheck);
    void ShowPeriod(bool show);
    void ApplyActiveRule();
    // OK is offered unless a repeating kind has no period of at least 1: the scheduler would
    // run such an item without end.
    bool PeriodAllowed() const { return !usesPeriod(m_Kind) || m_Period >= 1; }
    void EnableOK();

    int m_InstalNr = 0;
    QString m_InstallationName;
    QDateTime m_Date;
    int m_Kind = 0;
    QString m_KindText;
    int m_Period = 0;
    QString m_TrendLoggers;
    QString m_Overviews;
    bool m_Active = false;
    QString m_Reason;
    int m_ActiveCheck = 0;
    bool m_Initialised = false;

    QCheckBox* m_ActiveBox = nullptr;
    QDateEdit* m_DatePicker = nullptr;
    QTimeEdit* m_TimePicker = nullptr;
    QComboBox* m_InstallationList = nullptr;
    QComboBox* m_KindList = nullptr;
    QLineEdit* m_PeriodEdit = nullptr;
    QLabel* m_PeriodLabel = nullptr;
    CGridCtrl* m_TrendLoggerGrid = nullptr;
    CGridCtrl* m_OverviewGrid = nullptr;
    QLabel* m_ReasonText = nullptr;
    QPushButton* m_OkButton = nullptr;
    QPushButton* m_CancelButton = nullptr;
};
