#pragma once

#include <QDialog>

class Logfile;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
struct TerminalSettings;

// Dialog 342 "Instellingen t.b.v. Quiterm": the terminal's own line (serial or modem line, or a
// TCP connection), the controller type and version and the automatic detection.
class UlvoCommInstel : public QDialog
{
    Q_OBJECT

public:
    static constexpr unsigned kSettingsChanged = 63442;
    static constexpr unsigned kAdvancedChanged = 63443;

    UlvoCommInstel(TerminalSettings* settings, Logfile* log, QWidget* parent = nullptr);
    int DoModal();
    bool changed() const { return m_Changed; }
    // "&Geavanceerd": runs dialog 343.
    void OnAdvanced();
    // A version as the record keeps it: a digit, a point and two digits.
    static bool IsVersionText(const QString& text);

protected:
    void accept() override;

private:
    void LayoutForLineKind();
    void log(unsigned messageId);

    TerminalSettings* m_pSettings;
    Logfile* m_pLog;
    QCheckBox* m_Internet;
    QComboBox* m_Baud;
    QComboBox* m_Port;
    QComboBox* m_Type;
    QLineEdit* m_Version;
    QCheckBox* m_Detect;
    QLineEdit* m_Init;
    QLineEdit* m_IpAddress;
    QComboBox* m_DialMode;
    QLineEdit* m_TcpPort;
    QLabel* m_BaudLabel;
    QLabel* m_PortLabel;
    QLabel* m_Label1386;
    QLabel* m_Label1388;
    QGroupBox* m_BottomGroup;
    bool m_AdvancedOk = false;
    bool m_Changed = false;
};
