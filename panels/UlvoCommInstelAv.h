#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QSpinBox;
struct TerminalSettings;

// Dialog 343 "Geavanceerde instellingen t.b.v. Quiterm": data bits, parity, stop bits, DTR,
// RTS, the two waits and the retry count. OK stores only when something was changed.
class UlvoCommInstelAv : public QDialog
{
    Q_OBJECT

public:
    explicit UlvoCommInstelAv(TerminalSettings* settings, QWidget* parent = nullptr);
    int DoModal();
    bool changed() const { return m_Changed; }

protected:
    void accept() override;

private:
    QSpinBox* spin(const char* name, int low, int high, int value);
    void markChanged() { m_Changed = true; }

    TerminalSettings* m_pSettings;
    QComboBox* m_DataBits;
    QComboBox* m_Parity;
    QComboBox* m_StopBits;
    QCheckBox* m_Dtr;
    QCheckBox* m_Rts;
    QSpinBox* m_FirstWait = nullptr;
    QSpinBox* m_NextWait = nullptr;
    QSpinBox* m_Retries = nullptr;
    bool m_Changed = false;
};
