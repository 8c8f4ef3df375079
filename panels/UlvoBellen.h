/*
 * Declares a modal dialog that edits the PhoneNumber of a settings record it does not own.
 */
#pragma once

#include <QDialog>

class QLineEdit;
struct TerminalSettings;

// Dialog 344 "Telefoonnummer": the number the terminal dials.
class UlvoBellen : public QDialog
{
    Q_OBJECT

public:
    static constexpr unsigned kNoNumber = 63436;

    explicit UlvoBellen(TerminalSettings* settings, QWidget* parent = nullptr);
    int DoModal();

protected:
    void accept() override;

private:
    QLineEdit* m_Number;
    // Must outlive the dialog, as accept writes through it.
    TerminalSettings* m_pSettings;
};
