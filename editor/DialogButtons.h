#pragma once

class QDialog;
class QDialogButtonBox;

namespace vexdraw {

// The OK (control 1) and "Annuleren" (control 2) buttons of the editor's dialogs, tied to the
// dialog's accept and reject.
QDialogButtonBox* AddOkCancel(QDialog* dialog);

} // namespace vexdraw
