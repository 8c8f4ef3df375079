#pragma once

class QDialog;
class QHBoxLayout;

// The OK (control 1) and "Annuleren" (control 2) buttons of the link's small dialogs, tied to
// the dialog's accept and reject.
class OkCancelButtons
{
public:
    static QHBoxLayout* Create(QDialog* dialog);
};
