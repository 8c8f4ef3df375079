#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

// Edits the extra strings of an installation's modem (dialog 358 "Extra modem instellingen"):
// the connect message, the baud rate at connect, the command-mode code, the hang-up code and
// the text-mode command. The caller puts the texts in, runs the dialog and, after OK, takes
// them back and asks IsModified whether the operator changed any.
class UserModemInstell : public QDialog
{
    Q_OBJECT
public:
    explicit UserModemInstell(QWidget* parent = nullptr);
    ~UserModemInstell() override;

    // IDOK or IDCANCEL.
    int DoModal();

    int WriteConnectMessage(const QString& text) { return put(m_ConnectMessage, text); }
    int ReadConnectMessage(QString* text) const { return take(m_ConnectMessage, text); }
    int WriteConnectBaudrate(const QString& text) { return put(m_ConnectBaudrate, text); }
    int ReadConnectBaudrate(QString* text) const { return take(m_ConnectBaudrate, text); }
    int SetCommandCode(const QString& text) { return put(m_CommandCode, text); }
    int GetCommandCode(QString* text) const { return take(m_CommandCode, text); }
    int SetHangupCode(const QString& text) { return put(m_HangupCode, text); }
    int GetHangupCode(QString* text) const { return take(m_HangupCode, text); }
    int SetTextModeCommand(const QString& text) { return put(m_TextModeCommand, text); }
    int GetTextModeCommand(QString* text) const { return take(m_TextModeCommand, text); }

    int IsModified() const { return m_Modified; }
    void OnEditChange() { m_Modified = 1; }

protected:
    void accept() override;

private:
    static int put(QString& member, const QString& text)
    {
        member = text;
        return 1;
    }
    static int take(const QString& member, QString* text)
    {
        *text = member;
        return 1;
    }
    // Filling the edits from the texts; the change notices this raises are no changes.
    void OnInitDialog();

    QString m_ConnectMessage;
    QString m_ConnectBaudrate;
    QString m_CommandCode;
    QString m_HangupCode;
    QString m_TextModeCommand;
    int m_Modified = 0;
    QLineEdit* m_Edits[5] = {};
};
